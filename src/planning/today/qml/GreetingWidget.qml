import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The greeting: today's date, "Good morning, Anna" by the hour in the
// configured zone, and the day at a glance as chips that lead to the pages.
Rectangle {
    id: root
    implicitHeight: column.implicitHeight + 40
    radius: 16
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: Today.greeting

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 6

        Text {
            textFormat: Text.PlainText
            objectName: "todayDate"
            Layout.fillWidth: true
            text: Today.dateText
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Medium
        }
        Text {
            textFormat: Text.PlainText
            objectName: "todayGreeting"
            Layout.fillWidth: true
            text: Today.greeting
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 24
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            Repeater {
                model: Today.chips
                delegate: T.Button {
                    id: chip
                    required property var modelData
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    focusPolicy: Qt.StrongFocus
                    hoverEnabled: true
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    Accessible.role: Accessible.Link
                    Accessible.name: chip.modelData.text
                    onClicked: Router.navigate(chip.modelData.link)
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: chip.modelData.text
                        color: chip.modelData.danger ? Theme.danger : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Medium
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: chip.modelData.danger
                            ? Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, chip.hovered ? 0.2 : 0.12)
                            : (chip.hovered ? Theme.separator : Theme.background)
                        border.width: chip.visualFocus ? 2 : 0
                        border.color: Theme.accent
                    }
                }
            }
        }
    }
}
