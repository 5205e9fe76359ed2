import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Shown in place of a screen that failed to draw.
Rectangle {
    id: root
    property string message
    property string location
    property bool detailsOpen: false
    signal retry()

    color: Theme.background
    onVisibleChanged: root.detailsOpen = false

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(480, root.width - 48)
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 56
            implicitHeight: 56
            radius: 28
            color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, Theme.dark ? 0.22 : 0.12)
            Icon {
                anchors.centerIn: parent
                name: "triangle-alert"
                size: 26
                color: Theme.danger
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Something went wrong"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "This screen hit an unexpected problem. Your data is safe — everything is saved as you go."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        T.AbstractButton {
            id: detailsToggle
            Layout.alignment: Qt.AlignHCenter
            text: "Technical details"
            implicitWidth: detailsRow.implicitWidth + 16
            implicitHeight: 32
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: root.detailsOpen ? "Expanded" : "Collapsed"
            onClicked: root.detailsOpen = !root.detailsOpen
            contentItem: Row {
                id: detailsRow
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.detailsOpen ? "chevron-down" : "chevron-right"
                    size: 15
                    color: Theme.secondaryText
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: detailsToggle.text
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle {
                radius: 8
                color: detailsToggle.hovered ? Theme.fill : "transparent"
                border.width: detailsToggle.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: root.detailsOpen
            implicitHeight: details.implicitHeight + 24
            radius: 10
            color: Theme.fill
            TextEdit {
                id: details
                anchors.fill: parent
                anchors.margins: 12
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: root.location.length > 0 ? root.message + "\n" + root.location : root.message
                color: Theme.text
                font.family: "monospace"
                font.pixelSize: 12
                Accessible.name: "Error details"
            }
        }

        ActionButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            kind: "primary"
            iconName: "rotate-ccw"
            text: "Try again"
            onClicked: root.retry()
        }
    }
}
