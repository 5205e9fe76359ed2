import QtQuick
import Quillor.Core
import Quillor.Ui

// The switch at the top of the meals pages: recipes, meal plan, shopping.
SegmentedControl {
    id: root
    property string current: "/meals"
    accessibleName: "Meals sections"
    options: [{ value: "/meals", label: "Recipes" }, { value: "/meals/plan", label: "Meal plan" },
              { value: "/meals/shopping", label: "Shopping" }]
    value: root.current
    onPicked: value => Router.navigate(value)
}
