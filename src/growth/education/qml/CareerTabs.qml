import QtQuick
import Quillor.Ui

// The career module's tabs.
SectionTabs {
    tabs: [["Applications", "/career"], ["Education", "/career/education"], ["Courses", "/career/courses"]]
}
