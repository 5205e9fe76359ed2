import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The vehicle dialogs, mounted once by the shell, following VehicleDialogs:
// "vehicle" ("id", or a preset "name"), "log" ("id" or a preset
// "vehicleId"), "reminder" ("id" or "vehicleId"), "bills" ("id" of the
// vehicle), "deleteVehicle", "deleteLog" and "deleteReminder" ("id").
Item {
    id: root

    function sync() {
        const kind = VehicleDialogs.kind
        const payload = VehicleDialogs.payload
        if (kind === "vehicle" && !vehicle.visible)
            vehicle.load(payload.id || "", payload.name || "")
        if (kind === "log" && !log.visible)
            log.load(payload.id || "", payload.vehicleId || "")
        if (kind === "reminder" && !reminder.visible)
            reminder.load(payload.id || "", payload.vehicleId || "")
        if (kind === "bills" && !bills.visible)
            bills.load(payload.id || "")
        const confirmations = { deleteVehicle: [confirmVehicle, Vehicles.deleteVehicleConfirmation],
                                deleteLog: [confirmLog, Vehicles.deleteLogConfirmation],
                                deleteReminder: [confirmReminder, Vehicles.deleteReminderConfirmation] }
        if (confirmations[kind] !== undefined) {
            const [dialog, texts] = confirmations[kind]
            const t = texts(payload.id || "")
            dialog.recordId = payload.id || ""
            dialog.title = t.title
            dialog.description = t.message
        }
        const dialogs = [[vehicle, "vehicle"], [log, "log"], [reminder, "reminder"], [bills, "bills"],
                         [confirmVehicle, "deleteVehicle"], [confirmLog, "deleteLog"], [confirmReminder, "deleteReminder"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (VehicleDialogs.kind === ownKind)
            VehicleDialogs.close()
    }

    Connections {
        target: VehicleDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    // --- vehicle editor ---------------------------------------------------------
    EditDialog {
        id: vehicle
        objectName: "vehicleEditor"
        property string recordId
        property string fuelType: "electric"
        property string tint: "#5E5CE6"
        property var errors: ({})
        readonly property bool battery: vehicle.fuelType === "electric" || vehicle.fuelType === "hybrid"
        readonly property bool tank: vehicle.fuelType !== "electric"
        function load(id, name) {
            const form = Vehicles.vehicleForm(id)
            vehicle.recordId = id
            vehicle.alert = ""
            vehicle.errors = ({})
            vName.text = name.length > 0 ? name : form.name
            vPlate.text = form.plate
            vMake.text = form.make
            vModel.text = form.model
            vYear.text = form.year
            vehicle.fuelType = form.fuelType
            vBattery.text = form.battery
            vTank.text = form.tank
            vehicle.tint = form.color
            vNotes.text = form.notes
        }
        title: vehicle.recordId.length > 0 ? "Edit vehicle" : "New vehicle"
        description: "Only the name is required. The battery or tank size is just for reference."
        submitText: vehicle.recordId.length > 0 ? "Save" : "Add vehicle"
        onOpened: vName.forceInputFocus()
        onSubmitted: {
            const errors = Vehicles.saveVehicle(vehicle.recordId, {
                name: vName.text, plate: vPlate.text, make: vMake.text, model: vModel.text, year: vYear.text,
                fuelType: vehicle.fuelType, battery: vBattery.text, tank: vTank.text, color: vehicle.tint,
                notes: vNotes.text })
            vehicle.errors = errors
            vehicle.alert = errors.form || ""
            if (Object.keys(errors).length === 0)
                vehicle.close()
        }
        onClosed: root.closed("vehicle")

        FormField { id: vName; objectName: "vehicleName"; Layout.fillWidth: true; label: "Name"; maximumLength: 120; placeholderText: "e.g. Tesla, Mum's Golf"; error: vehicle.errors.name || "" }
        FormField {
            id: vPlate
            Layout.fillWidth: true
            label: "Licence plate"
            maximumLength: 40
            placeholderText: "e.g. AB-123-C"
            input.font.capitalization: vPlate.text.length > 0 ? Font.AllUppercase : Font.MixedCase
            error: vehicle.errors.plate || ""
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField { id: vMake; Layout.fillWidth: true; label: "Make"; maximumLength: 120; placeholderText: "e.g. Kia"; error: vehicle.errors.make || "" }
            FormField { id: vModel; Layout.fillWidth: true; label: "Model"; maximumLength: 120; placeholderText: "e.g. EV6"; error: vehicle.errors.model || "" }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            FormField {
                id: vYear
                Layout.preferredWidth: 120
                label: "Year"
                maximumLength: 4
                placeholderText: "2022"
                inputMethodHints: Qt.ImhDigitsOnly
                error: vehicle.errors.year || ""
            }
            ChoiceField {
                Layout.fillWidth: true
                label: "Fuel type"
                options: Vehicles.fuelTypes
                value: vehicle.fuelType
                onChosen: value => vehicle.fuelType = value
            }
        }
        FormField {
            id: vBattery
            Layout.fillWidth: true
            visible: vehicle.battery
            label: "Battery size (kWh, optional)"
            placeholderText: "e.g. 75"
            maximumLength: 12
            error: vehicle.errors.battery || ""
        }
        FormField {
            id: vTank
            Layout.fillWidth: true
            visible: vehicle.tank
            label: "Tank size (litres, optional)"
            placeholderText: "e.g. 50"
            maximumLength: 12
            error: vehicle.errors.tank || ""
        }
        Text {
            textFormat: Text.PlainText
            text: "Colour"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: Vehicles.palette
                delegate: Rectangle {
                    id: swatch
                    required property string modelData
                    width: 30
                    height: 30
                    radius: 15
                    color: swatch.modelData
                    border.width: vehicle.tint === swatch.modelData ? 3 : (activeFocus ? 2 : 0)
                    border.color: Theme.text
                    activeFocusOnTab: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: "Colour " + swatch.modelData
                    Accessible.checked: vehicle.tint === swatch.modelData
                    Keys.onSpacePressed: vehicle.tint = swatch.modelData
                    TapHandler { onTapped: vehicle.tint = swatch.modelData }
                }
            }
        }
        TextAreaField { id: vNotes; Layout.fillWidth: true; label: "Notes (optional)"; placeholderText: "VIN, lease contract, tyre sizes, …"; error: vehicle.errors.notes || "" }
    }

    // --- log dialog ----------------------------------------------------------------
    EditDialog {
        id: log
        objectName: "logDialog"
        property string recordId
        property string vehicleId
        property string kind: "fuel"
        property string day
        property string place: "home"
        property var errors: ({})
        readonly property var choices: { Vehicles.revision; return Vehicles.vehicleChoices(log.ownVehicle) }
        property string ownVehicle
        readonly property var kinds: { Vehicles.revision; return Vehicles.logKindsOf(log.vehicleId) }
        readonly property var odometerHint: { Vehicles.revision; return Vehicles.odometerHint(log.vehicleId, log.day, log.recordId) }
        readonly property string unit: log.kind === "charge" ? "kWh" : "L"
        function load(id, vehicleId) {
            const form = Vehicles.logForm(id, vehicleId)
            log.recordId = id
            log.alert = ""
            log.errors = ({})
            log.ownVehicle = id.length > 0 ? form.vehicleId : ""
            log.vehicleId = form.vehicleId
            log.kind = form.kind
            log.day = form.date
            logOdometer.text = form.odometer
            logAmount.text = form.amount
            logCost.text = form.cost
            log.place = form.location === "station" ? "home" : form.location
            logNotes.text = form.notes
        }
        function pickVehicle(id) {
            log.vehicleId = id
            const kinds = Vehicles.logKindsOf(id)
            if (kinds.length > 0 && kinds.indexOf(log.kind) < 0)
                log.pickKind(kinds[0])
        }
        function pickKind(kind) {
            log.kind = kind
            log.place = kind === "charge" ? "home" : "station"
        }
        title: log.recordId.length > 0 ? "Edit entry" : log.kind === "charge" ? "Log a charge" : "Log a fill-up"
        description: "Enter what went in at this stop. Consumption is worked out from one stop to the next."
        submitText: log.recordId.length > 0 ? "Save" : "Add entry"
        submitEnabled: log.vehicleId.length > 0
        onOpened: logOdometer.forceInputFocus()
        onSubmitted: {
            const errors = Vehicles.saveLog(log.recordId, {
                vehicleId: log.vehicleId, kind: log.kind, date: log.day, odometer: logOdometer.text,
                amount: logAmount.text, cost: logCost.text, location: log.kind === "charge" ? log.place : "station",
                notes: logNotes.text })
            log.errors = errors
            log.alert = errors.form || errors.vehicleId || ""
            if (Object.keys(errors).length === 0)
                log.close()
        }
        onClosed: root.closed("log")

        ChoiceField {
            Layout.fillWidth: true
            visible: log.choices.length > 1
            label: "Vehicle"
            options: log.choices
            value: log.vehicleId
            error: log.errors.vehicleId || ""
            onChosen: value => log.pickVehicle(value)
        }
        SegmentedControl {
            visible: log.kinds.length > 1
            accessibleName: "Type"
            options: [{ value: "fuel", label: "Fuel" }, { value: "charge", label: "Charging" }]
            value: log.kind
            onPicked: value => log.pickKind(value)
        }
        DatePicker {
            Layout.fillWidth: true
            label: "Date"
            clearable: false
            date: log.day
            error: log.errors.date || ""
            onPicked: date => log.day = date
        }
        FormField {
            id: logOdometer
            objectName: "logOdometer"
            Layout.fillWidth: true
            label: "Odometer (km)"
            maximumLength: 20
            placeholderText: log.odometerHint.placeholder
            hint: log.odometerHint.hint
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            error: log.errors.odometer || ""
        }
        FormField {
            id: logAmount
            objectName: "logAmount"
            Layout.fillWidth: true
            label: log.kind === "charge" ? "Energy (kWh)" : "Fuel (litres)"
            maximumLength: 20
            placeholderText: log.kind === "charge" ? "e.g. 42,5" : "e.g. 38,2"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            error: log.errors.amount || ""
            trailing: Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                text: log.unit
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        MoneyField {
            id: logCost
            objectName: "logCost"
            Layout.fillWidth: true
            label: "Cost"
            hint: Vehicles.costHint(logAmount.text, logCost.text, log.kind)
            error: log.errors.cost || ""
        }
        Text {
            textFormat: Text.PlainText
            visible: log.kind === "charge"
            text: "Where"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
        SegmentedControl {
            visible: log.kind === "charge"
            accessibleName: "Where"
            options: [{ value: "home", label: "Home" }, { value: "public", label: "Public" }, { value: "fast", label: "Fast" }]
            value: log.place
            onPicked: value => log.place = value
        }
        FormField {
            id: logNotes
            Layout.fillWidth: true
            label: "Notes (optional)"
            maximumLength: 600
            placeholderText: "e.g. Fastned A2, holiday trip"
            error: log.errors.notes || ""
        }
    }

    // --- reminder editor --------------------------------------------------------------
    EditDialog {
        id: reminder
        objectName: "reminderEditor"
        property string recordId
        property string vehicleId
        property string ownVehicle
        property string kind: "apk"
        property string due
        property int repeat: 12
        property var errors: ({})
        readonly property var choices: { Vehicles.revision; return Vehicles.vehicleChoices(reminder.ownVehicle) }
        function load(id, vehicleId) {
            const form = Vehicles.reminderForm(id, vehicleId)
            reminder.recordId = id
            reminder.alert = ""
            reminder.errors = ({})
            reminder.ownVehicle = id.length > 0 ? form.vehicleId : ""
            reminder.vehicleId = form.vehicleId
            reminder.kind = form.kind
            remTitle.text = form.title
            reminder.due = form.dueDate
            reminder.repeat = form.repeatMonths
            remNotes.text = form.notes
        }
        title: reminder.recordId.length > 0 ? "Edit reminder" : "New reminder"
        description: "Shows on Today when it's due within 30 days. When you mark a repeating reminder done, the next one is planned from that day."
        submitText: reminder.recordId.length > 0 ? "Save" : "Add reminder"
        submitEnabled: reminder.vehicleId.length > 0
        onSubmitted: {
            const errors = Vehicles.saveReminder(reminder.recordId, {
                vehicleId: reminder.vehicleId, kind: reminder.kind, title: remTitle.text, dueDate: reminder.due,
                repeatMonths: reminder.repeat, notes: remNotes.text })
            reminder.errors = errors
            reminder.alert = errors.form || errors.vehicleId || ""
            if (Object.keys(errors).length === 0)
                reminder.close()
        }
        onClosed: root.closed("reminder")

        ChoiceField {
            Layout.fillWidth: true
            visible: reminder.choices.length > 1
            label: "Vehicle"
            options: reminder.choices
            value: reminder.vehicleId
            onChosen: value => reminder.vehicleId = value
        }
        ChoiceField {
            objectName: "reminderKind"
            Layout.fillWidth: true
            label: "What"
            options: Vehicles.reminderKinds
            value: reminder.kind
            onChosen: value => {
                reminder.kind = value
                if (reminder.recordId.length === 0)
                    reminder.repeat = Vehicles.defaultRepeat(value)
            }
        }
        FormField {
            id: remTitle
            Layout.fillWidth: true
            label: "Name (optional)"
            maximumLength: 100
            placeholderText: reminder.kind === "other" ? "e.g. Renew parking permit" : Vehicles.kindLabel(reminder.kind)
            error: reminder.errors.title || ""
        }
        DatePicker {
            Layout.fillWidth: true
            label: "Due date"
            clearable: false
            date: reminder.due
            error: reminder.errors.dueDate || ""
            onPicked: date => reminder.due = date
        }
        ChoiceField {
            Layout.fillWidth: true
            label: "Repeat"
            options: Vehicles.repeatChoices(reminder.repeat)
            value: String(reminder.repeat)
            onChosen: value => reminder.repeat = parseInt(value)
        }
        TextAreaField { id: remNotes; Layout.fillWidth: true; label: "Notes (optional)"; placeholderText: "Garage phone number, what to check, …"; error: reminder.errors.notes || "" }
    }

    // --- bills for a vehicle -----------------------------------------------------------
    EditDialog {
        id: bills
        objectName: "vehicleBills"
        property string vehicleId
        property var choices: []
        property var chosen: []
        function load(id) {
            bills.vehicleId = id
            bills.alert = ""
            bills.choices = Vehicles.billChoices(id)
            bills.chosen = bills.choices.filter(c => c.checked).map(c => c.value)
        }
        function toggle(id) {
            const list = bills.chosen.slice()
            const at = list.indexOf(id)
            if (at >= 0)
                list.splice(at, 1)
            else
                list.push(id)
            bills.chosen = list
        }
        title: "Bills for " + ((Vehicles.revision, Vehicles.vehicle(bills.vehicleId)).name || "")
        description: "Pick the bills that belong to this vehicle. They stay in Bills; this only links them."
        submitText: "Save"
        onSubmitted: {
            if (Vehicles.saveBillLinks(bills.vehicleId, bills.chosen))
                bills.close()
        }
        onClosed: root.closed("bills")
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: bills.choices.length === 0
            text: "No bills yet. Add one with Road tax or Insurance."
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Repeater {
            model: bills.choices
            delegate: RowLayout {
                id: choiceRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                TickBox {
                    checked: bills.chosen.indexOf(choiceRow.modelData.value) >= 0
                    Accessible.name: choiceRow.modelData.label
                    onClicked: bills.toggle(choiceRow.modelData.value)
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: choiceRow.modelData.label
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: choiceRow.modelData.detail
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirmVehicle
        property string recordId
        onConfirmed: {
            if (Vehicles.deleteVehicle(confirmVehicle.recordId))
                confirmVehicle.close()
        }
        onClosed: root.closed("deleteVehicle")
    }
    ConfirmDialog {
        id: confirmLog
        property string recordId
        onConfirmed: {
            if (Vehicles.deleteLog(confirmLog.recordId))
                confirmLog.close()
        }
        onClosed: root.closed("deleteLog")
    }
    ConfirmDialog {
        id: confirmReminder
        property string recordId
        onConfirmed: {
            if (Vehicles.deleteReminder(confirmReminder.recordId))
                confirmReminder.close()
        }
        onClosed: root.closed("deleteReminder")
    }
}
