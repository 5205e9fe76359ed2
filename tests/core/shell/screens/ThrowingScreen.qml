import QtQuick

// A screen that fails while it is being created.
Item {
    Text {
        text: "You should never see this"
    }
    Component.onCompleted: {
        throw new Error("the habit store exploded")
    }
}
