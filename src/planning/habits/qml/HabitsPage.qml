import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The habits page ("/habits"): heading with today's tally, one card per
// active habit in manual order (drag the handle, or Space and the arrow
// keys), the archived habits behind a toggle, and the loading, error and
// empty states. N opens the new-habit editor unless a field has the focus.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property bool showArchived: false
    readonly property int activeCount: Habits.active.count
    readonly property int archivedCount: Habits.archived.count

    PageShortcut {
        key: "n"
        enabled: Habits.state === "ready" && !HabitDialogs.isOpen
        onActivated: HabitDialogs.open("habit")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Habits.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Habits.state === "loading"
            text: "Loading habits"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Habits.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your habits"
            message: Habits.errorText
            actionText: "Reload"
            onActionTriggered: Habits.reload()
        }
    }

    ReorderList {
        id: habitList
        anchors.fill: parent
        visible: Habits.state === "ready"
        clip: true
        model: Habits.active
        reorderable: root.activeCount >= 2
        leftMargin: Math.max(root.sideMargin, (width - 860) / 2)
        rightMargin: leftMargin
        bottomMargin: 32
        spacing: 12
        onMoveRequested: (from, to) => Habits.reorder(from, to)

        delegate: HabitCard {
            width: habitList.width - habitList.leftMargin - habitList.rightMargin
            list: habitList
        }

        header: ColumnLayout {
            width: habitList.width - habitList.leftMargin - habitList.rightMargin
            spacing: 14
            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Habits"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: Habits.subtitle.length > 0
                        text: Habits.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New habit"
                    Accessible.description: "Keyboard shortcut N"
                    onClicked: HabitDialogs.open("habit")
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                Layout.bottomMargin: 24
                visible: root.activeCount === 0
                iconName: "circle-check"
                title: Habits.emptyTitle
                message: "Track something small you want to do regularly, and watch your streak grow."
                actionText: "Add a habit"
                onActionTriggered: HabitDialogs.open("habit")
            }
        }

        footer: ColumnLayout {
            width: habitList.width - habitList.leftMargin - habitList.rightMargin
            spacing: 12
            Item { Layout.preferredHeight: 4 }
            ActionButton {
                visible: root.archivedCount > 0
                kind: "plain"
                iconName: root.showArchived ? "chevron-up" : "chevron-down"
                text: (root.showArchived ? "Hide archived" : "Show archived") + " (" + root.archivedCount + ")"
                onClicked: root.showArchived = !root.showArchived
            }
            Repeater {
                model: root.showArchived ? Habits.archived : null
                delegate: HabitCard {
                    Layout.fillWidth: true
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 4
                visible: root.activeCount > 0
                text: "Tip: click a square in the calendar to fix a past day."
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
