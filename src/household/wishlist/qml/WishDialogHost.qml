import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The wishlist's dialogs, mounted once by the shell, following WishDialogs:
// "wish" ("id" or a preset "name"), "bought" and "deleteWish" ("id").
Item {
    id: root

    function sync() {
        const kind = WishDialogs.kind
        const payload = WishDialogs.payload
        if (kind === "wish" && !wish.visible)
            wish.load(payload.id || "", payload.name || "")
        if (kind === "bought" && !bought.visible)
            bought.load(payload.id || "")
        if (kind === "deleteWish") {
            const t = Wishlist.deleteConfirmation(payload.id || "")
            confirmDelete.recordId = payload.id || ""
            confirmDelete.title = t.title
            confirmDelete.description = t.message
        }
        const dialogs = [[wish, "wish"], [bought, "bought"], [confirmDelete, "deleteWish"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (WishDialogs.kind === ownKind)
            WishDialogs.close()
    }

    Connections {
        target: WishDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: wish
        objectName: "wishEditor"
        property string recordId
        property string priority: "medium"
        property bool saving: false
        function load(id, name) {
            const form = Wishlist.wishForm(id)
            wish.recordId = id
            wish.alert = ""
            wishName.text = name.length > 0 ? name : form.name
            wishPrice.text = form.price
            wish.priority = form.priority
            wishCategory.text = form.category
            wishLink.text = form.link
            wish.saving = form.saving
            wishSaved.text = form.saved
            wishNotes.text = form.notes
        }
        title: wish.recordId.length > 0 ? "Edit wish" : "New wish"
        submitText: wish.recordId.length > 0 ? "Save" : "Add to wishlist"
        onOpened: wishName.forceInputFocus()
        onSubmitted: {
            wish.alert = Wishlist.saveWish(wish.recordId, {
                name: wishName.text, price: wishPrice.text, priority: wish.priority, category: wishCategory.text,
                link: wishLink.text, saving: wish.saving, saved: wishSaved.text, notes: wishNotes.text })
            if (wish.alert.length === 0)
                wish.close()
        }
        onClosed: root.closed("wish")

        FormField { id: wishName; Layout.fillWidth: true; label: "Name"; maximumLength: 120; placeholderText: "e.g. Road bike" }
        MoneyField { id: wishPrice; Layout.fillWidth: true; label: "Price"; placeholderText: "0,00" }
        ChoiceField {
            Layout.fillWidth: true
            label: "Priority"
            options: Wishlist.priorities
            value: wish.priority
            onChosen: value => wish.priority = value
        }
        FormField { id: wishCategory; Layout.fillWidth: true; label: "Category (optional)"; maximumLength: 60; placeholderText: "e.g. Tech, Home, Sport" }
        FormField { id: wishLink; Layout.fillWidth: true; label: "Link (optional)"; maximumLength: 1000; placeholderText: "https://…" }
        SwitchRow {
            Layout.fillWidth: true
            text: "Saving for this"
            checked: wish.saving
            onToggled: wish.saving = checked
        }
        MoneyField { id: wishSaved; Layout.fillWidth: true; visible: wish.saving; label: "Saved so far"; placeholderText: "0,00" }
        TextAreaField { id: wishNotes; Layout.fillWidth: true; label: "Notes (optional)"; area.onTextChanged: if (wishNotes.text.length > 4000) wishNotes.text = wishNotes.text.slice(0, 4000) }
    }

    EditDialog {
        id: bought
        objectName: "boughtDialog"
        property string recordId
        property string name
        property string day
        property bool warranty: true
        function load(id) {
            const form = Wishlist.boughtForm(id)
            bought.recordId = id
            bought.alert = ""
            bought.name = form.name
            bought.day = form.date
            boughtPaid.text = form.paid
            boughtStore.text = form.store
            bought.warranty = true
        }
        title: "Bought " + bought.name
        description: "Logs the purchase and moves it to Bought."
        submitText: "Mark as bought"
        onSubmitted: {
            const warranty = bought.warranty
            const id = bought.recordId
            bought.alert = Wishlist.markBought(id, bought.day, boughtPaid.text, boughtStore.text, false)
            if (bought.alert.length === 0) {
                bought.close()
                // The vault editor opens once this dialog has gone.
                if (warranty)
                    Wishlist.addWarrantyToVault(id)
            }
        }
        onClosed: root.closed("bought")
        DatePicker {
            Layout.fillWidth: true
            label: "Date"
            clearable: false
            date: bought.day
            onPicked: date => bought.day = date
        }
        MoneyField { id: boughtPaid; Layout.fillWidth: true; label: "Paid" }
        FormField { id: boughtStore; Layout.fillWidth: true; label: "Store (optional)"; maximumLength: 120 }
        SwitchRow {
            Layout.fillWidth: true
            text: "Add a warranty to the Vault next"
            checked: bought.warranty
            onToggled: bought.warranty = checked
        }
    }

    ConfirmDialog {
        id: confirmDelete
        property string recordId
        onConfirmed: {
            if (Wishlist.deleteWish(confirmDelete.recordId))
                confirmDelete.close()
        }
        onClosed: root.closed("deleteWish")
    }
}
