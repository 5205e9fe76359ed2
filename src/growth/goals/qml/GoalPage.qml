import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A goal's page ("/goals/<id>"): header, how it's going, key results,
// milestones, plan, check-ins, letters, smaller goals, how progress is
// worked out, tasks and habits.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property string goalId: root.params.goalId || ""
    readonly property var goal: Goals.goal(root.goalId, Goals.revision)
    readonly property bool found: root.goal.id !== undefined
    readonly property real sideMargin: root.width >= 720 ? 32 : 16


    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyState {
        anchors.centerIn: parent
        visible: Goals.state === "loading"
        text: "Loading goals"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Goals.state === "ready" && !root.found
        iconName: "target"
        title: "Goal not found"
        message: "It may have been deleted."
        actionText: "All goals"
        onActionTriggered: Router.navigate("/goals")
    }

    component Line: Text {
        Layout.fillWidth: true
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    component Bar: Rectangle {
        property real fraction: 0
        property color tint: Theme.accent
        Layout.fillWidth: true
        implicitHeight: 6
        radius: 3
        color: Theme.fill
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, parent.fraction))
            height: parent.height
            radius: 3
            color: parent.tint
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Goals.state === "ready" && root.found
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            GoalsSections {
                Layout.topMargin: root.width >= 720 ? 16 : 8
            }

            // 1. Header.
            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                ProgressRing {
                    objectName: "goalRing"
                    Layout.alignment: Qt.AlignTop
                    percent: root.goal.percent || 0
                    done: !!root.goal.achieved
                    tint: root.goal.color || Theme.accent
                    size: 72
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.goal.title || ""
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: root.width >= 720 ? 28 : 24
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        IconAction {
                            id: optionsButton
                            objectName: "goalOptions"
                            iconName: "ellipsis"
                            name: "Goal options"
                            onClicked: optionsMenu.open()
                            ActionMenu {
                                id: optionsMenu
                                y: optionsButton.height
                                ActionMenuItem {
                                    text: "Edit goal"
                                    iconName: "pencil"
                                    onTriggered: GoalDialogs.open("goal", { "id": root.goalId })
                                }
                                ActionMenuItem {
                                    text: root.goal.active ? "Drop goal" : "Make active again"
                                    iconName: root.goal.active ? "archive" : "rotate-ccw"
                                    onTriggered: Goals.setStatus(root.goalId, root.goal.active ? "archived" : "active")
                                }
                                ActionMenuItem {
                                    text: "Delete goal"
                                    iconName: "trash-2"
                                    destructive: true
                                    onTriggered: GoalDialogs.open("deleteGoal", { "id": root.goalId, "title": root.goal.title, "leave": true })
                                }
                            }
                        }
                    }
                    Line {
                        visible: (root.goal.description || "").length > 0
                        text: root.goal.description || ""
                        color: Theme.text
                        font.pixelSize: 14
                    }
                    Line { text: root.goal.headerLine || "" }
                    ActionButton {
                        objectName: "markAchieved"
                        visible: !!root.goal.active
                        kind: (root.goal.percent || 0) >= 100 ? "primary" : "secondary"
                        text: "Mark as achieved"
                        onClicked: Goals.setStatus(root.goalId, "achieved")
                    }
                }
            }

            // 2. How it's going.
            GoalSection {
                visible: !!root.goal.active
                title: "How it's going"
                ChoiceField {
                    objectName: "healthChoice"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 320
                    label: "Status"
                    value: root.goal.health || "onTrack"
                    options: [{ "value": "notStarted", "label": "Not started" }, { "value": "onTrack", "label": "On track" },
                              { "value": "atRisk", "label": "At risk" }, { "value": "offTrack", "label": "Off track" }]
                    onChosen: value => { if (value !== root.goal.health) Goals.setHealth(root.goalId, value) }
                }
                Line {
                    visible: (root.goal.paceText || "").length > 0
                    text: root.goal.paceText || ""
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: !!root.goal.behind
                    Line {
                        text: "You're more than 15 points behind the time that has passed. Mark this goal as at risk?"
                        color: Theme.warning
                    }
                    ActionButton {
                        objectName: "markAtRisk"
                        compact: true
                        text: "Mark at risk"
                        onClicked: Goals.setHealth(root.goalId, "atRisk")
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    ActionButton {
                        objectName: "goalCheckIn"
                        kind: root.goal.checkinDue ? "primary" : "secondary"
                        text: root.goal.checkinDue ? "Weekly check-in due" : "Check in"
                        onClicked: GoalDialogs.open("checkin", { "id": root.goalId })
                    }
                    Line { text: root.goal.lastCheckin || "" }
                }
            }

            // 3. Key results.
            GoalSection {
                title: "Key results"
                actionText: "Add"
                actionName: "Add key result"
                onActionTriggered: GoalDialogs.open("keyResult", { "goalId": root.goalId })
                Line {
                    visible: (root.goal.keyResults || []).length === 0
                    text: "Numbers that show you're getting there, like “Save € 5.000” or “Run 10 km”."
                }
                Repeater {
                    model: root.goal.keyResults || []
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 4
                        RowLayout {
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
                            Text {
                                textFormat: Text.PlainText
                                objectName: "krValue:" + modelData.title
                                text: modelData.valueText
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            IconAction {
                                visible: !modelData.reading
                                iconName: "pencil"
                                name: "Edit"
                                onClicked: GoalDialogs.open("keyResult", { "goalId": root.goalId, "id": modelData.id })
                            }
                            IconAction {
                                visible: !modelData.reading
                                iconName: "trash-2"
                                name: "Delete"
                                onClicked: Goals.deleteKeyResult(root.goalId, modelData.id)
                            }
                        }
                        Bar { fraction: modelData.fraction; tint: root.goal.color || Theme.accent }
                        Line { text: modelData.caption; font.pixelSize: 12 }
                    }
                }
            }

            // 4. Milestones.
            GoalSection {
                title: "Milestones"
                count: root.goal.milestonesText || ""
                actionText: "Add"
                actionName: "Add milestone"
                onActionTriggered: GoalDialogs.open("milestone", { "goalId": root.goalId })
                Line {
                    visible: (root.goal.milestones || []).length === 0
                    text: "Big moments on the way, with an optional date."
                }
                Repeater {
                    model: root.goal.milestones || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        TickBox {
                            objectName: "milestone:" + modelData.title
                            checked: modelData.done
                            Accessible.name: modelData.title
                            onClicked: Goals.toggleMilestone(root.goalId, modelData.id)
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: modelData.title
                            color: modelData.done ? Theme.secondaryText : Theme.text
                            font.strikeout: modelData.done
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.dateText
                            color: modelData.late ? Theme.danger : Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        IconAction {
                            iconName: "pencil"
                            name: "Edit"
                            onClicked: GoalDialogs.open("milestone", { "goalId": root.goalId, "id": modelData.id })
                        }
                        IconAction {
                            iconName: "trash-2"
                            name: "Delete"
                            onClicked: Goals.deleteMilestone(root.goalId, modelData.id)
                        }
                    }
                }
            }

            // 5. Plan.
            GoalSection {
                title: "Plan"
                actionText: "Edit"
                actionName: "Edit plan"
                onActionTriggered: GoalDialogs.open("plan", { "goalId": root.goalId })
                Repeater {
                    model: root.goal.plan || []
                    delegate: Line {
                        required property string modelData
                        text: modelData
                        color: Theme.text
                        font.pixelSize: 14
                    }
                }
            }

            // 6. Check-ins.
            GoalSection {
                visible: (root.goal.checkins || []).length > 0
                title: "Check-ins"
                count: String((root.goal.checkins || []).length)
                CheckinChart {
                    Layout.fillWidth: true
                    visible: (root.goal.checkins || []).length >= 2
                    labels: root.goal.chartLabels || []
                    series: root.goal.chartSeries || []
                }
                Repeater {
                    model: root.goal.checkins || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.line
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            Line { visible: modelData.wentWell.length > 0; text: "Went well: " + modelData.wentWell }
                            Line { visible: modelData.blocker.length > 0; text: "Blocker: " + modelData.blocker }
                            Line { visible: modelData.nextStep.length > 0; text: "Next step: " + modelData.nextStep }
                        }
                        IconAction {
                            Layout.alignment: Qt.AlignTop
                            iconName: "trash-2"
                            name: "Delete check-in"
                            onClicked: Goals.deleteCheckin(modelData.id)
                        }
                    }
                }
            }

            // 7. Letters.
            GoalSection {
                visible: (root.goal.letters || []).length > 0
                title: "Letters for this goal"
                Repeater {
                    model: root.goal.letters || []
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
                        }
                        Line { Layout.fillWidth: false; text: modelData.state }
                    }
                }
            }

            // 8. Smaller goals.
            GoalSection {
                visible: (root.goal.children || []).length > 0
                title: "Smaller goals"
                Repeater {
                    model: root.goal.children || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        ActionButton {
                            kind: "plain"
                            text: modelData.title
                            onClicked: Router.navigate("/goals/" + modelData.id)
                        }
                        Item { Layout.fillWidth: true }
                        Line { Layout.fillWidth: false; text: modelData.status }
                    }
                }
            }

            // 9. How progress is worked out.
            Line {
                objectName: "progressExplanation"
                text: root.goal.explanation || ""
                font.pixelSize: 12
            }

            // 10. Tasks.
            GoalSection {
                title: "Tasks"
                count: root.goal.tasksText || ""
                actionText: "Link tasks"
                actionName: "Link tasks"
                onActionTriggered: GoalDialogs.open("goal", { "id": root.goalId })
                Line {
                    visible: (root.goal.tasks || []).length === 0
                    text: "No tasks yet. Add the steps that get you there."
                }
                Repeater {
                    model: root.goal.tasks || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.done ? "✓" : "○"
                            color: modelData.done ? Theme.success : Theme.tertiaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "goalTask:" + modelData.title
                            Layout.fillWidth: true
                            text: modelData.title
                            color: modelData.done ? Theme.secondaryText : Theme.text
                            font.strikeout: modelData.done
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        IconAction {
                            iconName: "unlink"
                            name: "Unlink " + modelData.title
                            onClicked: Goals.unlink(root.goalId, "taskIds", modelData.id)
                        }
                    }
                }
                FormField {
                    id: stepField
                    objectName: "addStep"
                    Layout.fillWidth: true
                    accessibleName: "Add a step"
                    placeholderText: "Add a step"
                    maximumLength: 200
                    onAccepted: if (Goals.addStep(root.goalId, stepField.text)) stepField.text = ""
                }
            }

            // 11. Habits.
            GoalSection {
                title: "Habits"
                count: root.goal.habitsText || ""
                actionText: "Link habits"
                actionName: "Link habits"
                onActionTriggered: GoalDialogs.open("goal", { "id": root.goalId })
                Line {
                    visible: (root.goal.habits || []).length === 0
                    text: "No habits linked. Habits are great for goals you keep working on."
                }
                Repeater {
                    model: root.goal.habits || []
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.title
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            Line { text: modelData.schedule + " · " + modelData.rateText; font.pixelSize: 12 }
                        }
                        IconAction {
                            iconName: "unlink"
                            name: "Unlink " + modelData.title
                            onClicked: Goals.unlink(root.goalId, "habitIds", modelData.id)
                        }
                    }
                }
            }
        }
    }
}
