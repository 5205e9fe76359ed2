import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// The education dialogs, mounted once by the shell, following
// EducationDialogs: "activity" and "course" (payload "id" to edit, or a
// preset "title"), "targets", and "delete" ("kind": activity or course, "id").
Item {
    id: root

    function sync() {
        const kind = EducationDialogs.kind
        const payload = EducationDialogs.payload
        if (kind === "activity" && !activity.visible)
            activity.load(payload.id || "", payload.title || "")
        if (kind === "targets" && !targets.visible)
            targets.load()
        if (kind === "course" && !course.visible)
            course.load(payload.id || "", payload.title || "")
        if (kind === "delete" && !confirm.visible) {
            confirm.recordKind = payload.kind || "activity"
            confirm.recordId = payload.id || ""
            confirm.name = Education.deleteName(confirm.recordKind, confirm.recordId)
        }
        for (const [dialog, ownKind] of [[activity, "activity"], [targets, "targets"], [course, "course"],
                                         [confirm, "delete"]]) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (EducationDialogs.kind === ownKind)
            EducationDialogs.close()
    }
    Connections {
        target: EducationDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    // --- activity ---------------------------------------------------------------
    EditDialog {
        id: activity
        objectName: "activityDialog"
        property string activityId
        property bool tried: false
        property bool stored: false
        property string fileError
        property var form: ({})
        readonly property var errors: activity.tried ? Education.activityErrors(activity.form) : ({})
        title: activity.activityId.length > 0 ? "Edit activity" : "Log education activity"
        description: "Counts towards your yearly and cycle targets."
        submitText: activity.activityId.length > 0 ? "Save" : "Log activity"
        extraActionText: activity.activityId.length > 0 ? "Delete" : ""
        preferredWidth: 520

        function load(id, preset) {
            activity.activityId = id
            const form = Education.activityForm(id)
            if (id.length === 0 && preset.length > 0)
                form.activity = preset
            activity.form = form
            activity.tried = false
            activity.stored = false
            activity.fileError = ""
            activityName.text = form.activity
            provider.text = form.provider
            hours.text = form.hours
            notes.text = form.notes
        }
        function set(key, value) {
            const next = Object.assign({}, activity.form)
            next[key] = value
            activity.form = next
        }
        onOpened: activityName.forceInputFocus()
        onSubmitted: {
            activity.tried = true
            if (Object.keys(Education.activityErrors(activity.form)).length > 0)
                return
            if (Education.saveActivity(activity.activityId, activity.form)) {
                activity.stored = true
                activity.close()
            }
        }
        onExtraActionTriggered: {
            const id = activity.activityId
            activity.close()
            EducationDialogs.open("delete", { "kind": "activity", "id": id })
        }
        onClosed: {
            if (!activity.stored)
                Education.cancelFiles()
            root.closed("activity")
        }

        FormField {
            id: activityName
            objectName: "activityName"
            Layout.fillWidth: true
            label: "Activity"
            placeholderText: "e.g. IFRS update webinar"
            maximumLength: 200
            error: activity.errors.activity || ""
            onTextChanged: activity.set("activity", activityName.text)
        }
        FormField {
            id: provider
            objectName: "activityProvider"
            Layout.fillWidth: true
            label: "Provider"
            maximumLength: 120
            onTextChanged: activity.set("provider", provider.text)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            DatePicker {
                objectName: "activityDate"
                Layout.fillWidth: true
                label: "Date"
                clearable: false
                date: activity.form.date || ""
                onPicked: (date) => activity.set("date", date)
            }
            FormField {
                id: hours
                objectName: "activityHours"
                Layout.preferredWidth: 140
                Layout.alignment: Qt.AlignTop
                label: "Hours"
                placeholderText: "e.g. 1,5"
                maximumLength: 12
                error: activity.errors.hours || ""
                onTextChanged: activity.set("hours", hours.text)
            }
        }
        ChoiceField {
            objectName: "activityCategory"
            Layout.fillWidth: true
            label: "Category"
            options: activity.form.categoryOptions || []
            value: activity.form.category || ""
            onChosen: (value) => activity.set("category", value)
        }
        FileField {
            objectName: "activityCertificate"
            Layout.fillWidth: true
            label: "Certificate"
            file: Education.certificateFile(activity.form.certificateFileId || "")
            error: activity.fileError
            onAttachRequested: (url) => {
                const result = Education.attachCertificate(url)
                activity.fileError = result.error || ""
                if (result.file)
                    activity.set("certificateFileId", result.file.id)
            }
            onDownloadRequested: (id, target) => Education.downloadCertificate(id, target)
            onRemoveRequested: activity.set("certificateFileId", "")
        }
        TextAreaField {
            id: notes
            objectName: "activityNotes"
            Layout.fillWidth: true
            label: "Notes"
            error: notes.text.length > 5000 ? "Keep the notes under 5,000 characters." : ""
            onTextChanged: activity.set("notes", notes.text)
        }
    }

    // --- targets ------------------------------------------------------------------
    EditDialog {
        id: targets
        objectName: "targetsDialog"
        property var form: ({})
        property bool tried: false
        readonly property string problem: targets.tried ? Education.targetsError(targets.form) : ""
        title: "PE targets"
        description: "Use the hours your professional body asks for. Leave a target at 0 to turn it off."
        alert: targets.problem
        preferredWidth: 520

        function load() {
            const form = Education.targetsForm()
            targets.form = form
            targets.tried = false
            yearly.text = form.yearly
            cycle.text = form.cycle
            cycleYears.text = form.cycleYears
            startYear.text = form.startYear
            newCategory.text = ""
        }
        function set(key, value) {
            const next = Object.assign({}, targets.form)
            next[key] = value
            targets.form = next
        }
        function addCategory() {
            targets.set("categories", Education.addCategory(targets.form.categories || [], newCategory.text))
            newCategory.text = ""
        }
        onOpened: yearly.forceInputFocus()
        onSubmitted: {
            targets.tried = true
            if (Education.targetsError(targets.form).length > 0)
                return
            if (Education.saveTargets(targets.form))
                targets.close()
        }
        onClosed: root.closed("targets")

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 10
            rowSpacing: 10
            FormField {
                id: yearly
                objectName: "yearlyTarget"
                Layout.fillWidth: true
                label: "Hours per calendar year"
                onTextChanged: targets.set("yearly", yearly.text)
            }
            FormField {
                id: cycle
                objectName: "cycleTarget"
                Layout.fillWidth: true
                label: "Hours per cycle"
                onTextChanged: targets.set("cycle", cycle.text)
            }
            FormField {
                id: cycleYears
                objectName: "cycleYears"
                Layout.fillWidth: true
                label: "Cycle length (years)"
                inputMethodHints: Qt.ImhDigitsOnly
                onTextChanged: targets.set("cycleYears", cycleYears.text)
            }
            FormField {
                id: startYear
                objectName: "cycleStartYear"
                Layout.fillWidth: true
                label: "First cycle started in"
                hint: "Cycles repeat from this year on."
                inputMethodHints: Qt.ImhDigitsOnly
                onTextChanged: targets.set("startYear", startYear.text)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                textFormat: Text.PlainText
                text: "Categories"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Repeater {
                model: targets.form.categories || []
                delegate: RowLayout {
                    required property string modelData
                    required property int index
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: modelData
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                    IconAction {
                        iconName: "x"
                        name: "Remove category " + modelData
                        onClicked: {
                            const next = (targets.form.categories || []).slice()
                            next.splice(index, 1)
                            targets.set("categories", next)
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                FormField {
                    id: newCategory
                    objectName: "newCategory"
                    Layout.fillWidth: true
                    accessibleName: "New category"
                    placeholderText: "New category"
                    maximumLength: 80
                    onAccepted: targets.addCategory()
                }
                ActionButton {
                    objectName: "addCategory"
                    compact: true
                    text: "Add"
                    onClicked: targets.addCategory()
                }
            }
        }
    }

    // --- course ---------------------------------------------------------------------
    EditDialog {
        id: course
        objectName: "courseDialog"
        property string courseId
        property bool tried: false
        property bool stored: false
        property string fileError
        property var form: ({})
        readonly property var errors: course.tried ? Education.courseErrors(course.form) : ({})
        readonly property bool completed: course.form.status === "completed"
        title: course.courseId.length > 0 ? "Edit" : "New course or certification"
        description: "With an expiry date you get a reminder task before it runs out."
        submitText: course.courseId.length > 0 ? "Save" : "Add"
        extraActionText: course.courseId.length > 0 ? "Delete" : ""
        preferredWidth: 560

        function load(id, preset) {
            course.courseId = id
            const form = Education.courseForm(id)
            if (id.length === 0 && preset.length > 0)
                form.title = preset
            course.form = form
            course.tried = false
            course.stored = false
            course.fileError = ""
            courseTitle.text = form.title
            courseProvider.text = form.provider
            remind.text = form.remindDaysBefore
            link.text = form.link
            courseNotes.text = form.notes
            progress.value = form.progress
        }
        function set(key, value) {
            const next = Object.assign({}, course.form)
            next[key] = value
            course.form = next
        }
        onOpened: courseTitle.forceInputFocus()
        onSubmitted: {
            course.tried = true
            if (Object.keys(Education.courseErrors(course.form)).length > 0)
                return
            if (Education.saveCourse(course.courseId, course.form)) {
                course.stored = true
                course.close()
            }
        }
        onExtraActionTriggered: {
            const id = course.courseId
            course.close()
            EducationDialogs.open("delete", { "kind": "course", "id": id })
        }
        onClosed: {
            if (!course.stored)
                Education.cancelFiles()
            root.closed("course")
        }

        SegmentedControl {
            objectName: "courseKind"
            accessibleName: "Type"
            options: [{ "value": "course", "label": "Course" }, { "value": "certification", "label": "Certification" }]
            value: course.form.kind || "course"
            onPicked: (value) => course.set("kind", value)
        }
        FormField {
            id: courseTitle
            objectName: "courseTitle"
            Layout.fillWidth: true
            label: "Name"
            placeholderText: "e.g. Power BI Data Analyst"
            maximumLength: 200
            error: course.errors.title || ""
            onTextChanged: course.set("title", courseTitle.text)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            FormField {
                id: courseProvider
                objectName: "courseProvider"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Provider"
                maximumLength: 120
                onTextChanged: course.set("provider", courseProvider.text)
            }
            ChoiceField {
                objectName: "courseStatus"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Status"
                options: Education.statusOptions()
                value: course.form.status || "planned"
                onChosen: (value) => course.set("status", value)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                textFormat: Text.PlainText
                text: "Progress: " + (course.completed ? 100 : Math.round(progress.value)) + "%"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            C.Slider {
                id: progress
                objectName: "courseProgress"
                Layout.fillWidth: true
                from: 0
                to: 100
                stepSize: 5
                snapMode: C.Slider.SnapAlways
                enabled: !course.completed
                Accessible.name: "Progress"
                onMoved: course.set("progress", Math.round(progress.value))
            }
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 3
            columnSpacing: 10
            DatePicker {
                objectName: "courseStarted"
                Layout.fillWidth: true
                label: "Started"
                date: course.form.startDate || ""
                onPicked: (date) => course.set("startDate", date)
            }
            DatePicker {
                objectName: "courseCompleted"
                Layout.fillWidth: true
                label: "Completed"
                date: course.form.completedDate || ""
                onPicked: (date) => course.set("completedDate", date)
            }
            DatePicker {
                objectName: "courseExpires"
                Layout.fillWidth: true
                label: "Expires"
                placeholder: "Doesn't expire"
                date: course.form.expiryDate || ""
                onPicked: (date) => course.set("expiryDate", date)
            }
        }
        FormField {
            id: remind
            objectName: "courseRemind"
            Layout.fillWidth: true
            label: "Remind me (days before)"
            inputMethodHints: Qt.ImhDigitsOnly
            error: course.errors.remindDaysBefore || ""
            onTextChanged: course.set("remindDaysBefore", remind.text)
        }
        FormField {
            id: link
            objectName: "courseLink"
            Layout.fillWidth: true
            label: "Link"
            maximumLength: 1000
            error: course.errors.link || ""
            onTextChanged: course.set("link", link.text)
        }
        FileField {
            objectName: "courseCertificate"
            Layout.fillWidth: true
            label: "Certificate"
            file: Education.certificateFile(course.form.certificateFileId || "")
            error: course.fileError
            onAttachRequested: (url) => {
                const result = Education.attachCertificate(url)
                course.fileError = result.error || ""
                if (result.file)
                    course.set("certificateFileId", result.file.id)
            }
            onDownloadRequested: (id, target) => Education.downloadCertificate(id, target)
            onRemoveRequested: course.set("certificateFileId", "")
        }
        TextAreaField {
            id: courseNotes
            objectName: "courseNotes"
            Layout.fillWidth: true
            label: "Notes"
            error: courseNotes.text.length > 5000 ? "Keep the notes under 5,000 characters." : ""
            onTextChanged: course.set("notes", courseNotes.text)
        }
    }

    ConfirmDialog {
        id: confirm
        objectName: "deleteEducationDialog"
        property string recordKind
        property string recordId
        property string name
        title: "Delete “" + confirm.name + "”?"
        description: "Attached files are deleted too. You can undo right after."
        confirmText: "Delete"
        onConfirmed: {
            confirm.close()
            Education.deleteRecord(confirm.recordKind, confirm.recordId)
        }
        onClosed: root.closed("delete")
    }
}
