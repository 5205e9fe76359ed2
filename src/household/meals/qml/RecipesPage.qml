import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The cookbook ("/meals"): search, tag chips and the recipe cards.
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
        visible: Recipes.state === "loading"
        text: "Loading recipes"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Recipes.state === "error"
        iconName: "triangle-alert"
        title: "Could not load your recipes."
        message: Recipes.errorText
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Recipes.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 1000) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 1000)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            MealsSwitch {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 420 : -1
                current: "/meals"
            }
            MealsHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Recipes"
                subtitle: Recipes.subtitle
                ActionButton {
                    objectName: "importRecipe"
                    text: "Import"
                    iconName: "clipboard-paste"
                    compact: !root.wide
                    onClicked: MealsDialogs.open("import")
                }
                ActionButton {
                    objectName: "newRecipe"
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New recipe"
                    onClicked: MealsDialogs.open("recipe")
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Recipes.count === 0
                iconName: "chef-hat"
                title: "Your cookbook is empty"
                message: "Add your favourite recipes, or paste one from a website. Then plan your week and get a shopping list in one tap."
                actionText: "Add a recipe"
                onActionTriggered: MealsDialogs.open("recipe")
            }
            FormField {
                id: search
                objectName: "recipeSearch"
                Layout.fillWidth: true
                visible: Recipes.count > 0
                accessibleName: "Search recipes or ingredients"
                placeholderText: "Search recipes or ingredients"
                text: Recipes.query
                onTextChanged: Recipes.query = search.text
            }
            Flow {
                Layout.fillWidth: true
                visible: Recipes.count > 0 && Recipes.chips.length > 0
                spacing: 8
                Repeater {
                    model: Recipes.chips
                    delegate: ActionButton {
                        required property var modelData
                        compact: true
                        kind: Recipes.tag.toLowerCase() === modelData.value.toLowerCase() ? "primary" : "secondary"
                        text: modelData.label
                        onClicked: Recipes.tag = modelData.value
                    }
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: Recipes.count > 0 && Recipes.rows.length === 0
                iconName: "search"
                title: "No matching recipes"
                message: "Try another word or tag."
            }
            GridLayout {
                Layout.fillWidth: true
                columns: Math.max(1, Math.floor((column.width + 12) / 232))
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: Recipes.rows
                    delegate: RecipeCard {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 220
                        recipe: modelData
                    }
                }
            }
        }
    }
}
