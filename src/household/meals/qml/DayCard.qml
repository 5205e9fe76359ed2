import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One day of the meal plan: its four slots, each a drop target for
// recipes and planned meals, with a "+" and the planned meals.
Rectangle {
    id: root
    property var day: ({})
    property Item dragScope: null
    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: Theme.surface
    border.width: root.day.isToday ? 2 : 1
    border.color: root.day.isToday ? Theme.accent : Theme.separator

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.day.weekday
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                text: root.day.label
                color: root.day.isToday ? Theme.accent : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: root.day.isToday ? Font.Bold : Font.Normal
            }
        }
        Repeater {
            model: root.day.slots
            delegate: DropTarget {
                id: cell
                required property var modelData
                objectName: "slot:" + root.day.date + ":" + modelData.slot
                Layout.fillWidth: true
                implicitHeight: slotColumn.implicitHeight + 8
                scope: root.dragScope
                keys: ["recipe", "meal"]
                label: modelData.label + " on " + root.day.weekday
                onDropped: payload => {
                    if (payload.key === "recipe")
                        MealPlan.planRecipe(payload.id, root.day.date, modelData.slot)
                    else
                        MealPlan.moveEntry(payload.id, root.day.date, modelData.slot)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: cell.hovered ? Theme.accentSoft : "transparent"
                    border.width: cell.offered ? 1 : 0
                    border.color: cell.hovered ? Theme.accent : Theme.separator
                }
                ColumnLayout {
                    id: slotColumn
                    x: 4
                    y: 4
                    width: parent.width - 8
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: cell.modelData.label
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        IconAction {
                            objectName: "add:" + root.day.date + ":" + cell.modelData.slot
                            iconName: "plus"
                            iconSize: 14
                            name: cell.modelData.addLabel
                            onClicked: MealsDialogs.open("plan", { date: root.day.date, slot: cell.modelData.slot })
                        }
                    }
                    Repeater {
                        model: cell.modelData.entries
                        delegate: DragSource {
                            id: entry
                            required property var modelData
                            objectName: "entry:" + modelData.title
                            Layout.fillWidth: true
                            implicitHeight: entryRow.implicitHeight + 8
                            scope: root.dragScope
                            payload: ({ key: "meal", id: modelData.id })
                            label: modelData.title
                            onActivated: MealsDialogs.open("entry", { id: modelData.id })
                            Rectangle {
                                anchors.fill: parent
                                radius: 6
                                color: entry.dragging ? Theme.accentSoft : Theme.fill
                                border.width: entry.activeFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                            RowLayout {
                                id: entryRow
                                x: 6
                                y: 4
                                width: parent.width - 12
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: entry.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                    font.italic: !entry.modelData.hasRecipe
                                    elide: Text.ElideRight
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: entry.modelData.servings
                                    color: Theme.secondaryText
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
