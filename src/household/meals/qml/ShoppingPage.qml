import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The shopping list ("/meals/shopping"): typed items and those made from
// the meal plan, grouped by shop section, with the basket below.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property bool basketOpen: true

    function addTyped() {
        if (newItem.text.trim().length === 0)
            return
        if (Shopping.addTyped(newItem.text))
            newItem.text = ""
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Shopping.state === "loading"
        text: "Loading shopping list"
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Shopping.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 760) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 760)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            MealsSwitch {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 420 : -1
                current: "/meals/shopping"
            }
            MealsHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Shopping list"
                subtitle: Shopping.subtitle
                ActionButton {
                    objectName: "fromMealPlan"
                    iconName: "calendar-days"
                    compact: !root.wide
                    text: "From meal plan"
                    Accessible.name: "Make the list from your meal plan"
                    onClicked: planMenu.popup()
                    ActionMenu {
                        id: planMenu
                        ActionMenuItem { text: "This week's meals"; onTriggered: Shopping.makeFrom("this") }
                        ActionMenuItem { text: "Next week's meals"; onTriggered: Shopping.makeFrom("next") }
                        ActionMenuItem { text: "Both weeks"; onTriggered: Shopping.makeFrom("both") }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                FormField {
                    id: newItem
                    objectName: "newItem"
                    Layout.fillWidth: true
                    accessibleName: "Add an item, e.g. 2 kg potatoes"
                    placeholderText: "Add an item, e.g. 2 kg potatoes"
                    maximumLength: 160
                    onAccepted: root.addTyped()
                }
                ActionButton {
                    objectName: "addItem"
                    kind: "primary"
                    iconName: "plus"
                    text: "Add to the list"
                    compact: !root.wide
                    enabled: newItem.text.trim().length > 0
                    onClicked: root.addTyped()
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 32
                visible: Shopping.total === 0
                iconName: "shopping-cart"
                title: "Nothing to buy"
                message: "Type what you need above, or make the list from your meal plan. Ingredients used in several meals are added up for you."
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: Shopping.total > 0 && Shopping.basketCount === Shopping.total
                text: "All done. Everything is in your basket. 🎉"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 16
                wrapMode: Text.Wrap
            }
            Repeater {
                model: Shopping.groups
                delegate: Card {
                    id: group
                    required property var modelData
                    Layout.fillWidth: true
                    padding: 14
                    ColumnLayout {
                        width: parent.width
                        spacing: 6
                        Text {
                            textFormat: Text.PlainText
                            text: group.modelData.section
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: group.modelData.items
                            delegate: GroceryRow {
                                required property var modelData
                                Layout.fillWidth: true
                                item: modelData
                            }
                        }
                    }
                }
            }
            Card {
                Layout.fillWidth: true
                visible: Shopping.basketCount > 0
                padding: 14
                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        ActionButton {
                            objectName: "basketToggle"
                            kind: "plain"
                            iconName: root.basketOpen ? "chevron-down" : "chevron-right"
                            text: "In your basket (" + Shopping.basketCount + ")"
                            onClicked: root.basketOpen = !root.basketOpen
                        }
                        Item { Layout.fillWidth: true }
                        ActionButton {
                            objectName: "clearTicked"
                            compact: true
                            text: "Clear ticked"
                            onClicked: Shopping.clearTicked()
                        }
                    }
                    Repeater {
                        model: root.basketOpen ? Shopping.basket : []
                        delegate: GroceryRow {
                            required property var modelData
                            Layout.fillWidth: true
                            item: modelData
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: Shopping.total > 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Sharing with your household comes when sync supports shared lists."
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                IconAction {
                    objectName: "listMore"
                    iconName: "ellipsis"
                    name: "More"
                    onClicked: moreMenu.popup()
                    ActionMenu {
                        id: moreMenu
                        ActionMenuItem {
                            text: "Clear the whole list"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: MealsDialogs.open("clearList")
                        }
                    }
                }
            }
        }
    }
}
