import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The journal's month: whole weeks from the configured first day, each day
// in its mood colour (a dot for an entry without a mood), later days
// disabled, the shown day ringed and today bold. Choosing a day emits chosen.
ColumnLayout {
    id: root
    property string selected
    signal chosen(string date)
    spacing: 8

    MonthCalendar {
        id: calendar
        weekStartsOn: Formats.weekStartsOn
        today: Formats.today
        selected: root.selected
        Component.onCompleted: calendar.month = root.selected
    }
    onSelectedChanged: calendar.month = root.selected

    readonly property bool atCurrentMonth: calendar.month.slice(0, 7) >= Formats.today.slice(0, 7)

    RowLayout {
        Layout.fillWidth: true
        IconAction {
            iconName: "chevron-left"
            name: "Previous month"
            onClicked: calendar.showPrevious()
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: calendar.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        IconAction {
            iconName: "chevron-right"
            name: "Next month"
            enabled: !root.atCurrentMonth
            opacity: enabled ? 1 : 0.35
            onClicked: calendar.showNext()
        }
    }

    Grid {
        id: grid
        Layout.fillWidth: true
        columns: 7
        readonly property real cell: Math.floor(root.width / 7)
        Repeater {
            model: calendar.weekdayLabels
            delegate: Text {
                textFormat: Text.PlainText
                required property string modelData
                width: grid.cell
                horizontalAlignment: Text.AlignHCenter
                text: modelData.slice(0, 1)
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
        Repeater {
            model: calendar.days
            delegate: T.AbstractButton {
                id: day
                required property var modelData
                readonly property int mood: Journal.revision >= 0 ? Journal.moodOf(day.modelData.date) : -1
                readonly property bool future: day.modelData.date > Formats.today
                width: grid.cell
                height: Math.min(grid.cell, 36)
                enabled: !day.future
                hoverEnabled: true
                text: String(day.modelData.day)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: day.modelData.label
                onClicked: root.chosen(day.modelData.date)
                contentItem: Item {
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: day.text
                        color: day.mood > 0 ? "#1C1C1E" : (day.modelData.inMonth ? Theme.text : Theme.tertiaryText)
                        opacity: day.future ? 0.35 : (day.modelData.inMonth ? 1 : 0.5)
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: day.modelData.isToday ? Font.Bold : Font.Normal
                    }
                    Rectangle {
                        visible: day.mood === 0
                        width: 4
                        height: 4
                        radius: 2
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        color: Theme.accent
                    }
                }
                background: Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(day.width, day.height) - 4
                    height: width
                    radius: width / 2
                    color: day.mood > 0 ? Journal.moodColor(day.mood) : (day.hovered ? Theme.fill : "transparent")
                    opacity: day.modelData.inMonth ? 1 : 0.45
                    border.width: day.modelData.isSelected || day.activeFocus ? 2 : 0
                    border.color: Theme.text
                }
            }
        }
    }
}
