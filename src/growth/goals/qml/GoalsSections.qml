import QtQuick
import Quillor.Ui

// The Dreams & Goals section bar: Goals, Dreams, Vision, Letters, Achieved.
SectionTabs {
    current: "/goals"
    tabs: [["Goals", "/goals"], ["Dreams", "/goals/dreams"], ["Vision", "/goals/vision"],
           ["Letters", "/goals/letters"], ["Achieved", "/goals/achievements"]]
}
