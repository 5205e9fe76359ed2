import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A text field with its label, an optional hint and an error line. The
// accessible name is the label.
ColumnLayout {
    id: root
    property string label
    property string hint
    property string error
    // The field's accessible name when it has no label ("Every").
    property string accessibleName
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias maximumLength: input.maximumLength
    property alias readOnly: input.readOnly
    property alias input: input
    property alias trailing: trailingSlot.data
    property alias leading: leadingSlot.data
    signal accepted()
    signal editingFinished()

    spacing: 6
    function forceInputFocus() { input.forceActiveFocus() }

    Text {
        textFormat: Text.PlainText
        visible: root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 10
        color: Theme.field
        border.width: input.activeFocus ? 2 : 1
        border.color: root.error.length > 0 ? Theme.danger : (input.activeFocus ? Theme.accent : Theme.separator)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 6
            spacing: 6
            Item {
                id: leadingSlot
                Layout.preferredWidth: childrenRect.width
                Layout.fillHeight: true
                visible: children.length > 0
            }
            T.TextField {
                id: input
                Layout.fillWidth: true
                Layout.fillHeight: true
                verticalAlignment: TextInput.AlignVCenter
                color: Theme.text
                selectionColor: Theme.accentSoft
                selectedTextColor: Theme.text
                placeholderTextColor: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                Accessible.name: root.accessibleName.length > 0 ? root.accessibleName
                               : (root.label.length > 0 ? root.label : input.placeholderText)
                Accessible.description: root.error.length > 0 ? root.error : root.hint
                onAccepted: root.accepted()
                onEditingFinished: root.editingFinished()

                Text {
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text.length === 0 && !input.preeditText
                    text: input.placeholderText
                    color: input.placeholderTextColor
                    font: input.font
                    elide: Text.ElideRight
                }
            }
            Item {
                id: trailingSlot
                Layout.preferredWidth: childrenRect.width
                Layout.fillHeight: true
                visible: children.length > 0
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        visible: root.error.length > 0 || root.hint.length > 0
        text: root.error.length > 0 ? root.error : root.hint
        color: root.error.length > 0 ? Theme.danger : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: root.error.length > 0 ? Accessible.AlertMessage : Accessible.StaticText
        Accessible.name: text
    }
}
