import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A recipe in the cookbook: photo or placeholder, title, star, time, servings.
T.AbstractButton {
    id: root
    property var recipe: ({})
    implicitHeight: column.implicitHeight + 20
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: root.recipe.title
    onClicked: Router.navigate("/meals/recipes/" + root.recipe.id)

    background: Rectangle {
        radius: 14
        color: root.hovered ? Theme.fill : Theme.surface
        border.width: root.activeFocus ? 2 : 1
        border.color: root.activeFocus ? Theme.accent : Theme.separator
    }
    contentItem: Item {}
    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: root.width - 20
        spacing: 6
        RecipeTile {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            recipeId: root.recipe.id
            hasPhoto: root.recipe.hasPhoto
            photoKey: root.recipe.photoKey
            tint: root.recipe.color
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.recipe.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Icon {
                visible: root.recipe.favorite === true
                name: "star"
                size: 15
                color: "#FFD60A"
                Accessible.ignored: false
                Accessible.name: "Favourite"
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: (root.recipe.time ? root.recipe.time + " · " : "") + root.recipe.servings
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
