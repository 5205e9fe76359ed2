import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The home module's dialogs, mounted once by the shell, following
// HomeDialogs: "job" ("id", or a preset "applianceId" or "title"), "done",
// "deleteJob", "appliance", "deleteAppliance", "contract" and
// "deleteContract" (each with an "id").
Item {
    id: root

    function sync() {
        const kind = HomeDialogs.kind
        const payload = HomeDialogs.payload
        if (kind === "job" && !job.visible)
            job.load(payload.id || "", payload.applianceId || "", payload.title || "")
        if (kind === "done" && !done.visible)
            done.load(payload.id || "")
        if (kind === "appliance" && !appliance.visible)
            appliance.load(payload.id || "")
        if (kind === "contract" && !contract.visible)
            contract.load(payload.id || "")
        const confirmations = { deleteJob: [confirmJob, Home.deleteJobConfirmation],
                                deleteAppliance: [confirmAppliance, Home.deleteApplianceConfirmation],
                                deleteContract: [confirmContract, Home.deleteContractConfirmation] }
        if (confirmations[kind] !== undefined) {
            const [dialog, texts] = confirmations[kind]
            const t = texts(payload.id || "")
            dialog.recordId = payload.id || ""
            dialog.title = t.title
            dialog.description = t.message
        }
        const dialogs = [[job, "job"], [done, "done"], [appliance, "appliance"], [contract, "contract"],
                         [confirmJob, "deleteJob"], [confirmAppliance, "deleteAppliance"], [confirmContract, "deleteContract"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (HomeDialogs.kind === ownKind)
            HomeDialogs.close()
    }

    Connections {
        target: HomeDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: job
        property string recordId
        property string nextDue
        property string unit: "month"
        property string applianceId
        function load(id, applianceId, title) {
            const form = Home.jobForm(id, applianceId)
            job.recordId = id
            job.alert = ""
            jobTitle.text = title.length > 0 ? title : form.title
            jobArea.text = form.area
            jobEvery.text = form.every
            job.unit = form.unit
            job.nextDue = form.nextDue
            job.applianceId = form.applianceId
            jobSupplier.text = form.supplierName
            jobPhone.text = form.supplierPhone
            jobEmail.text = form.supplierEmail
            jobNotes.text = form.notes
        }
        title: job.recordId.length > 0 ? "Edit maintenance job" : "New maintenance job"
        description: "Recurring jobs like the boiler service or new filters. When you mark one done, the next date is planned from that day."
        submitText: job.recordId.length > 0 ? "Save" : "Add job"
        onOpened: jobTitle.forceInputFocus()
        onSubmitted: {
            job.alert = Home.saveJob(job.recordId, {
                title: jobTitle.text, area: jobArea.text, every: jobEvery.text, unit: job.unit,
                nextDue: job.nextDue, applianceId: job.applianceId, supplierName: jobSupplier.text,
                supplierPhone: jobPhone.text, supplierEmail: jobEmail.text, notes: jobNotes.text })
            if (job.alert.length === 0)
                job.close()
        }
        onClosed: root.closed("job")

        FormField { id: jobTitle; Layout.fillWidth: true; label: "What"; maximumLength: 100; placeholderText: "e.g. Boiler service" }
        FormField { id: jobArea; Layout.fillWidth: true; label: "Where (optional)"; maximumLength: 60; placeholderText: "e.g. Attic" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField {
                id: jobEvery
                Layout.fillWidth: true
                label: "Repeat every"
                inputMethodHints: Qt.ImhDigitsOnly
                input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
                hint: Home.repeatText(jobEvery.text, job.unit)
            }
            ChoiceField {
                Layout.fillWidth: true
                label: "Unit"
                options: [{ value: "week", label: "weeks" }, { value: "month", label: "months" }, { value: "year", label: "years" }]
                value: job.unit
                onChosen: value => job.unit = value
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Use 0 for a one-off job."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        DatePicker {
            Layout.fillWidth: true
            label: "Next date"
            clearable: false
            date: job.nextDue
            onPicked: date => job.nextDue = date
        }
        ChoiceField {
            Layout.fillWidth: true
            visible: Home.applianceRows.length > 0
            label: "Appliance (optional)"
            options: Home.applianceChoices
            value: job.applianceId
            onChosen: value => job.applianceId = value
        }
        FormField { id: jobSupplier; Layout.fillWidth: true; label: "Supplier (optional)"; maximumLength: 100; placeholderText: "e.g. Installer Jansen" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField { id: jobPhone; Layout.fillWidth: true; label: "Phone"; maximumLength: 40 }
            FormField { id: jobEmail; Layout.fillWidth: true; label: "Email"; maximumLength: 120 }
        }
        TextAreaField { id: jobNotes; Layout.fillWidth: true; label: "Notes (optional)" }
    }

    EditDialog {
        id: done
        property string recordId
        property string day
        function load(id) {
            done.recordId = id
            done.alert = ""
            done.day = Formats.today
            doneCost.text = ""
            doneNote.text = ""
        }
        title: (Home.jobRow(done.recordId).title || "") + " done"
        description: "Logged in the job's history with what it cost."
        submitText: "Mark done"
        onSubmitted: {
            done.alert = Home.markDone(done.recordId, done.day, doneCost.text, doneNote.text)
            if (done.alert.length === 0)
                done.close()
        }
        onClosed: root.closed("done")
        DatePicker {
            Layout.fillWidth: true
            label: "Done on"
            clearable: false
            date: done.day
            onPicked: date => done.day = date
        }
        MoneyField { id: doneCost; Layout.fillWidth: true; label: "Cost (optional)"; placeholderText: "0,00" }
        FormField { id: doneNote; Layout.fillWidth: true; label: "Note (optional)"; maximumLength: 500; placeholderText: "e.g. Replaced the pressure valve" }
    }

    EditDialog {
        id: appliance
        property string recordId
        property string purchaseDate
        property string warrantyEnd
        function load(id) {
            const form = Home.applianceForm(id)
            appliance.recordId = id
            appliance.alert = ""
            appName.text = form.name
            appRoom.text = form.room
            appBrand.text = form.brand
            appModel.text = form.model
            appSerial.text = form.serial
            appliance.purchaseDate = form.purchaseDate
            appPrice.text = form.price
            appliance.warrantyEnd = form.warrantyEnd
            appNotes.text = form.notes
        }
        title: appliance.recordId.length > 0 ? "Edit appliance" : "New appliance"
        description: "Add manuals and receipts after saving. A warranty can be stored in the Vault with one tap."
        submitText: appliance.recordId.length > 0 ? "Save" : "Add appliance"
        onOpened: appName.forceInputFocus()
        onSubmitted: {
            appliance.alert = Home.saveAppliance(appliance.recordId, {
                name: appName.text, room: appRoom.text, brand: appBrand.text, model: appModel.text,
                serial: appSerial.text, purchaseDate: appliance.purchaseDate, price: appPrice.text,
                warrantyEnd: appliance.warrantyEnd, notes: appNotes.text })
            if (appliance.alert.length === 0)
                appliance.close()
        }
        onClosed: root.closed("appliance")
        FormField { id: appName; Layout.fillWidth: true; label: "Name"; maximumLength: 100; placeholderText: "e.g. Washing machine" }
        FormField { id: appRoom; Layout.fillWidth: true; label: "Room (optional)"; maximumLength: 60 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField { id: appBrand; Layout.fillWidth: true; label: "Brand"; maximumLength: 60 }
            FormField { id: appModel; Layout.fillWidth: true; label: "Model"; maximumLength: 80 }
        }
        FormField { id: appSerial; Layout.fillWidth: true; label: "Serial no."; maximumLength: 80 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DatePicker {
                Layout.fillWidth: true
                label: "Bought on"
                date: appliance.purchaseDate
                onPicked: date => appliance.purchaseDate = date
            }
            MoneyField { id: appPrice; Layout.fillWidth: true; label: "Price"; placeholderText: "0,00" }
        }
        DatePicker {
            Layout.fillWidth: true
            label: "Warranty ends"
            date: appliance.warrantyEnd
            onPicked: date => appliance.warrantyEnd = date
        }
        TextAreaField { id: appNotes; Layout.fillWidth: true; label: "Notes (optional)" }
    }

    EditDialog {
        id: contract
        property string recordId
        property string kind: "energy"
        property string startDate
        property string endDate
        function load(id) {
            const form = Home.contractForm(id)
            contract.recordId = id
            contract.alert = ""
            conProvider.text = form.provider
            contract.kind = form.kind
            conWhat.text = form.description
            conCost.text = form.monthly
            contract.startDate = form.startDate
            contract.endDate = form.endDate
            conNotice.text = form.noticeDays
            conRemind.text = form.remindDays
            conContact.text = form.contact
            conNotes.text = form.notes
        }
        title: contract.recordId.length > 0 ? "Edit contract" : "New contract"
        description: "Energy, internet, insurance and other services. You're reminded before the last day to give notice."
        submitText: contract.recordId.length > 0 ? "Save" : "Add contract"
        onOpened: conProvider.forceInputFocus()
        onSubmitted: {
            contract.alert = Home.saveContract(contract.recordId, {
                provider: conProvider.text, kind: contract.kind, description: conWhat.text, monthly: conCost.text,
                startDate: contract.startDate, endDate: contract.endDate, noticeDays: conNotice.text,
                remindDays: conRemind.text, contact: conContact.text, notes: conNotes.text })
            if (contract.alert.length === 0)
                contract.close()
        }
        onClosed: root.closed("contract")
        FormField { id: conProvider; Layout.fillWidth: true; label: "Provider"; maximumLength: 80; placeholderText: "e.g. Vattenfall" }
        ChoiceField {
            Layout.fillWidth: true
            label: "Type"
            options: Home.contractKinds
            value: contract.kind
            onChosen: value => contract.kind = value
        }
        FormField { id: conWhat; Layout.fillWidth: true; label: "What (optional)"; maximumLength: 120; placeholderText: "e.g. Fibre 500 Mbit" }
        MoneyField { id: conCost; Layout.fillWidth: true; label: "Cost per month"; placeholderText: "0,00" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            DatePicker {
                Layout.fillWidth: true
                label: "Started"
                date: contract.startDate
                onPicked: date => contract.startDate = date
            }
            DatePicker {
                Layout.fillWidth: true
                label: "Ends"
                placeholder: "Runs on"
                hint: "Leave empty if it runs on."
                date: contract.endDate
                onPicked: date => contract.endDate = date
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField {
                id: conNotice
                Layout.fillWidth: true
                label: "Notice period (days)"
                inputMethodHints: Qt.ImhDigitsOnly
                input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
            }
            FormField {
                id: conRemind
                Layout.fillWidth: true
                label: "Remind days before"
                inputMethodHints: Qt.ImhDigitsOnly
                input.validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
            }
        }
        FormField { id: conContact; Layout.fillWidth: true; label: "Contact (optional)"; maximumLength: 200; placeholderText: "Customer number, phone or website" }
        TextAreaField { id: conNotes; Layout.fillWidth: true; label: "Notes (optional)" }
    }

    ConfirmDialog {
        id: confirmJob
        property string recordId
        onConfirmed: if (Home.deleteJob(confirmJob.recordId)) confirmJob.close()
        onClosed: root.closed("deleteJob")
    }
    ConfirmDialog {
        id: confirmAppliance
        property string recordId
        onConfirmed: {
            const id = confirmAppliance.recordId
            if (Home.deleteAppliance(id)) {
                confirmAppliance.close()
                if (Router.path === "/home/appliances/" + id)
                    Router.navigate("/home/appliances")
            }
        }
        onClosed: root.closed("deleteAppliance")
    }
    ConfirmDialog {
        id: confirmContract
        property string recordId
        onConfirmed: if (Home.deleteContract(confirmContract.recordId)) confirmContract.close()
        onClosed: root.closed("deleteContract")
    }
}
