import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The meters' dialogs, mounted once by the shell, following MeterDialogs:
// "meter" (an optional "id"), "reading" ("id", or a preset "meterId") and
// "deleteMeter" ("id").
Item {
    id: root

    function sync() {
        const kind = MeterDialogs.kind
        const payload = MeterDialogs.payload
        if (kind === "meter" && !meter.visible)
            meter.load(payload.id || "")
        if (kind === "reading" && !reading.visible)
            reading.load(payload.id || "", payload.meterId || "")
        if (kind === "deleteMeter") {
            const t = Meters.deleteMeterConfirmation(payload.id || "")
            confirmMeter.recordId = payload.id || ""
            confirmMeter.title = t.title
            confirmMeter.description = t.message
        }
        const dialogs = [[meter, "meter"], [reading, "reading"], [confirmMeter, "deleteMeter"]]
        for (const [dialog, ownKind] of dialogs) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (MeterDialogs.kind === ownKind)
            MeterDialogs.close()
    }

    Connections {
        target: MeterDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: meter
        property string recordId
        property string kind: "electricity"
        function load(id) {
            const form = Meters.meterForm(id)
            meter.recordId = id
            meter.alert = ""
            meter.kind = form.kind
            meterUnit.text = form.unit
            meterName.text = form.name
            meterNotes.text = form.notes
        }
        title: meter.recordId.length > 0 ? "Edit meter" : "New meter"
        description: "Enter the meter's total each time you read it. Monthly use is worked out for you."
        submitText: meter.recordId.length > 0 ? "Save" : "Add meter"
        onOpened: meterName.forceInputFocus()
        onSubmitted: {
            meter.alert = Meters.saveMeter(meter.recordId, {
                kind: meter.kind, unit: meterUnit.text, name: meterName.text, notes: meterNotes.text })
            if (meter.alert.length === 0)
                meter.close()
        }
        onClosed: root.closed("meter")

        ChoiceField {
            Layout.fillWidth: true
            label: "Type"
            options: Meters.kinds
            value: meter.kind
            onChosen: value => {
                meter.kind = value
                // Other keeps whatever unit was typed.
                if (value !== "other")
                    meterUnit.text = Meters.defaultUnit(value)
                if (meterName.text.trim().length === 0)
                    meterName.text = Meters.kindLabel(value)
            }
        }
        FormField { id: meterUnit; Layout.fillWidth: true; label: "Unit"; maximumLength: 12 }
        FormField { id: meterName; Layout.fillWidth: true; label: "Name"; maximumLength: 60; placeholderText: "e.g. Electricity (normal tariff)" }
        TextAreaField { id: meterNotes; Layout.fillWidth: true; label: "Notes (optional)" }
    }

    EditDialog {
        id: reading
        property string recordId
        property string meterId
        property string day
        readonly property var choices: Meters.meterChoices(reading.meterId)
        readonly property string unit: Meters.unitOf(reading.meterId)
        function load(id, presetMeterId) {
            const form = Meters.readingForm(id, presetMeterId)
            reading.recordId = id
            reading.alert = ""
            reading.meterId = form.meterId
            reading.day = form.date
            readingValue.text = form.value
            readingNote.text = form.note
        }
        title: reading.recordId.length > 0 ? "Edit reading" : "New meter reading"
        description: "The total on the meter's display."
        submitText: reading.recordId.length > 0 ? "Save" : "Add reading"
        onOpened: readingValue.forceInputFocus()
        onSubmitted: {
            reading.alert = Meters.saveReading(reading.recordId, reading.meterId, reading.day, readingValue.text,
                                               readingNote.text)
            if (reading.alert.length === 0)
                reading.close()
        }
        onClosed: root.closed("reading")

        ChoiceField {
            Layout.fillWidth: true
            visible: Meters.meterCount > 1
            label: "Meter"
            options: reading.choices
            value: reading.meterId
            onChosen: value => reading.meterId = value
        }
        DatePicker {
            Layout.fillWidth: true
            label: "Date"
            clearable: false
            date: reading.day
            onPicked: date => reading.day = date
        }
        FormField {
            id: readingValue
            Layout.fillWidth: true
            label: reading.unit.length > 0 ? "Reading (" + reading.unit + ")" : "Reading"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            placeholderText: "e.g. 12345,6"
        }
        FormField { id: readingNote; Layout.fillWidth: true; label: "Note (optional)"; maximumLength: 300 }
    }

    ConfirmDialog {
        id: confirmMeter
        property string recordId
        onConfirmed: if (Meters.deleteMeter(confirmMeter.recordId)) confirmMeter.close()
        onClosed: root.closed("deleteMeter")
    }
}
