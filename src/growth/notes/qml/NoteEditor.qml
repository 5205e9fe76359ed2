import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The open note: the top bar (back link on narrow windows, save status,
// edited day, view switch, pin, options), title, folder, tags, and the
// Markdown text area with its toolbar and/or the preview.
Item {
    id: root
    property bool narrow: false
    signal deleteAsked()

    // Set after the layout pass rather than bound: the view switch's
    // segments are rebuilt when it changes, which must not happen while a
    // resize is laying them out.
    property bool splitAllowed: false
    function updateSplitAllowed() {
        root.splitAllowed = (root.Window.window ? root.Window.window.width : root.width) >= 1024
    }
    onWidthChanged: Qt.callLater(root.updateSplitAllowed)
    Connections {
        target: root.Window.window
        function onWidthChanged() { Qt.callLater(root.updateSplitAllowed) }
    }
    // A remembered "split" reads as "write" where it does not fit.
    readonly property string shownMode: Notes.mode === "split" && !root.splitAllowed ? "write" : Notes.mode
    readonly property bool writing: root.shownMode === "write" || root.shownMode === "split"
    readonly property bool previewing: root.shownMode === "preview" || root.shownMode === "split"
    readonly property var tools: [
        { "action": "bold", "label": "Bold", "icon": "bold", "key": "B" },
        { "action": "italic", "label": "Italic", "icon": "italic", "key": "I" },
        { "action": "heading", "label": "Heading", "icon": "heading", "key": "" },
        { "action": "bullets", "label": "Bulleted list", "icon": "list", "key": "" },
        { "action": "checklist", "label": "Checklist", "icon": "list-checks", "key": "" },
        { "action": "quote", "label": "Quote", "icon": "quote", "key": "" },
        { "action": "code", "label": "Code", "icon": "code", "key": "" },
        { "action": "link", "label": "Link", "icon": "link", "key": "K" }
    ]

    function loadFields() {
        if (titleField.text !== Notes.title)
            titleField.text = Notes.title
        if (bodyField.text !== Notes.body)
            bodyField.text = Notes.body
    }
    function apply(action) {
        const area = bodyField.area
        const result = Notes.format(action, area.text, area.selectionStart, area.selectionEnd)
        area.text = result.text
        area.select(result.selectionStart, result.selectionEnd)
        area.forceActiveFocus()
    }
    Connections {
        target: Notes
        function onFormRebuilt() { root.loadFields() }
    }
    Component.onCompleted: {
        Qt.callLater(root.updateSplitAllowed)
        root.loadFields()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: root.narrow ? 12 : 24
            y: 12
            width: flick.width - 2 * x
            spacing: 12

            // Top bar.
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    visible: root.narrow
                    kind: "plain"
                    compact: true
                    iconName: "chevron-left"
                    text: "Notes"
                    onClicked: Router.navigate("/notes")
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "noteSaveStatus"
                    text: Notes.saveStatus
                    color: Notes.saveStatus === "Not saved" ? Theme.danger : Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "noteEdited"
                    Layout.fillWidth: true
                    text: Notes.editedText
                    elide: Text.ElideRight
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                SegmentedControl {
                    objectName: "noteModeSwitch"
                    Layout.preferredWidth: root.splitAllowed ? 250 : 170
                    accessibleName: "View"
                    options: root.splitAllowed
                             ? [{ "value": "write", "label": "Write" }, { "value": "preview", "label": "Preview" },
                                { "value": "split", "label": "Split" }]
                             : [{ "value": "write", "label": "Write" }, { "value": "preview", "label": "Preview" }]
                    value: root.shownMode
                    onPicked: (value) => Notes.mode = value
                }
                IconAction {
                    objectName: "notePinButton"
                    iconName: Notes.pinned ? "pin-off" : "pin"
                    name: Notes.pinned ? "Unpin note" : "Pin note"
                    iconColor: Notes.pinned ? Theme.accent : Theme.secondaryText
                    onClicked: Notes.togglePin()
                }
                IconAction {
                    id: menuButton
                    objectName: "noteOptions"
                    iconName: "ellipsis"
                    name: "Note options"
                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            objectName: "deleteNoteItem"
                            text: "Delete note"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: root.deleteAsked()
                        }
                    }
                }
            }

            FormField {
                id: titleField
                objectName: "noteTitle"
                Layout.fillWidth: true
                accessibleName: "Title"
                placeholderText: "Title"
                maximumLength: 201
                error: Notes.titleError
                onTextChanged: Notes.setTitle(titleField.text)
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.narrow ? 1 : 2
                columnSpacing: 12
                rowSpacing: 8
                ChoiceField {
                    objectName: "noteFolder"
                    Layout.fillWidth: !root.narrow ? false : true
                    Layout.preferredWidth: root.narrow ? -1 : 220
                    label: "Folder"
                    showLabel: false
                    options: {
                        const list = [{ "value": "", "label": "No folder" }]
                        for (const folder of Notes.folders)
                            list.push({ "value": folder.id, "label": folder.name })
                        return list
                    }
                    value: Notes.folderId
                    onChosen: (value) => Notes.setFolderId(value)
                }
                TagInput {
                    objectName: "noteTags"
                    Layout.fillWidth: true
                    label: ""
                    tags: Notes.tags
                    suggestions: Notes.allTags
                    onEdited: (tags) => Notes.setTags(tags)
                }
            }

            // Toolbar.
            Flow {
                objectName: "noteToolbar"
                visible: root.writing
                Layout.fillWidth: true
                spacing: 4
                Accessible.role: Accessible.ToolBar
                Accessible.name: "Formatting"
                Repeater {
                    model: root.tools
                    delegate: IconAction {
                        required property var modelData
                        objectName: "tool_" + modelData.action
                        iconName: modelData.icon
                        name: modelData.key.length > 0 ? modelData.label + " (⌘/Ctrl+" + modelData.key + ")"
                                                       : modelData.label
                        focusPolicy: Qt.NoFocus
                        onClicked: root.apply(modelData.action)
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.shownMode === "split" ? 2 : 1
                columnSpacing: 16

                TextAreaField {
                    id: bodyField
                    objectName: "noteBody"
                    visible: root.writing
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    placeholderText: "Start writing…\n\nMarkdown works: # heading, **bold**, - list, - [ ] checklist"
                    error: Notes.bodyError
                    minHeight: Math.max(320, flick.height - 260)
                    maxHeight: 100000
                    onTextChanged: Notes.setBody(bodyField.text)
                    Keys.onPressed: (event) => {
                        if (!(event.modifiers & Qt.ControlModifier) || (event.modifiers & (Qt.AltModifier | Qt.ShiftModifier)))
                            return
                        const action = event.key === Qt.Key_B ? "bold" : event.key === Qt.Key_I ? "italic"
                                     : event.key === Qt.Key_K ? "link" : ""
                        if (action.length > 0) {
                            event.accepted = true
                            root.apply(action)
                        }
                    }
                }
                Rectangle {
                    objectName: "notePreviewPane"
                    visible: root.previewing
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: Math.max(preview.implicitHeight + 32, root.shownMode === "split" ? bodyField.height : 120)
                    radius: 10
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.separator
                    Text {
                        id: preview
                        objectName: "notePreview"
                        x: 16
                        y: 16
                        width: parent.width - 32
                        textFormat: Notes.body.trim().length > 0 ? Text.RichText : Text.PlainText
                        // Links in the accent colour: the markup is the renderer's own, so
                        // its "<a href=" cannot come from the note's text.
                        text: Notes.body.trim().length > 0
                              ? Notes.previewHtml.replace(/<a href=/g, "<a style=\"color:" + Theme.accent + "\" href=")
                              : "Nothing to preview yet."
                        wrapMode: Text.Wrap
                        color: Notes.body.trim().length > 0 ? Theme.text : Theme.secondaryText
                        linkColor: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        onLinkActivated: (link) => Notes.openLink(link)
                        HoverHandler {
                            cursorShape: preview.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                }
            }
        }
    }
}
