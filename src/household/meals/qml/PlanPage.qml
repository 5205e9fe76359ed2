import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The meal plan ("/meals/plan"): the shown week (kept while the program
// runs), the recipe strip to drag from, and seven days of four meals.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: MealPlan.state === "loading"
        text: "Loading meal plan"
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: MealPlan.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        interactive: !drag.dragging

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 1200) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 1200)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            MealsSwitch {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 420 : -1
                current: "/meals/plan"
            }
            MealsHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Meal plan"
                subtitle: MealPlan.subtitle
                ActionButton {
                    objectName: "makeWeekList"
                    kind: "primary"
                    iconName: "shopping-cart"
                    compact: !root.wide
                    text: "Shopping list"
                    Accessible.name: "Make the shopping list for this week"
                    enabled: MealPlan.weekEntryCount > 0
                    onClicked: MealPlan.makeList()
                }
                IconAction {
                    objectName: "weekOptions"
                    iconName: "ellipsis"
                    name: "Week options"
                    onClicked: weekMenu.popup()
                    ActionMenu {
                        id: weekMenu
                        ActionMenuItem {
                            text: "Copy last week's meals"
                            iconName: "copy"
                            onTriggered: MealPlan.copyLastWeek()
                        }
                        ActionMenuItem {
                            text: "Clear this week"
                            iconName: "trash-2"
                            destructive: true
                            enabled: MealPlan.weekEntryCount > 0
                            onTriggered: MealsDialogs.open("clearWeek")
                        }
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    objectName: "previousWeek"
                    compact: true
                    iconName: "chevron-left"
                    text: "Previous week"
                    onClicked: MealPlan.weekOffset = MealPlan.weekOffset - 1
                }
                ActionButton {
                    objectName: "thisWeek"
                    compact: true
                    kind: MealPlan.weekOffset === 0 ? "primary" : "secondary"
                    text: "This week"
                    onClicked: MealPlan.weekOffset = 0
                }
                ActionButton {
                    objectName: "nextWeek"
                    compact: true
                    iconName: "chevron-right"
                    text: "Next week"
                    onClicked: MealPlan.weekOffset = MealPlan.weekOffset + 1
                }
            }
            // The recipes to drag into the week.
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: MealPlan.recipeChips.length > 0
                text: "Drag a recipe onto a meal, or use + on any meal."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                visible: MealPlan.recipeChips.length === 0
                textFormat: Text.StyledText
                text: "Add <a href=\"/meals\">recipes</a> to drag them into your week, or use + to type a meal."
                linkColor: Theme.accent
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
                onLinkActivated: link => Router.navigate(link)
            }
            Flickable {
                Layout.fillWidth: true
                Layout.preferredHeight: strip.implicitHeight
                visible: MealPlan.recipeChips.length > 0
                contentWidth: strip.implicitWidth
                clip: true
                interactive: !drag.dragging
                boundsBehavior: Flickable.StopAtBounds
                Row {
                    id: strip
                    spacing: 8
                    Repeater {
                        model: MealPlan.recipeChips
                        delegate: DragSource {
                            id: chip
                            required property var modelData
                            objectName: "recipeChip:" + modelData.title
                            scope: drag
                            payload: ({ key: "recipe", id: modelData.id })
                            label: modelData.title
                            width: chipRow.implicitWidth + 24
                            height: 36
                            onActivated: Router.navigate("/meals/recipes/" + modelData.id)
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: chip.dragging ? Theme.accentSoft : Theme.surface
                                border.width: chip.activeFocus ? 2 : 1
                                border.color: chip.activeFocus ? Theme.accent : Theme.separator
                            }
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                Rectangle {
                                    width: 10
                                    height: 10
                                    radius: 5
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: chip.modelData.color
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: chip.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: drag.viaKeyboard
                text: drag.keyboardHint
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            GridLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: column.width
                columns: Math.max(1, Math.floor((column.width + 12) / 232))
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: MealPlan.days
                    delegate: DayCard {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 220
                        Layout.maximumWidth: column.width
                        Layout.alignment: Qt.AlignTop
                        day: modelData
                        dragScope: drag
                    }
                }
            }
        }
    }

    DragScope {
        id: drag
        anchors.fill: parent
    }
}
