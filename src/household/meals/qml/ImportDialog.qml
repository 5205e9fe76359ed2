import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Import a recipe": pasted text, a live line of what was found, then the
// recipe editor to check and save it.
EditDialog {
    id: root
    signal checkRequested(string text)
    title: "Import a recipe"
    description: "Paste the text of a recipe (from a website, an email or a note). You can check and fix everything before it's saved."
    submitText: "Check and save"
    submitEnabled: pasteArea.text.trim().length > 0
    preferredWidth: 600

    function reset() { pasteArea.text = "" }
    onOpened: pasteArea.area.forceActiveFocus()
    onSubmitted: {
        const pasted = pasteArea.text
        root.close()
        root.checkRequested(pasted)
    }

    TextAreaField {
        id: pasteArea
        objectName: "importText"
        Layout.fillWidth: true
        label: "Recipe text"
        minHeight: 200
        maxHeight: 320
        placeholderText: "Lemon cake\nServes 8\n\nIngredients\n200 g flour\n3 eggs\n1 lemon\n\nMethod\n1. Mix everything.\n2. Bake for 40 minutes."
        area.onTextChanged: if (pasteArea.text.length > 50000) pasteArea.text = pasteArea.text.substring(0, 50000)
    }
    Text {
        id: summary
        objectName: "importSummary"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: summary.text.length > 0
        text: Recipes.importSummary(pasteArea.text)
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
}
