import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One goal on the goals page; choosing it opens the goal's page.
T.AbstractButton {
    id: root
    required property var goal
    objectName: "goalCard:" + root.goal.title
    implicitHeight: content.implicitHeight + 32
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.goal.title + ", " + (root.goal.achieved ? "achieved" : root.goal.percent + "% done")
    onClicked: Router.navigate("/goals/" + root.goal.id)

    background: Rectangle {
        radius: 14
        color: root.hovered ? Theme.raised : Theme.surface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Theme.accent : Theme.separator
    }
    contentItem: RowLayout {
        id: content
        x: 16
        y: 16
        width: root.width - 32
        spacing: 14
        ProgressRing {
            Layout.alignment: Qt.AlignTop
            percent: root.goal.percent
            done: root.goal.achieved
            tint: root.goal.color
            size: 52
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.goal.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Badge {
                    visible: root.goal.showHealth
                    text: root.goal.healthLabel
                    tint: root.goal.healthColor
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.goal.ifThen.length > 0
                text: root.goal.ifThen
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.italic: true
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.goal.description.length > 0
                text: root.goal.description
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.goal.nothingLinked ? "Nothing linked yet" : root.goal.facts.join(" · ")
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                visible: root.goal.deadlineText.length > 0
                text: root.goal.deadlineText
                color: root.goal.deadlineText.indexOf("past") >= 0 ? Theme.danger : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
