import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Today's meals card: today's planned meals by slot, each with its recipe's
// picture (or the placeholder) and "{slot} · {n} servings", opening the
// recipe when there is one; what is left on the shopping list.
WidgetFrame {
    id: root
    readonly property var meals: MealPlan.todayMeals
    readonly property int shoppingLeft: Shopping.total - Shopping.basketCount
    iconName: "chef-hat"
    tint: "#FF9F0A"
    title: "Meals"
    subtitle: root.shoppingLeft + " item" + (root.shoppingLeft === 1 ? "" : "s") + " on the shopping list"
    seeAllText: "See the meal plan"
    seeAllLink: "/meals/plan"
    status: MealPlan.state === "ready" ? "ready" : (MealPlan.state === "error" ? "error" : "loading")
    errorText: Recipes.errorText

    Repeater {
        model: root.meals
        delegate: T.AbstractButton {
            id: meal
            required property var modelData
            readonly property bool linked: meal.modelData.recipeId.length > 0
            Layout.fillWidth: true
            implicitHeight: mealRow.implicitHeight + 8
            enabled: meal.linked
            hoverEnabled: true
            focusPolicy: meal.linked ? Qt.StrongFocus : Qt.NoFocus
            Accessible.role: meal.linked ? Accessible.Link : Accessible.StaticText
            Accessible.name: meal.modelData.title
            onClicked: Router.navigate("/meals/recipes/" + meal.modelData.recipeId)
            contentItem: Item {}
            background: Rectangle {
                radius: 10
                color: meal.hovered ? Theme.fill : "transparent"
                border.width: meal.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
            RowLayout {
                id: mealRow
                anchors.fill: parent
                anchors.margins: 4
                spacing: 12
                RecipeTile {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 10
                    recipeId: meal.modelData.recipeId
                    hasPhoto: meal.modelData.hasPhoto
                    photoKey: meal.modelData.photoKey
                    tint: meal.modelData.color
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: meal.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        font.underline: meal.linked && meal.hovered
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: meal.modelData.line
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: root.meals.length === 0
        spacing: 10
        Icon {
            name: "chef-hat"
            size: 18
            color: Theme.tertiaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Nothing planned to eat today."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        ActionButton {
            kind: "plain"
            compact: true
            text: "Plan meals"
            onClicked: Router.navigate("/meals/plan")
        }
    }
    ActionButton {
        visible: root.shoppingLeft > 0
        kind: "plain"
        compact: true
        iconName: "shopping-cart"
        text: "Open shopping list"
        onClicked: Router.navigate("/meals/shopping")
    }
}
