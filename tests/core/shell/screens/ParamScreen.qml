import QtQuick

// A working screen that shows the parameters it is given.
Item {
    id: root
    property var params: ({})
    Text {
        anchors.centerIn: parent
        text: "Goal " + (root.params.goalId || "")
    }
}
