import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The goals page ("/goals"): the weekly check-ins due, a status filter,
// life-area chips and one card per goal.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    property string filter: "active"
    property string areaId: ""
    readonly property real sideMargin: root.width >= 720 ? 32 : 16
    readonly property var counts: Goals.counts(Goals.revision)
    readonly property var cards: Goals.cards(root.filter, root.areaId, Goals.revision)
    readonly property var due: Goals.dueGoals(Goals.revision)
    readonly property var chips: Goals.areaChips(Goals.revision)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Goals.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Goals.state === "loading"
            text: "Loading goals"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Goals.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your goals"
            message: "Something went wrong."
            actionText: "Reload"
            onActionTriggered: Goals.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Goals.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 960) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 960)
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Dreams & Goals"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.width >= 720 ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Goals.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                Item { Layout.fillWidth: true }
                ActionButton {
                    objectName: "newGoal"
                    kind: "primary"
                    iconName: "plus"
                    text: "New goal"
                    onClicked: GoalDialogs.open("goal", {})
                }
            }

            GoalsSections { current: "/goals" }

            Card {
                objectName: "checkinPanel"
                Layout.fillWidth: true
                visible: root.due.length > 0
                implicitHeight: dueColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: dueColumn
                    anchors.fill: parent
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        text: "Weekly check-in"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: root.due
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.title
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                            ActionButton {
                                objectName: "checkIn:" + modelData.title
                                compact: true
                                text: "Check in"
                                onClicked: GoalDialogs.open("checkin", { "id": modelData.id })
                            }
                        }
                    }
                }
            }

            SegmentedControl {
                objectName: "statusFilter"
                visible: root.counts.any
                accessibleName: "Show goals"
                value: root.filter
                options: [
                    { "value": "active", "label": "Active" + (root.counts.active ? " (" + root.counts.active + ")" : "") },
                    { "value": "achieved", "label": "Achieved" + (root.counts.achieved ? " (" + root.counts.achieved + ")" : "") },
                    { "value": "archived", "label": "Dropped" + (root.counts.archived ? " (" + root.counts.archived + ")" : "") }
                ]
                onPicked: value => root.filter = value
            }

            Flow {
                Layout.fillWidth: true
                visible: root.chips.length > 0
                spacing: 8
                Repeater {
                    model: [{ "id": "", "label": "All areas" }].concat(root.chips)
                    delegate: T.AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property bool chosen: root.areaId === chip.modelData.id
                        implicitHeight: 30
                        implicitWidth: chipText.implicitWidth + 24
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: chip.modelData.label
                        Accessible.checked: chip.chosen
                        onClicked: root.areaId = chip.modelData.id
                        background: Rectangle {
                            radius: 15
                            color: chip.chosen ? Theme.accentSoft : Theme.fill
                            border.width: chip.chosen || chip.activeFocus ? 1.5 : 0
                            border.color: Theme.accent
                        }
                        contentItem: Text {
                            id: chipText
                            textFormat: Text.PlainText
                            text: chip.modelData.label
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: root.cards.length === 0
                iconName: root.filter === "active" ? "target" : "archive"
                title: root.filter === "active" ? "What do you want to achieve?"
                                                : "No " + (root.filter === "achieved" ? "achieved" : "dropped") + " goals"
                message: root.filter === "active"
                         ? "Set a goal, then link the tasks and habits that get you there. Progress updates by itself."
                         : root.filter === "achieved" ? "Goals you mark as achieved show up here."
                                                      : "Goals you drop are kept here, out of the way."
                actionText: root.filter === "active" ? "Add a goal" : ""
                onActionTriggered: GoalDialogs.open("goal", {})
            }

            GridLayout {
                Layout.fillWidth: true
                columns: column.width >= 720 ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: root.cards
                    delegate: GoalCard {
                        required property var modelData
                        goal: modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
            }
        }
    }
}
