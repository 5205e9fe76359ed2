import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Edit item": name, amount, unit and shop section of a shopping list item.
EditDialog {
    id: root
    property string itemId
    property bool fromPlan: false
    property string section: "Other"
    title: "Edit item"
    submitText: "Save"
    extraActionText: "Remove"

    function load(id) {
        const form = Shopping.itemForm(id)
        root.itemId = id
        root.fromPlan = form.fromPlan === true
        name.text = form.name || ""
        amount.text = form.amount || ""
        unit.text = form.unit || ""
        root.section = form.section || "Other"
    }
    onOpened: name.forceInputFocus()
    onSubmitted: {
        if (Shopping.saveItem(root.itemId, { name: name.text, amount: amount.text, unit: unit.text,
                                            section: root.section }).length === 0)
            root.close()
    }
    onExtraActionTriggered: {
        if (Shopping.removeItem(root.itemId))
            root.close()
    }

    FormField { id: name; objectName: "itemName"; Layout.fillWidth: true; label: "Item"; maximumLength: 120 }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FormField { id: amount; objectName: "itemAmount"; Layout.fillWidth: true; label: "Amount"; placeholderText: "–" }
        FormField { id: unit; Layout.fillWidth: true; label: "Unit"; maximumLength: 20; placeholderText: "g, kg, pack…" }
    }
    ChoiceField {
        Layout.fillWidth: true
        label: "Shop section"
        options: Shopping.sections.map(s => ({ value: s, label: s }))
        value: root.section
        onChosen: v => root.section = v
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.fromPlan
        text: "This item comes from your meal plan. Making the list again updates its amount, but keeps the section you choose."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
}
