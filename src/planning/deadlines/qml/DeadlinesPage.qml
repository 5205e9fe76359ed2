import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The deadlines page ("/deadlines"): "Upcoming" (needs attention, later),
// "Year overview" (twelve month cards) and "Done" (finished one-off
// deadlines and the history).
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property real sideMargin: root.width >= 720 ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Deadlines.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Deadlines.state === "loading"
            text: "Loading deadlines"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Deadlines.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your deadlines"
            message: Deadlines.errorText
            actionText: "Reload"
            onActionTriggered: Deadlines.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Deadlines.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 1120) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 1120)
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Deadlines"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.width >= 720 ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "deadlinesSubtitle"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: Deadlines.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                ActionButton {
                    objectName: "newDeadlineButton"
                    kind: "primary"
                    iconName: "plus"
                    text: "New deadline"
                    onClicked: DeadlineDialogs.open("edit", {})
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Deadlines.total === 0
                iconName: "calendar-clock"
                title: "Never miss a renewal again"
                message: "Add yearly or one-off deadlines like your tax return, insurance renewal or passport expiry. Pick when you want to be reminded."
                actionText: "Add a deadline"
                onActionTriggered: DeadlineDialogs.open("edit", {})
            }

            RowLayout {
                visible: Deadlines.total > 0
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: "Show"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                SegmentedControl {
                    objectName: "deadlinesView"
                    accessibleName: "Show"
                    options: [{ "value": "upcoming", "label": "Upcoming" }, { "value": "year", "label": "Year overview" },
                              { "value": "done", "label": "Done" }]
                    value: Deadlines.view
                    onPicked: (value) => Deadlines.view = value
                }
            }

            // Upcoming.
            ColumnLayout {
                Layout.fillWidth: true
                visible: Deadlines.total > 0 && Deadlines.view === "upcoming"
                spacing: 10
                EmptyState {
                    Layout.fillWidth: true
                    visible: Deadlines.attention.length === 0 && Deadlines.later.length === 0
                    iconName: "party-popper"
                    title: "All caught up"
                    message: "Every deadline is done. Add a new one, or look at the year overview."
                }
                SectionTitle {
                    visible: Deadlines.attention.length > 0
                    text: "Needs attention"
                }
                Repeater {
                    model: Deadlines.attention
                    delegate: DeadlineRow {
                        required property var modelData
                        Layout.fillWidth: true
                        row: modelData
                    }
                }
                SectionTitle {
                    visible: Deadlines.later.length > 0
                    text: "Later"
                }
                Repeater {
                    model: Deadlines.later
                    delegate: DeadlineRow {
                        required property var modelData
                        Layout.fillWidth: true
                        row: modelData
                    }
                }
            }

            // Year overview.
            ColumnLayout {
                Layout.fillWidth: true
                visible: Deadlines.total > 0 && Deadlines.view === "year"
                spacing: 12
                RowLayout {
                    spacing: 8
                    IconAction {
                        iconName: "chevron-left"
                        name: "Previous year"
                        onClicked: Deadlines.shiftYear(-1)
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "deadlinesYear"
                        text: Deadlines.year
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                    }
                    IconAction {
                        iconName: "chevron-right"
                        name: "Next year"
                        onClicked: Deadlines.shiftYear(1)
                    }
                    ActionButton {
                        visible: !Deadlines.isThisYear
                        kind: "plain"
                        compact: true
                        text: "This year"
                        onClicked: Deadlines.thisYear()
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "deadlinesYearCount"
                        text: Deadlines.yearCount
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: column.width >= 900 ? 4 : (column.width >= 560 ? 3 : (column.width >= 380 ? 2 : 1))
                    columnSpacing: 10
                    rowSpacing: 10
                    Repeater {
                        model: Deadlines.months
                        delegate: Rectangle {
                            id: monthCard
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            implicitHeight: monthColumn.implicitHeight + 20
                            radius: 12
                            color: Theme.surface
                            border.width: monthCard.modelData.current ? 2 : 1
                            border.color: monthCard.modelData.current ? Theme.accent : Theme.separator
                            ColumnLayout {
                                id: monthColumn
                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 4
                                Text {
                                    textFormat: Text.PlainText
                                    text: monthCard.modelData.name
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    visible: monthCard.modelData.entries.length === 0
                                    text: "Nothing due"
                                    color: Theme.tertiaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                                Repeater {
                                    model: monthCard.modelData.entries
                                    delegate: T.AbstractButton {
                                        id: entry
                                        required property var modelData
                                        Layout.fillWidth: true
                                        implicitHeight: entryRow.implicitHeight + 4
                                        focusPolicy: Qt.StrongFocus
                                        hoverEnabled: true
                                        Accessible.role: Accessible.Button
                                        Accessible.name: entry.modelData.day + " " + entry.modelData.title
                                        onClicked: DeadlineDialogs.open("edit", { "id": entry.modelData.id })
                                        background: Rectangle {
                                            radius: 6
                                            color: entry.hovered ? Theme.fill : "transparent"
                                            border.width: entry.activeFocus ? 2 : 0
                                            border.color: Theme.accent
                                        }
                                        contentItem: Item {
                                            RowLayout {
                                                id: entryRow
                                                width: parent.width
                                                spacing: 6
                                                Text {
                                                    textFormat: Text.PlainText
                                                    Layout.preferredWidth: 20
                                                    text: entry.modelData.day
                                                    horizontalAlignment: Text.AlignRight
                                                    color: Theme.secondaryText
                                                    font.family: Theme.fontFamily
                                                    font.pixelSize: 12
                                                }
                                                Rectangle {
                                                    implicitWidth: 8
                                                    implicitHeight: 8
                                                    radius: 4
                                                    color: entry.modelData.color
                                                }
                                                Text {
                                                    textFormat: Text.PlainText
                                                    Layout.fillWidth: true
                                                    text: (entry.modelData.done ? "✓ " : "") + entry.modelData.title
                                                    elide: Text.ElideRight
                                                    font.strikeout: entry.modelData.done
                                                    color: entry.modelData.overdue ? Theme.danger
                                                         : (entry.modelData.done ? Theme.secondaryText : Theme.text)
                                                    font.family: Theme.fontFamily
                                                    font.pixelSize: 12
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Done.
            ColumnLayout {
                Layout.fillWidth: true
                visible: Deadlines.total > 0 && Deadlines.view === "done"
                spacing: 10
                EmptyState {
                    Layout.fillWidth: true
                    visible: Deadlines.finished.length === 0 && Deadlines.history.length === 0
                    iconName: "history"
                    title: "Nothing done yet"
                    message: "When you mark a deadline as done, it is logged here."
                }
                SectionTitle {
                    visible: Deadlines.finished.length > 0
                    text: "Finished one-off deadlines"
                }
                Repeater {
                    model: Deadlines.finished
                    delegate: DeadlineRow {
                        required property var modelData
                        Layout.fillWidth: true
                        row: modelData
                    }
                }
                SectionTitle {
                    visible: Deadlines.history.length > 0
                    text: "History"
                }
                Repeater {
                    model: Deadlines.history
                    delegate: ColumnLayout {
                        required property var modelData
                        objectName: "historyEntry"
                        Layout.fillWidth: true
                        spacing: 0
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.title
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "historyText"
                            text: modelData.text
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        Layout.topMargin: 6
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
