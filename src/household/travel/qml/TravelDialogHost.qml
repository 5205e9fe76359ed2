import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The travel dialogs, mounted once by the shell, following TravelDialogs:
// "trip" ("id" or a preset "name"), "booking" ("id" or "tripId"),
// "template" ("id"), "deleteTrip", "deleteBooking" and "deleteTemplate"
// ("id").
Item {
    id: root

    function sync() {
        const kind = TravelDialogs.kind
        const payload = TravelDialogs.payload
        if (kind === "trip" && !trip.visible)
            trip.load(payload.id || "", payload.name || "")
        if (kind === "booking" && !booking.visible)
            booking.load(payload.id || "", payload.tripId || "")
        if (kind === "template" && !packingTemplate.visible)
            packingTemplate.load(payload.id || "")
        const confirmations = { deleteTrip: [confirmTrip, Travel.deleteTripConfirmation],
                                deleteBooking: [confirmBooking, Travel.deleteBookingConfirmation],
                                deleteTemplate: [confirmTemplate, Travel.deleteTemplateConfirmation] }
        if (confirmations[kind] !== undefined) {
            const [dialog, texts] = confirmations[kind]
            const t = texts(payload.id || "")
            dialog.recordId = payload.id || ""
            dialog.title = t.title
            dialog.description = t.message
        }
        const dialogs = [[trip, "trip"], [booking, "booking"], [packingTemplate, "template"],
                         [confirmTrip, "deleteTrip"], [confirmBooking, "deleteBooking"], [confirmTemplate, "deleteTemplate"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (TravelDialogs.kind === ownKind)
            TravelDialogs.close()
    }

    Connections {
        target: TravelDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: trip
        objectName: "tripEditor"
        property string recordId
        property string startDate
        property string endDate
        property string status: "planning"
        property string categoryId
        function load(id, name) {
            const form = Travel.tripForm(id)
            trip.recordId = id
            trip.alert = ""
            tripName.text = name.length > 0 ? name : form.name
            tripDestination.text = form.destination
            trip.startDate = form.startDate
            trip.endDate = form.endDate
            trip.status = form.status
            tripBudget.text = form.budget
            trip.categoryId = form.categoryId
            tripNotes.text = form.notes
        }
        title: trip.recordId.length > 0 ? "Edit trip" : "New trip"
        description: trip.recordId.length > 0 ? "" : "A pre-trip checklist is added for you. Pick a packing template on the trip page."
        submitText: trip.recordId.length > 0 ? "Save" : "Create trip"
        onOpened: tripName.forceInputFocus()
        onSubmitted: {
            trip.alert = Travel.saveTrip(trip.recordId, {
                name: tripName.text, destination: tripDestination.text, startDate: trip.startDate, endDate: trip.endDate,
                status: trip.status, budget: tripBudget.text, categoryId: trip.categoryId, notes: tripNotes.text })
            if (trip.alert.length === 0)
                trip.close()
        }
        onClosed: root.closed("trip")

        FormField { id: tripName; Layout.fillWidth: true; label: "Name"; maximumLength: 100; placeholderText: "e.g. Lisbon" }
        FormField { id: tripDestination; Layout.fillWidth: true; label: "Destination (optional)"; maximumLength: 120; placeholderText: "City, country" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DatePicker {
                Layout.fillWidth: true
                label: "From"
                clearable: false
                date: trip.startDate
                onPicked: date => {
                    trip.startDate = date
                    if (trip.endDate < date)
                        trip.endDate = date
                }
            }
            DatePicker {
                Layout.fillWidth: true
                label: "Until"
                clearable: false
                date: trip.endDate
                onPicked: date => trip.endDate = date
            }
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "Status"
            options: Travel.statuses
            value: trip.status
            onChosen: value => trip.status = value
        }
        MoneyField { id: tripBudget; Layout.fillWidth: true; label: "Budget (optional)"; placeholderText: "0,00" }
        ChoiceField {
            Layout.fillWidth: true
            label: "Finance category"
            options: Travel.categoryChoices
            value: trip.categoryId
            onChosen: value => trip.categoryId = value
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Spending = your bookings plus payments in that Finance category during the trip."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        TextAreaField { id: tripNotes; Layout.fillWidth: true; label: "Notes (optional)" }
    }

    EditDialog {
        id: booking
        objectName: "bookingEditor"
        property string recordId
        property string tripId
        property string kind: "flight"
        property string day
        property string endDay
        property var fileIds: []
        function load(id, tripId) {
            const form = Travel.bookingForm(id, tripId)
            booking.recordId = id
            booking.alert = ""
            booking.tripId = form.tripId
            booking.kind = form.kind
            bookingTitle.text = form.title
            booking.day = form.date
            bookingTime.text = form.time
            booking.endDay = form.endDate
            bookingEndTime.text = form.endTime
            bookingWhere.text = form.location
            bookingCost.text = form.cost
            bookingConfirmation.text = form.confirmation
            bookingNotes.text = form.notes
            booking.fileIds = form.fileIds
        }
        function refreshFiles() {
            booking.fileIds = Travel.bookingForm(booking.recordId, booking.tripId).fileIds
        }
        title: booking.recordId.length > 0 ? "Edit booking" : "New booking"
        description: "Shown on the day-by-day itinerary and in the calendar export."
        submitText: booking.recordId.length > 0 ? "Save" : "Add booking"
        onOpened: bookingTitle.forceInputFocus()
        onSubmitted: {
            booking.alert = Travel.saveBooking(booking.recordId, {
                tripId: booking.tripId, kind: booking.kind, title: bookingTitle.text, date: booking.day,
                time: bookingTime.text, endDate: booking.endDay, endTime: bookingEndTime.text, location: bookingWhere.text,
                cost: bookingCost.text, confirmation: bookingConfirmation.text, notes: bookingNotes.text })
            if (booking.alert.length === 0)
                booking.close()
        }
        onClosed: root.closed("booking")

        ChoiceField {
            Layout.fillWidth: true
            label: "Type"
            options: Travel.bookingKinds
            value: booking.kind
            onChosen: value => booking.kind = value
        }
        FormField {
            id: bookingTitle
            Layout.fillWidth: true
            label: "Name"
            maximumLength: 120
            placeholderText: booking.kind === "hotel" ? "e.g. Casa do Bairro" : booking.kind === "flight" ? "e.g. KL1691 Amsterdam → Lisbon" : ""
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DatePicker {
                Layout.fillWidth: true
                label: "Date"
                clearable: false
                date: booking.day
                onPicked: date => booking.day = date
            }
            FormField { id: bookingTime; Layout.preferredWidth: 110; label: "Time"; maximumLength: 8; placeholderText: "07:15" }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DatePicker {
                Layout.fillWidth: true
                label: booking.kind === "hotel" ? "Check-out" : booking.kind === "car" ? "Return" : "Ends / arrives"
                placeholder: "Same day"
                date: booking.endDay
                onPicked: date => booking.endDay = date
            }
            FormField { id: bookingEndTime; Layout.preferredWidth: 110; label: "Time"; accessibleName: "End time"; maximumLength: 8; placeholderText: "09:05" }
        }
        FormField { id: bookingWhere; Layout.fillWidth: true; label: "Where"; maximumLength: 200; placeholderText: "Address, terminal or meeting point" }
        MoneyField { id: bookingCost; Layout.fillWidth: true; label: "Cost" }
        FormField { id: bookingConfirmation; Layout.fillWidth: true; label: "Confirmation number"; maximumLength: 80 }
        TextAreaField { id: bookingNotes; Layout.fillWidth: true; label: "Notes (optional)" }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: booking.recordId.length === 0
            text: "You can attach tickets and vouchers after adding it."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Text {
            textFormat: Text.PlainText
            visible: booking.recordId.length > 0
            text: "Tickets and vouchers"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
        FilesPanel {
            Layout.fillWidth: true
            visible: booking.recordId.length > 0
            files: { Vault.filesRevision; return Vault.files(booking.fileIds) }
            addLabel: "Attach ticket or PDF"
            emptyText: "No files yet."
            busy: attaching.running
            onAttachRequested: urls => {
                attaching.urls = urls
                attaching.start()
            }
            onOpenRequested: fileId => Vault.openFile(fileId)
            onDownloadRequested: (fileId, target) => Vault.downloadFile(fileId, target)
            onRemoveRequested: fileId => {
                Travel.removeFile(booking.recordId, fileId)
                booking.refreshFiles()
            }
        }
        Timer {
            id: attaching
            property var urls: []
            interval: 16
            onTriggered: {
                Travel.attachFiles(booking.recordId, attaching.urls)
                booking.refreshFiles()
            }
        }
    }

    EditDialog {
        id: packingTemplate
        objectName: "templateEditor"
        property string recordId
        function load(id) {
            const form = Travel.templateForm(id)
            packingTemplate.recordId = id
            packingTemplate.alert = ""
            templateName.text = form.name
            templateItems.text = form.text
        }
        title: packingTemplate.recordId.length > 0 ? "Edit packing template" : "New packing template"
        description: "One item per line. A line ending with a colon starts a section, like “Clothes:”."
        submitText: packingTemplate.recordId.length > 0 ? "Save" : "Create template"
        onOpened: templateName.forceInputFocus()
        onSubmitted: {
            packingTemplate.alert = Travel.saveTemplate(packingTemplate.recordId, templateName.text, templateItems.text)
            if (packingTemplate.alert.length === 0)
                packingTemplate.close()
        }
        onClosed: root.closed("template")
        FormField { id: templateName; Layout.fillWidth: true; label: "Name"; maximumLength: 60; placeholderText: "e.g. City weekend" }
        TextAreaField {
            id: templateItems
            Layout.fillWidth: true
            label: "Items"
            minHeight: 160
            placeholderText: "Essentials:\nPassport\nCharger\n\nClothes:\nSocks\nT-shirts"
        }
    }

    ConfirmDialog {
        id: confirmTrip
        property string recordId
        onConfirmed: {
            if (Travel.deleteTrip(confirmTrip.recordId))
                confirmTrip.close()
        }
        onClosed: root.closed("deleteTrip")
    }
    ConfirmDialog {
        id: confirmBooking
        property string recordId
        onConfirmed: {
            if (Travel.deleteBooking(confirmBooking.recordId))
                confirmBooking.close()
        }
        onClosed: root.closed("deleteBooking")
    }
    ConfirmDialog {
        id: confirmTemplate
        property string recordId
        onConfirmed: {
            if (Travel.deleteTemplate(confirmTemplate.recordId))
                confirmTemplate.close()
        }
        onClosed: root.closed("deleteTemplate")
    }
}
