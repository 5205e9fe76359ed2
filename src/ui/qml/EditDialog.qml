import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core

// The form every editor uses: title, optional description, the fields, an
// alert line for the one validation problem, and Cancel plus a submit
// button. Submitting emits submitted(); the caller validates, sets alert
// and keeps the dialog open, or saves and closes it.
ModalSheet {
    id: root
    property string title
    property string description
    property string submitText: "Save"
    // "primary", or "destructive" for a submit that removes data.
    property string submitKind: "primary"
    property bool submitEnabled: true
    property string busyText: ""
    property string alert
    // An optional destructive action on the left of the buttons ("Delete").
    property string extraActionText
    default property alias fields: fieldColumn.data
    signal submitted()
    signal cancelled()
    signal extraActionTriggered()

    preferredWidth: 520
    onClosed: root.alert = ""

    // Whether the keyboard focus is on one of the dialog's own controls.
    function holdsFocus() {
        for (let item = root.contentItem ? root.contentItem.Window.activeFocusItem : null; item; item = item.parent) {
            if (item === root.contentItem)
                return true
        }
        return false
    }

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.description.length > 0
            text: root.description
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Rectangle {
            Layout.fillWidth: true
            visible: root.alert.length > 0
            implicitHeight: alertText.implicitHeight + 16
            radius: 10
            color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
            Text {
                id: alertText
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.margins: 8
                text: root.alert
                color: Theme.danger
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }
        }
        C.ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(fieldColumn.implicitHeight, (root.parent ? root.parent.height : 800) - 220)
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                id: fieldColumn
                width: parent.width
                spacing: 14
                enabled: !root.busy
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 10
            ActionButton {
                visible: root.extraActionText.length > 0
                text: root.extraActionText
                kind: "plainDestructive"
                iconName: "trash-2"
                enabled: !root.busy
                onClicked: root.extraActionTriggered()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                text: "Cancel"
                enabled: !root.busy
                onClicked: {
                    root.cancelled()
                    root.close()
                }
            }
            ActionButton {
                text: root.submitText
                kind: root.submitKind
                busy: root.busy
                busyText: root.busyText
                enabled: root.submitEnabled && !root.busy
                onClicked: root.submitted()
            }
        }
    }
}
