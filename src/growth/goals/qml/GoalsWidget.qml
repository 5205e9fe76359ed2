import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Today's dreams and goals card: this year's theme, the first three active
// goals as bars in their colour with progress and health, the weekly
// check-ins due and the letters ready to open.
WidgetFrame {
    id: root
    readonly property var card: Goals.todayCard(Goals.revision)
    iconName: "target"
    tint: "#FF9F0A"
    title: "Dreams & Goals"
    subtitle: root.card.subtitle
    seeAllText: "Open Dreams & Goals"
    seeAllLink: "/goals"
    status: Goals.state === "ready" ? "ready" : (Goals.state === "error" ? "error" : "loading")
    empty: root.card.empty
    emptyIcon: "sparkles"
    emptyText: "No active goals. Pick a dream and turn it into a goal."

    Repeater {
        model: root.card.goals
        delegate: T.AbstractButton {
            id: goal
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: goalColumn.implicitHeight + 8
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Link
            Accessible.name: goal.modelData.title + ", " + goal.modelData.percent + "% done"
            onClicked: Router.navigate("/goals/" + goal.modelData.id)
            contentItem: Item {}
            background: Rectangle {
                radius: 10
                color: goal.hovered ? Theme.fill : "transparent"
                border.width: goal.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
            ColumnLayout {
                id: goalColumn
                anchors.fill: parent
                anchors.margins: 4
                spacing: 5
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: goal.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Badge {
                        text: goal.modelData.healthLabel
                        tint: goal.modelData.healthColor
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: goal.modelData.percent + "%"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: Theme.fill
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(100, goal.modelData.percent)) / 100
                        height: parent.height
                        radius: 3
                        color: goal.modelData.color
                    }
                }
            }
        }
    }
    Repeater {
        model: [
            { text: root.card.checkinLine, icon: "calendar-check", link: "/goals" },
            { text: root.card.lettersLine, icon: "mail", link: "/goals/letters" }
        ].filter(line => line.text.length > 0)
        delegate: T.AbstractButton {
            id: line
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: lineRow.implicitHeight + 8
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Link
            Accessible.name: line.modelData.text
            onClicked: Router.navigate(line.modelData.link)
            contentItem: Item {}
            RowLayout {
                id: lineRow
                anchors.fill: parent
                anchors.margins: 4
                spacing: 8
                Icon {
                    name: line.modelData.icon
                    size: 16
                    color: Theme.accent
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: line.modelData.text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.underline: line.hovered || line.visualFocus
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
