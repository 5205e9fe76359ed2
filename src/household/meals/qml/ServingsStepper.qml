import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Servings from 1 to 100 with "Fewer servings" and "More servings".
RowLayout {
    id: root
    property int value: 2
    signal changed(int value)
    spacing: 6
    IconAction {
        iconName: "minus"
        name: "Fewer servings"
        enabled: root.value > 1
        onClicked: root.changed(Math.max(1, root.value - 1))
    }
    Text {
        textFormat: Text.PlainText
        text: root.value + (root.value === 1 ? " serving" : " servings")
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
    IconAction {
        iconName: "plus"
        name: "More servings"
        enabled: root.value < 100
        onClicked: root.changed(Math.min(100, root.value + 1))
    }
}
