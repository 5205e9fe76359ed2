import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui

// "New recipe" / "Edit recipe": ingredients one per line with the "Read as"
// box, steps one per line, tags, photo and the optional texts.
EditDialog {
    id: root
    property string recipeId
    property string errorField
    property string errorText
    property int photoRevision: 0
    readonly property var readRows: Recipes.readAs(ingredientsField.text)

    title: root.recipeId.length > 0 ? "Edit recipe" : "New recipe"
    description: "Type ingredients one per line, like “200 g flour” or “2 eggs”. Amounts scale with servings."
    submitText: root.recipeId.length > 0 ? "Save" : "Add recipe"
    submitEnabled: !Recipes.photoBusy
    preferredWidth: 640

    function fill(form) {
        root.recipeId = form.id || ""
        root.errorField = ""
        root.errorText = ""
        nameField.text = form.title
        servingsField.text = form.servings
        prepField.text = form.prep
        cookField.text = form.cook
        ingredientsField.text = form.ingredients
        stepsField.text = form.steps
        tagsField.tags = form.tags
        detailsField.text = form.description
        sourceField.text = form.source
    }
    function errorOf(field) { return root.errorField === field ? root.errorText : "" }

    onOpened: nameField.forceInputFocus()
    onSubmitted: {
        const result = Recipes.save({ id: root.recipeId, title: nameField.text, servings: servingsField.text, prep: prepField.text,
                                      cook: cookField.text, ingredients: ingredientsField.text, steps: stepsField.text,
                                      tags: tagsField.tags, description: detailsField.text, source: sourceField.text })
        if (result.id !== undefined) {
            root.close()
            if (result.created)
                Router.navigate("/meals/recipes/" + result.id)
            return
        }
        root.errorField = result.field || ""
        root.errorText = result.error || ""
    }
    onCancelled: Recipes.closeEditor()

    Connections {
        target: Recipes
        function onPhotoFailed(message) { root.errorField = "photo"; root.errorText = message }
        function onDraftChanged() { root.photoRevision++ }
    }

    FormField {
        id: nameField
        objectName: "recipeName"
        Layout.fillWidth: true
        label: "Name"
        maximumLength: 160
        placeholderText: "e.g. Chickpea curry"
        error: root.errorOf("title")
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FormField {
            id: servingsField
            objectName: "recipeServings"
            Layout.fillWidth: true
            label: "Servings"
            maximumLength: 3
            inputMethodHints: Qt.ImhDigitsOnly
            input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
            error: root.errorOf("servings")
        }
        FormField {
            id: prepField
            Layout.fillWidth: true
            label: "Prep (min)"
            maximumLength: 5
            placeholderText: "–"
            inputMethodHints: Qt.ImhDigitsOnly
            input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
            error: root.errorOf("prep")
        }
        FormField {
            id: cookField
            Layout.fillWidth: true
            label: "Cook (min)"
            maximumLength: 5
            placeholderText: "–"
            inputMethodHints: Qt.ImhDigitsOnly
            input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
            error: root.errorOf("cook")
        }
    }
    TextAreaField {
        id: ingredientsField
        objectName: "recipeIngredients"
        Layout.fillWidth: true
        label: "Ingredients"
        minHeight: 110
        maxHeight: 240
        placeholderText: "400 g pasta\n2 cloves garlic, crushed\n1 tbsp olive oil\nsalt"
        hint: root.readRows.length === 0 ? "One per line. Add a note after a comma: “1 onion, chopped”." : ""
        error: root.errorOf("ingredients")
    }
    Rectangle {
        objectName: "readAs"
        Layout.fillWidth: true
        visible: root.readRows.length > 0
        implicitHeight: readColumn.implicitHeight + 16
        radius: 10
        color: Theme.fill
        ColumnLayout {
            id: readColumn
            x: 10
            y: 8
            width: parent.width - 20
            spacing: 3
            Text {
                textFormat: Text.PlainText
                text: "Read as"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
            }
            Repeater {
                model: root.readRows
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.quantity
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData.name + (modelData.note.length > 0 ? " · " + modelData.note : "")
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: modelData.section
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    TextAreaField {
        id: stepsField
        objectName: "recipeSteps"
        Layout.fillWidth: true
        label: "Steps"
        minHeight: 90
        maxHeight: 220
        hint: "One step per line. Numbers are added for you."
    }
    TagInput {
        id: tagsField
        Layout.fillWidth: true
        label: "Tags"
        suggestions: Recipes.tags
        onEdited: (list) => tagsField.tags = list
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            textFormat: Text.PlainText
            text: "Photo"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Image {
            objectName: "recipePhotoPreview"
            Layout.preferredWidth: 200
            Layout.preferredHeight: visible ? 120 : 0
            visible: Recipes.draftPhoto.length > 0
            source: Recipes.draftPhoto.length > 0 ? "image://pictures/recipes/draft/" + root.photoRevision : ""
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
        RowLayout {
            spacing: 8
            ActionButton {
                compact: true
                iconName: "image"
                busy: Recipes.photoBusy
                text: Recipes.draftPhoto.length > 0 ? "Replace" : "Add a photo"
                onClicked: photoDialog.open()
            }
            ActionButton {
                compact: true
                visible: Recipes.draftPhoto.length > 0
                text: "Remove"
                onClicked: Recipes.removePhoto()
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.errorField === "photo"
            text: root.errorText
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    TextAreaField {
        id: detailsField
        Layout.fillWidth: true
        label: "Description (optional)"
        area.onTextChanged: if (detailsField.text.length > 2000) detailsField.text = detailsField.text.substring(0, 2000)
    }
    FormField {
        id: sourceField
        Layout.fillWidth: true
        label: "Source (optional)"
        maximumLength: 300
        placeholderText: "A book, a website, Grandma…"
    }

    FileDialog {
        id: photoDialog
        objectName: "recipePhotoDialog"
        parentWindow: root.parent ? root.parent.Window.window : null
        fileMode: FileDialog.OpenFile
        nameFilters: ["Images (*.jpg *.jpeg *.png *.webp *.heic *.heif *.gif *.bmp)"]
        onAccepted: Recipes.pickPhoto(photoDialog.selectedFile)
    }
}
