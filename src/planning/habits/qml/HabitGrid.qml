import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The calendar of one habit: a column per week (the last is this week), as
// many as fit between 4 and 26, a row per weekday. Done days are filled with
// the habit's colour, scheduled days have a stronger tint than the others,
// today is outlined; a day up to today is a button that toggles it.
Item {
    id: root
    property string habitId
    property color habitColor
    property int revision
    property bool archived

    readonly property real cell: 16
    readonly property real gap: 4
    readonly property real labelWidth: 32
    readonly property int columns: Habits.gridColumns(root.width - root.labelWidth, root.cell + root.gap)
    readonly property var gridData: {
        root.revision
        return Habits.grid(root.habitId, root.columns)
    }

    implicitHeight: 18 + 7 * (root.cell + root.gap)

    // Row labels: Mon, Wed, Fri.
    Column {
        x: 0
        y: 18
        spacing: root.gap
        Repeater {
            model: root.gridData.rowLabels || []
            delegate: Text {
                textFormat: Text.PlainText
                required property string modelData
                height: root.cell
                width: root.labelWidth
                verticalAlignment: Text.AlignVCenter
                text: modelData
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 10
            }
        }
    }

    Row {
        x: root.labelWidth
        spacing: root.gap
        Repeater {
            model: root.gridData.columns || []
            delegate: Column {
                id: week
                required property var modelData
                spacing: root.gap
                Text {
                    textFormat: Text.PlainText
                    height: 18 - root.gap
                    width: root.cell
                    text: week.modelData.label
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    // Wider than the column: let it run over the next ones.
                    clip: false
                }
                Repeater {
                    model: week.modelData.cells
                    delegate: T.AbstractButton {
                        id: day
                        required property var modelData
                        width: root.cell
                        height: root.cell
                        enabled: day.modelData.clickable
                        focusPolicy: day.modelData.clickable ? Qt.StrongFocus : Qt.NoFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: day.modelData.label
                        onClicked: Habits.toggleDay(root.habitId, day.modelData.date)
                        background: Rectangle {
                            radius: 4
                            color: {
                                const state = day.modelData.state
                                if (state === "done")
                                    return root.habitColor
                                if (state === "upcoming" || state === "before")
                                    return "transparent"
                                return Qt.rgba(root.habitColor.r, root.habitColor.g, root.habitColor.b,
                                               day.modelData.scheduled ? 0.22 : 0.08)
                            }
                            border.width: day.modelData.today || day.visualFocus ? 2 : (day.modelData.state === "upcoming" || day.modelData.state === "before" ? 1 : 0)
                            border.color: day.visualFocus ? Theme.accent
                                        : (day.modelData.today ? Theme.text : Theme.separator)
                            opacity: day.hovered && day.enabled ? 0.8 : 1
                        }
                    }
                }
            }
        }
    }
}
