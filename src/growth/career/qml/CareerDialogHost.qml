import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The application dialogs, mounted once by the shell, following
// CareerDialogs: "application" (payload "id" to edit, or a preset "stage")
// and "delete" ("id").
Item {
    id: root

    function sync() {
        const kind = CareerDialogs.kind
        const payload = CareerDialogs.payload
        if (kind === "application" && !editor.visible)
            editor.load(payload.id || "", payload.stage || "")
        if (kind === "delete" && !confirm.visible) {
            confirm.applicationId = payload.id || ""
            confirm.company = Career.companyOf(confirm.applicationId)
        }
        for (const [dialog, ownKind] of [[editor, "application"], [confirm, "delete"]]) {
            if (kind === ownKind && !dialog.visible)
                dialog.open()
            else if (kind !== ownKind && dialog.visible)
                dialog.close()
        }
    }
    function closed(ownKind) {
        if (CareerDialogs.kind === ownKind)
            CareerDialogs.close()
    }
    Connections {
        target: CareerDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: root.sync()

    EditDialog {
        id: editor
        objectName: "applicationDialog"
        property string applicationId
        property bool tried: false
        property bool stored: false
        property var form: ({})
        property string expandedId
        property string cvError
        property string letterError
        readonly property var errors: editor.tried ? Career.errors(editor.form) : ({})
        readonly property var interviews: (editor.form.interviews || []).slice().sort(
            (a, b) => a.date < b.date ? -1 : (a.date > b.date ? 1 : 0))
        title: editor.applicationId.length > 0 ? (editor.form.company || "New job application") : "New job application"
        description: editor.applicationId.length > 0 && (editor.form.role || "").length > 0
            ? editor.form.role : "Track where you applied, who you spoke to and what to do next."
        submitText: editor.applicationId.length > 0 ? "Save" : "Add application"
        extraActionText: editor.applicationId.length > 0 ? "Delete" : ""
        preferredWidth: 620

        function load(id, stage) {
            editor.applicationId = id
            const form = Career.form(id, stage)
            editor.form = form
            editor.tried = false
            editor.stored = false
            editor.expandedId = ""
            editor.cvError = ""
            editor.letterError = ""
            company.text = form.company
            role.text = form.role
            location.text = form.location
            link.text = form.link
            salaryFrom.text = form.salaryFrom
            salaryTo.text = form.salaryTo
            contact.text = form.contactPerson
            source.text = form.source
            nextAction.text = form.nextAction
            notes.text = form.notes
        }
        function set(key, value) {
            const next = Object.assign({}, editor.form)
            next[key] = value
            editor.form = next
        }
        function setInterview(id, key, value) {
            const list = (editor.form.interviews || []).map(i => {
                if (i.id !== id)
                    return i
                const copy = Object.assign({}, i)
                copy[key] = value
                return copy
            })
            editor.set("interviews", list)
        }
        function attach(key, url) {
            const result = Career.attach(url)
            const message = result.error || ""
            if (key === "cvFileId")
                editor.cvError = message
            else
                editor.letterError = message
            if (result.file)
                editor.set(key, result.file.id)
        }
        onOpened: company.forceInputFocus()
        onSubmitted: {
            editor.tried = true
            if (Object.keys(Career.errors(editor.form)).length > 0)
                return
            if (Career.save(editor.applicationId, editor.form)) {
                editor.stored = true
                editor.close()
            }
        }
        onExtraActionTriggered: {
            const id = editor.applicationId
            editor.close()
            CareerDialogs.open("delete", { "id": id })
        }
        onClosed: {
            if (!editor.stored)
                Career.cancel()
            root.closed("application")
        }

        GridLayout {
            Layout.fillWidth: true
            columns: editor.width >= 520 ? 2 : 1
            columnSpacing: 10
            rowSpacing: 10
            FormField {
                id: company
                objectName: "applicationCompany"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Company"
                placeholderText: "e.g. Canal Analytics"
                maximumLength: 120
                error: editor.errors.company || ""
                onTextChanged: editor.set("company", company.text)
            }
            FormField {
                id: role
                objectName: "applicationRole"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Role"
                placeholderText: "e.g. Senior Data Analyst"
                maximumLength: 120
                onTextChanged: editor.set("role", role.text)
            }
            ChoiceField {
                objectName: "applicationStage"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Stage"
                options: Career.stages.map(s => ({ value: s.value, label: s.label }))
                value: editor.form.stage || "saved"
                onChosen: (value) => editor.set("stage", value)
            }
            FormField {
                id: location
                objectName: "applicationLocation"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Location"
                placeholderText: "e.g. Amsterdam (hybrid)"
                maximumLength: 120
                onTextChanged: editor.set("location", location.text)
            }
        }
        FormField {
            id: link
            objectName: "applicationLink"
            Layout.fillWidth: true
            label: "Link to the vacancy"
            maximumLength: 1000
            error: editor.errors.link || ""
            onTextChanged: editor.set("link", link.text)
        }
        GridLayout {
            Layout.fillWidth: true
            columns: editor.width >= 520 ? 2 : 1
            columnSpacing: 10
            rowSpacing: 10
            FormField {
                id: salaryFrom
                objectName: "salaryFrom"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "Salary from (per year)"
                placeholderText: "Optional"
                error: editor.errors.salaryFrom || ""
                onTextChanged: editor.set("salaryFrom", salaryFrom.text)
            }
            FormField {
                id: salaryTo
                objectName: "salaryTo"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "Salary to (per year)"
                placeholderText: "Optional"
                error: editor.errors.salaryTo || ""
                onTextChanged: editor.set("salaryTo", salaryTo.text)
            }
            DatePicker {
                objectName: "appliedDate"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "Date applied"
                placeholder: "Not applied yet"
                date: editor.form.appliedDate || ""
                onPicked: (date) => editor.set("appliedDate", date)
            }
            DatePicker {
                objectName: "responseDate"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "First reply from them"
                hint: "Used for your response stats."
                placeholder: "No reply yet"
                error: editor.errors.responseDate || ""
                date: editor.form.responseDate || ""
                onPicked: (date) => editor.set("responseDate", date)
            }
            FormField {
                id: contact
                objectName: "applicationContact"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "Contact person"
                placeholderText: "Name, email or phone"
                maximumLength: 200
                onTextChanged: editor.set("contactPerson", contact.text)
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 6
                FormField {
                    id: source
                    objectName: "applicationSource"
                    Layout.fillWidth: true
                    label: "Source"
                    placeholderText: "e.g. LinkedIn, referral"
                    maximumLength: 120
                    onTextChanged: editor.set("source", source.text)
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    visible: source.input.activeFocus || source.text.length === 0
                    Repeater {
                        model: Career.sourceSuggestions.filter(
                            s => source.text.length === 0 || s.toLowerCase().startsWith(source.text.toLowerCase()) && s !== source.text)
                        delegate: ActionButton {
                            required property string modelData
                            compact: true
                            text: modelData
                            onClicked: source.text = modelData
                        }
                    }
                }
            }
        }

        // Next action
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                FormField {
                    id: nextAction
                    objectName: "nextAction"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    Layout.alignment: Qt.AlignTop
                    label: "Next action"
                    placeholderText: "e.g. Send thank-you email"
                    maximumLength: 200
                    onTextChanged: editor.set("nextAction", nextAction.text)
                }
                DatePicker {
                    objectName: "nextActionDate"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    label: "Date"
                    placeholder: "Pick a date"
                    date: editor.form.nextActionDate || ""
                    onPicked: (date) => editor.set("nextActionDate", date)
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "With a date, a reminder task is added to your Inbox (tagged #career). It's removed when the application is rejected or withdrawn."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: editor.width >= 520 ? 2 : 1
            columnSpacing: 10
            rowSpacing: 10
            FileField {
                objectName: "cvField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "CV"
                file: Career.fileInfo(editor.form.cvFileId || "")
                error: editor.cvError
                onAttachRequested: (url) => editor.attach("cvFileId", url)
                onDownloadRequested: (id, target) => Career.download(id, target)
                onRemoveRequested: editor.set("cvFileId", "")
            }
            FileField {
                objectName: "coverLetterField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "Cover letter"
                file: Career.fileInfo(editor.form.coverLetterFileId || "")
                error: editor.letterError
                onAttachRequested: (url) => editor.attach("coverLetterFileId", url)
                onDownloadRequested: (id, target) => Career.download(id, target)
                onRemoveRequested: editor.set("coverLetterFileId", "")
            }
        }

        // Interviews
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Interviews (" + editor.interviews.length + ")"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                ActionButton {
                    objectName: "addInterview"
                    compact: true
                    iconName: "plus"
                    text: "Add interview"
                    onClicked: {
                        const interview = Career.newInterview(editor.interviews.length)
                        editor.set("interviews", (editor.form.interviews || []).concat([interview]))
                        editor.expandedId = interview.id
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: editor.interviews.length === 0
                text: "No interviews logged yet."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Repeater {
                model: editor.interviews
                delegate: Rectangle {
                    id: interviewRow
                    required property var modelData
                    readonly property bool expanded: editor.expandedId === modelData.id
                    Layout.fillWidth: true
                    implicitHeight: interviewColumn.implicitHeight + 16
                    radius: 10
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    ColumnLayout {
                        id: interviewColumn
                        x: 10
                        y: 8
                        width: parent.width - 20
                        spacing: 8
                        MouseArea {
                            Layout.fillWidth: true
                            implicitHeight: headline.implicitHeight
                            cursorShape: Qt.PointingHandCursor
                            Accessible.role: Accessible.Button
                            Accessible.name: (interviewRow.modelData.round || "Interview")
                            onClicked: editor.expandedId = interviewRow.expanded ? "" : interviewRow.modelData.id
                            ColumnLayout {
                                id: headline
                                width: parent.width
                                spacing: 0
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: interviewRow.modelData.round || "Interview"
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: Career.interviewLine(interviewRow.modelData)
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    elide: Text.ElideRight
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: interviewRow.expanded
                            spacing: 8
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10
                                DatePicker {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    Layout.alignment: Qt.AlignTop
                                    label: "Date"
                                    clearable: false
                                    date: interviewRow.modelData.date || ""
                                    onPicked: (date) => editor.setInterview(interviewRow.modelData.id, "date", date)
                                }
                                FormField {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    Layout.alignment: Qt.AlignTop
                                    label: "Round"
                                    maximumLength: 80
                                    text: interviewRow.modelData.round || ""
                                    onEditingFinished: editor.setInterview(interviewRow.modelData.id, "round", text)
                                }
                            }
                            FormField {
                                Layout.fillWidth: true
                                label: "Interviewers"
                                maximumLength: 300
                                text: interviewRow.modelData.interviewers || ""
                                onEditingFinished: editor.setInterview(interviewRow.modelData.id, "interviewers", text)
                            }
                            TextAreaField {
                                Layout.fillWidth: true
                                label: "Questions they asked"
                                text: interviewRow.modelData.questions || ""
                                area.onEditingFinished: editor.setInterview(interviewRow.modelData.id, "questions", area.text)
                            }
                            TextAreaField {
                                Layout.fillWidth: true
                                label: "My notes"
                                text: interviewRow.modelData.notes || ""
                                area.onEditingFinished: editor.setInterview(interviewRow.modelData.id, "notes", area.text)
                            }
                            SwitchRow {
                                Layout.fillWidth: true
                                text: "Follow-up / thank-you sent"
                                checked: !!interviewRow.modelData.followUpSent
                                onToggled: editor.setInterview(interviewRow.modelData.id, "followUpSent", checked)
                            }
                            ActionButton {
                                compact: true
                                kind: "plainDestructive"
                                iconName: "trash-2"
                                text: "Remove this interview"
                                onClicked: editor.set("interviews",
                                    (editor.form.interviews || []).filter(i => i.id !== interviewRow.modelData.id))
                            }
                        }
                    }
                }
            }
        }

        TextAreaField {
            id: notes
            objectName: "applicationNotes"
            Layout.fillWidth: true
            label: "Notes"
            error: notes.text.length > 10000 ? "Keep the notes under 10,000 characters." : ""
            onTextChanged: editor.set("notes", notes.text)
        }
    }

    ConfirmDialog {
        id: confirm
        objectName: "deleteApplicationDialog"
        property string applicationId
        property string company
        title: "Delete “" + confirm.company + "”?"
        description: "Its interviews, attached files and open reminder are deleted too."
        confirmText: "Delete"
        onConfirmed: {
            confirm.close()
            Career.remove(confirm.applicationId)
        }
        onClosed: root.closed("delete")
    }
}
