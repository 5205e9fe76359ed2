import QtQuick
import Quillor.Ui

// Shown while the database opens, once that takes long enough to notice.
Item {
    BusyState {
        anchors.centerIn: parent
        text: "Opening Quillor"
    }
}
