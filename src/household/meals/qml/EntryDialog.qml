import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A planned meal: servings, day and meal, each change stored at once;
// "Remove", "Open recipe" and "Done".
EditDialog {
    id: root
    property string entryId
    readonly property var info: {
        MealPlan.days // follow the store
        return MealPlan.entry(root.entryId)
    }
    title: root.info.title || ""
    description: root.info.text || ""
    submitText: "Done"
    extraActionText: (root.info.recipeId || "").length > 0 ? "Open recipe" : ""
    onSubmitted: root.close()
    onExtraActionTriggered: {
        const id = root.info.recipeId
        root.close()
        Router.navigate("/meals/recipes/" + id)
    }
    onInfoChanged: if (root.visible && root.info.found === false) root.close()

    ServingsStepper {
        value: root.info.servings || 2
        onChanged: v => MealPlan.setServings(root.entryId, v)
    }
    ChoiceField {
        Layout.fillWidth: true
        label: "Day"
        options: root.info.dayChoices || []
        value: root.info.date || ""
        onChosen: v => MealPlan.moveEntry(root.entryId, v, root.info.slot)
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
        value: root.info.slot || "dinner"
        onPicked: v => MealPlan.moveEntry(root.entryId, root.info.date, v)
    }
    ActionButton {
        objectName: "removeEntry"
        kind: "destructive"
        iconName: "trash-2"
        text: "Remove"
        onClicked: {
            if (MealPlan.removeEntry(root.entryId))
                root.close()
        }
    }
}
