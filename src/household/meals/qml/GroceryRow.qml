import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One shopping list item: tick box, amount and unit in bold, the name,
// the recipes it is for, and an edit button.
RowLayout {
    id: root
    property var item: ({})
    spacing: 8
    TickBox {
        objectName: "tick:" + root.item.name
        checked: root.item.checked === true
        Accessible.name: root.item.tickLabel
        onClicked: Shopping.toggle(root.item.id)
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                textFormat: Text.PlainText
                visible: text.length > 0
                text: root.item.quantity
                color: root.item.checked ? Theme.tertiaryText : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.item.name
                color: root.item.checked ? Theme.tertiaryText : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.strikeout: root.item.checked === true
                elide: Text.ElideRight
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: root.item.recipes
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
    IconAction {
        objectName: "edit:" + root.item.name
        iconName: "pencil"
        name: "Edit " + root.item.name
        onClicked: MealsDialogs.open("item", { id: root.item.id })
    }
}
