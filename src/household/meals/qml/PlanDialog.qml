import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Plan a meal" (or "Plan “title”" from a recipe page): a day, a meal, a
// recipe or a typed meal, and servings.
EditDialog {
    id: root
    property string date
    property string slot: "dinner"
    property string fixedRecipeId
    property string fixedTitle
    property string chosenId
    property int servings: 2
    readonly property var found: root.fixedRecipeId.length > 0 ? [] : MealPlan.searchRecipes(search.text)

    title: root.fixedRecipeId.length > 0 ? "Plan “" + root.fixedTitle + "”" : "Plan a meal"
    description: "Pick a recipe, or type a meal without one (like “Eating out”)."
    submitText: "Plan meal"
    submitEnabled: root.fixedRecipeId.length > 0 || root.chosenId.length > 0 || search.text.trim().length > 0

    function load(payload) {
        root.date = payload.date || Formats.today
        root.slot = payload.slot || "dinner"
        root.fixedRecipeId = payload.recipeId || ""
        const recipe = root.fixedRecipeId.length > 0 ? MealPlan.recipeChoice(root.fixedRecipeId) : null
        root.fixedTitle = recipe ? recipe.title : ""
        root.servings = recipe ? recipe.servings : 2
        root.chosenId = ""
        search.text = ""
    }
    onOpened: if (root.fixedRecipeId.length === 0) search.forceInputFocus()
    onSubmitted: {
        const recipeId = root.fixedRecipeId.length > 0 ? root.fixedRecipeId : root.chosenId
        if (MealPlan.plan(root.date, root.slot, recipeId, search.text, root.servings))
            root.close()
    }

    DatePicker {
        Layout.fillWidth: true
        label: "Day"
        date: root.date
        clearable: false
        onPicked: d => root.date = d
    }
    Text {
        textFormat: Text.PlainText
        text: "Meal"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    SegmentedControl {
        Layout.fillWidth: true
        accessibleName: "Meal"
        options: MealPlan.slots
        value: root.slot
        onPicked: v => root.slot = v
    }
    FormField {
        id: search
        objectName: "planSearch"
        Layout.fillWidth: true
        visible: root.fixedRecipeId.length === 0
        label: "Search recipes or type a meal"
        maximumLength: 160
        onTextChanged: root.chosenId = ""
    }
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.fixedRecipeId.length === 0
        spacing: 4
        Repeater {
            model: root.found
            delegate: ActionButton {
                required property var modelData
                Layout.fillWidth: true
                kind: root.chosenId === modelData.id ? "primary" : "plain"
                text: modelData.title
                onClicked: {
                    root.chosenId = modelData.id
                    root.servings = modelData.servings
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.found.length === 0
            text: search.text.trim().length > 0
                  ? "No recipe called that. “" + search.text.trim() + "” will be planned as a meal without a recipe."
                  : "No recipes yet. Type a meal instead."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }
    ServingsStepper {
        value: root.servings
        onChanged: v => root.servings = v
    }
}
