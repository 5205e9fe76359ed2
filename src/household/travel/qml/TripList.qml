import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A trip's packing list or "Before you go" checklist: the items by
// section with a tick box and remove button, an add form and "Untick all".
// Every change stores the whole list on the trip.
ColumnLayout {
    id: root
    property string tripId
    property string which: "packing"
    property var list: ({ groups: [], count: 0, ticked: 0, sections: [], doneText: "" })
    readonly property bool sectioned: root.which === "packing"
    spacing: 6

    Text {
        textFormat: Text.PlainText
        visible: text.length > 0
        text: root.list.doneText
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Repeater {
        model: root.list.groups
        delegate: ColumnLayout {
            id: group
            required property var modelData
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                visible: group.modelData.section.length > 0
                Layout.topMargin: 4
                text: group.modelData.section
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: group.modelData.items
                delegate: RowLayout {
                    id: itemRow
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    TickBox {
                        checked: itemRow.modelData.checked
                        Accessible.name: itemRow.modelData.text
                        onClicked: Travel.toggleItem(root.tripId, root.which, itemRow.modelData.id)
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: itemRow.modelData.text
                        color: itemRow.modelData.checked ? Theme.secondaryText : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.strikeout: itemRow.modelData.checked
                        wrapMode: Text.Wrap
                    }
                    IconAction {
                        iconName: "x"
                        name: "Remove " + itemRow.modelData.text
                        onClicked: Travel.removeItem(root.tripId, root.which, itemRow.modelData.id)
                    }
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        FormField {
            id: newItem
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            label: ""
            maximumLength: 200
            placeholderText: "Add an item"
            accessibleName: root.which === "packing" ? "Add to the packing list" : "Add to the checklist"
            onAccepted: add()
            function add() {
                Travel.addItem(root.tripId, root.which, newItem.text, section.text)
                newItem.text = ""
            }
        }
        FormField {
            id: section
            visible: root.sectioned
            Layout.fillWidth: false
            Layout.preferredWidth: 150
            Layout.maximumWidth: 150
            label: ""
            maximumLength: 60
            placeholderText: root.list.sections.length > 0 ? root.list.sections[0] : "Section"
            accessibleName: "Section"
        }
        ActionButton {
            text: "Add"
            compact: true
            enabled: newItem.text.trim().length > 0
            Accessible.name: root.which === "packing" ? "Add packing item" : "Add checklist item"
            onClicked: newItem.add()
        }
    }
    ActionButton {
        visible: root.list.ticked > 0
        kind: "plain"
        compact: true
        text: "Untick all"
        onClicked: Travel.untickAll(root.tripId, root.which)
    }
}
