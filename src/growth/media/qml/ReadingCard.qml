import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// This year's reading goal: "{done} of {target} books in {year}", the pace
// line and a bar; the full form adds "Edit reading goal" and the linked
// goal. `compact` leaves those out (for a small card elsewhere).
Card {
    id: root
    property bool compact: false
    readonly property var card: Media.readingCard
    padding: root.compact ? 12 : 16

    ColumnLayout {
        width: parent.width
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            visible: !root.card.hasGoal
            spacing: 10
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: root.card.prompt || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            ActionButton {
                objectName: "setReadingGoal"
                compact: true
                iconName: "target"
                text: "Set goal"
                onClicked: MediaDialogs.open("readingGoal")
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: root.card.hasGoal === true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: root.card.headline || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.compact ? 15 : 18
                    font.weight: Font.Bold
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.inYear || ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: root.card.paceLine || ""
                color: root.card.behind ? Theme.danger : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: Theme.fill
                Accessible.role: Accessible.ProgressBar
                Accessible.name: "Reading goal " + (root.card.percent || 0) + "%"
                Rectangle {
                    width: parent.width * Math.min(100, root.card.percent || 0) / 100
                    height: parent.height
                    radius: 4
                    color: (root.card.percent || 0) >= 100 ? Theme.success : "#FF9F0A"
                }
            }
            Flow {
                Layout.fillWidth: true
                visible: !root.compact
                spacing: 8
                ActionButton {
                    objectName: "editReadingGoal"
                    compact: true
                    iconName: "pencil"
                    text: "Edit reading goal"
                    onClicked: MediaDialogs.open("readingGoal")
                }
                Text {
                    visible: (root.card.linkedGoalId || "").length > 0
                    height: 32
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                    text: "Linked goal:"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                ActionButton {
                    visible: (root.card.linkedGoalId || "").length > 0
                    compact: true
                    kind: "plain"
                    text: root.card.linkedGoalTitle || ""
                    onClicked: Router.navigate("/goals/" + root.card.linkedGoalId)
                }
                Badge {
                    visible: root.card.linkedGoalAchieved === true
                    text: "Achieved"
                    tint: Theme.success
                }
                ActionButton {
                    visible: root.card.canMarkAchieved === true
                    compact: true
                    kind: "primary"
                    text: "Mark goal achieved"
                    onClicked: Media.markGoalAchieved()
                }
            }
        }
    }
}
