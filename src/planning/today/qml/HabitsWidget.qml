import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The habits due today with their done buttons, how many are done and a
// progress bar; streaks show as a flame with the number.
WidgetFrame {
    id: root
    iconName: "circle-check"
    tint: "#30D158"
    title: "Habits"
    subtitle: Today.habitRows.length > 0 ? Today.habitsSubtitle : ""
    seeAllLabel: "See all habits"
    seeAllLink: Today.activeHabits > 0 ? "/habits" : ""
    status: Today.habitsState
    empty: Today.habitRows.length === 0
    emptyIcon: "circle-check"
    emptyText: Today.activeHabits === 0 ? "No habits yet." : "No habits scheduled for today."
    emptyAction: Today.activeHabits === 0 ? "Add a habit" : ""
    onEmptyActionTriggered: HabitDialogs.open("habit")

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 6
        radius: 3
        color: Theme.separator
        Accessible.role: Accessible.ProgressBar
        Accessible.name: Today.habitsSubtitle
        Rectangle {
            width: parent.width * Today.habitsProgress / 100
            height: parent.height
            radius: 3
            color: "#30D158"
        }
    }

    Repeater {
        model: Today.habitRows
        delegate: RowLayout {
            id: habitRow
            required property var modelData
            Layout.fillWidth: true
            spacing: 10
            TickBox {
                size: 20
                checked: habitRow.modelData.done
                tint: habitRow.modelData.color.length > 0 ? habitRow.modelData.color : "#30D158"
                Accessible.name: habitRow.modelData.name
                onClicked: Habits.toggleToday(habitRow.modelData.id)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: habitRow.modelData.name
                    color: habitRow.modelData.done ? Theme.secondaryText : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.strikeout: habitRow.modelData.done
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: habitRow.modelData.line
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Row {
                visible: habitRow.modelData.streak > 0
                spacing: 3
                Accessible.role: Accessible.StaticText
                Accessible.name: "Streak " + habitRow.modelData.streak
                Icon {
                    name: "flame"
                    size: 15
                    color: "#FF9F0A"
                }
                Text {
                    textFormat: Text.PlainText
                    text: habitRow.modelData.streak
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }
        }
    }
}
