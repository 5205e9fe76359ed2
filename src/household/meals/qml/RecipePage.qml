import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One recipe ("/meals/recipes/:recipeId"): photo, details, the ingredients
// scaled to the servings chosen here with tick boxes that live only on
// this screen, the steps, and the plan and shopping list actions.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property string recipeId: root.params.recipeId || ""
    property int servings: 0
    property var ticked: ({})
    readonly property var info: {
        Recipes.revision // follow the store
        Formats.revision
        return Recipes.recipe(root.recipeId, root.servings)
    }
    onRecipeIdChanged: {
        root.servings = 0
        root.ticked = {}
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Recipes.state === "loading"
        text: "Loading recipe"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Recipes.state === "ready" && !root.info.found
        iconName: "chef-hat"
        title: "Recipe not found"
        message: "It may have been deleted."
        actionText: "All recipes"
        onActionTriggered: Router.navigate("/meals")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Recipes.state === "ready" && root.info.found === true
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                ActionButton {
                    kind: "plain"
                    iconName: "arrow-left"
                    text: "Recipes"
                    onClicked: Router.navigate("/meals")
                }
                Item { Layout.fillWidth: true }
                IconAction {
                    objectName: "favouriteRecipe"
                    iconName: "star"
                    iconColor: root.info.favorite ? "#FFD60A" : Theme.secondaryText
                    name: root.info.favorite ? "Remove from favourites" : "Add to favourites"
                    onClicked: Recipes.toggleFavorite(root.recipeId)
                }
                ActionButton {
                    objectName: "editRecipe"
                    text: "Edit"
                    iconName: "pencil"
                    compact: true
                    onClicked: MealsDialogs.open("recipe", { id: root.recipeId })
                }
                IconAction {
                    objectName: "recipeMenu"
                    iconName: "ellipsis"
                    name: "Recipe options"
                    onClicked: menu.popup()
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            text: "Duplicate"
                            iconName: "copy"
                            onTriggered: {
                                const id = Recipes.duplicate(root.recipeId)
                                if (id.length > 0)
                                    Router.navigate("/meals/recipes/" + id)
                            }
                        }
                        ActionMenuItem {
                            text: "Delete recipe"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: MealsDialogs.open("deleteRecipe", { id: root.recipeId })
                        }
                    }
                }
            }
            RecipeTile {
                Layout.fillWidth: true
                Layout.preferredHeight: root.wide ? 260 : 180
                recipeId: root.recipeId
                hasPhoto: root.info.hasPhoto === true
                photoKey: root.info.photoKey || ""
                tint: root.info.color || "#FF9F0A"
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.info.title || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: root.wide ? 30 : 26
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: root.info.description || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            Flow {
                Layout.fillWidth: true
                spacing: 14
                Repeater {
                    model: [root.info.prep || "", root.info.cook || "", root.info.source || "", root.info.tags || ""].filter(t => t.length > 0)
                    delegate: Text {
                        required property string modelData
                        textFormat: Text.PlainText
                        text: modelData
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    objectName: "addToMealPlan"
                    text: "Add to meal plan"
                    iconName: "calendar-plus"
                    onClicked: MealsDialogs.open("plan", { recipeId: root.recipeId, date: Formats.today })
                }
                ActionButton {
                    objectName: "addToShoppingList"
                    text: "Add to shopping list"
                    iconName: "shopping-cart"
                    enabled: (root.info.ingredients || []).length > 0
                    onClicked: Recipes.addToShoppingList(root.recipeId, root.info.servings)
                }
            }
            Card {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Ingredients"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        IconAction {
                            objectName: "fewerServings"
                            iconName: "minus"
                            name: "Fewer servings"
                            enabled: root.info.servings > 1
                            onClicked: root.servings = Math.max(1, root.info.servings - 1)
                        }
                        Text {
                            objectName: "servingsLabel"
                            textFormat: Text.PlainText
                            text: root.info.servingsText || ""
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                        IconAction {
                            objectName: "moreServings"
                            iconName: "plus"
                            name: "More servings"
                            enabled: root.info.servings < 100
                            onClicked: root.servings = Math.min(100, root.info.servings + 1)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: (root.info.ingredients || []).length === 0
                        text: "No ingredients yet. Use Edit to add them."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.info.ingredients || []
                        delegate: Item {
                            id: line
                            required property var modelData
                            readonly property bool done: root.ticked[modelData.id] === true
                            Layout.fillWidth: true
                            implicitHeight: Math.max(tick.height, nameText.implicitHeight)
                            TickBox {
                                id: tick
                                anchors.verticalCenter: parent.verticalCenter
                                checked: line.done
                                Accessible.name: (line.done ? "Untick " : "Tick ") + line.modelData.name
                                onClicked: {
                                    const t = Object.assign({}, root.ticked)
                                    t[line.modelData.id] = !line.done
                                    root.ticked = t
                                }
                            }
                            Text {
                                id: quantityText
                                x: tick.width + 8
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: line.modelData.quantity
                                color: line.done ? Theme.tertiaryText : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            Text {
                                id: nameText
                                x: quantityText.x + (quantityText.text.length > 0 ? quantityText.width + 6 : 0)
                                width: line.width - x
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: line.modelData.name + (line.modelData.note.length > 0 ? ", " + line.modelData.note : "")
                                color: line.done ? Theme.tertiaryText : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.strikeout: line.done
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
            Card {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    Text {
                        textFormat: Text.PlainText
                        text: "Steps"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: (root.info.steps || []).length === 0
                        text: "No steps yet. Use Edit to add them."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.info.steps || []
                        delegate: RowLayout {
                            required property string modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 10
                            Text {
                                textFormat: Text.PlainText
                                Layout.alignment: Qt.AlignTop
                                text: (index + 1) + "."
                                color: Theme.accent
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
