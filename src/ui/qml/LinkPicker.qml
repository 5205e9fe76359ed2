import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// The link picker: a labelled, searchable list of records to link, each
// with a tick, its label and a hint ("Edited 3 Dec 2026", "Inbox · Today").
// `choices` is [{ id, label, hint }], `selected` the linked ids; every
// change emits edited(ids) and the owner sets `selected`. Ids linked but no
// longer among the choices stay linked until unticked elsewhere.
ColumnLayout {
    id: root
    property string label
    property var choices: []
    property var selected: []
    property string emptyText
    signal edited(var ids)
    spacing: 6

    readonly property var shown: {
        const typed = filter.text.trim().toLowerCase()
        if (typed.length === 0)
            return root.choices
        return root.choices.filter(c => (c.label + " " + (c.hint || "")).toLowerCase().indexOf(typed) >= 0)
    }
    function toggle(id) {
        const next = root.selected.slice()
        const at = next.indexOf(id)
        if (at >= 0)
            next.splice(at, 1)
        else
            next.push(id)
        root.edited(next)
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.label + (root.selected.length > 0 ? "  ·  " + root.selected.length + " linked" : "")
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.choices.length === 0
        wrapMode: Text.Wrap
        text: root.emptyText
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Rectangle {
        Layout.fillWidth: true
        visible: root.choices.length > 6
        implicitHeight: 34
        radius: 8
        color: Theme.field
        border.width: filter.activeFocus ? 2 : 1
        border.color: filter.activeFocus ? Theme.accent : Theme.separator
        T.TextField {
            id: filter
            anchors.fill: parent
            leftPadding: 10
            rightPadding: 10
            verticalAlignment: Text.AlignVCenter
            placeholderText: "Filter"
            placeholderTextColor: Theme.tertiaryText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            Accessible.name: "Filter " + root.label
        }
    }
    Rectangle {
        Layout.fillWidth: true
        visible: root.choices.length > 0
        implicitHeight: Math.min(list.contentHeight, 180) + 4
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.separator
        ListView {
            id: list
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.shown
            delegate: T.AbstractButton {
                id: choice
                required property var modelData
                readonly property bool linked: root.selected.indexOf(choice.modelData.id) >= 0
                objectName: "linkChoice_" + choice.modelData.label
                width: list.width
                implicitHeight: 40
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.CheckBox
                Accessible.name: choice.modelData.label
                Accessible.checked: choice.linked
                onClicked: root.toggle(choice.modelData.id)
                background: Rectangle {
                    radius: 6
                    color: choice.hovered ? Theme.fill : "transparent"
                    border.width: choice.activeFocus ? 2 : 0
                    border.color: Theme.accent
                }
                contentItem: Item {
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 8
                        TickBox {
                            size: 18
                            checked: choice.linked
                            focusPolicy: Qt.NoFocus
                            onClicked: root.toggle(choice.modelData.id)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: choice.modelData.label
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                visible: (choice.modelData.hint || "").length > 0
                                text: choice.modelData.hint || ""
                                elide: Text.ElideRight
                                color: Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                    }
                }
            }
        }
    }
}
