import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The notes page ("/notes", "/notes/{id}"): the list pane with its search,
// folder chips and tag filter, and the editor pane. On narrow windows one
// pane at a time: the list at /notes, the editor at /notes/{id}.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool twoPanes: root.width >= 760
    readonly property string routeId: root.params.noteId || ""

    function openRoute() {
        if (Notes.state === "ready")
            Notes.open(root.routeId)
    }
    function newNote() {
        const id = Notes.createNote()
        if (id.length > 0)
            Router.navigate("/notes/" + id)
    }
    onRouteIdChanged: root.openRoute()
    Component.onCompleted: root.openRoute()
    Component.onDestruction: Notes.close()

    Connections {
        target: Notes
        function onStateChanged() { root.openRoute() }
    }
    Connections {
        target: root.Window.window
        function onVisibilityChanged(visibility) {
            if (visibility === Window.Hidden || visibility === Window.Minimized)
                Notes.flush()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Notes.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Notes.state === "loading"
            text: "Loading notes"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Notes.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your notes"
            message: Notes.errorText
            actionText: "Reload"
            onActionTriggered: Notes.reload()
        }
    }

    RowLayout {
        anchors.fill: parent
        visible: Notes.state === "ready"
        spacing: 0

        // --- the list pane -------------------------------------------------
        ColumnLayout {
            id: listPane
            objectName: "notesListPane"
            visible: root.twoPanes || root.routeId.length === 0
            Layout.fillHeight: true
            Layout.fillWidth: !root.twoPanes
            Layout.preferredWidth: root.twoPanes ? Math.min(380, root.width * 0.4) : -1
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Notes"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ActionButton {
                    objectName: "newNoteButton"
                    kind: "primary"
                    compact: true
                    iconName: "plus"
                    text: "New note"
                    onClicked: root.newNote()
                }
            }

            FormField {
                id: searchField
                objectName: "notesSearch"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                accessibleName: "Search notes"
                placeholderText: "Search notes"
                text: Notes.query
                onTextChanged: Notes.query = searchField.text
                Connections {
                    target: Notes
                    function onFilterChanged() {
                        if (searchField.text !== Notes.query)
                            searchField.text = Notes.query
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 6
                NoteChip {
                    objectName: "folderChipAll"
                    text: "All " + Notes.noteCount
                    chosen: Notes.folder === "all"
                    onClicked: Notes.folder = "all"
                }
                Repeater {
                    model: Notes.folders
                    delegate: NoteChip {
                        required property var modelData
                        objectName: "folderChip_" + modelData.name
                        text: modelData.name + " " + modelData.count
                        chosen: Notes.folder === modelData.id
                        onClicked: Notes.folder = modelData.id
                    }
                }
                NoteChip {
                    visible: Notes.noFolderCount >= 0
                    objectName: "folderChipNone"
                    text: "No folder " + Math.max(0, Notes.noFolderCount)
                    chosen: Notes.folder === "none"
                    onClicked: Notes.folder = "none"
                }
                NoteChip {
                    objectName: "newFolderChip"
                    text: "New folder"
                    iconName: "folder-plus"
                    onClicked: folderDialog.openFor("", "")
                }
                NoteChip {
                    visible: Notes.folderName.length > 0
                    objectName: "renameFolderChip"
                    text: "Rename folder"
                    onClicked: folderDialog.openFor(Notes.folder, Notes.folderName)
                }
                NoteChip {
                    visible: Notes.folderName.length > 0
                    objectName: "deleteFolderChip"
                    text: "Delete folder"
                    onClicked: {
                        deleteFolder.folderId = Notes.folder
                        deleteFolder.title = "Delete folder “" + Notes.folderName + "”?"
                        deleteFolder.open()
                    }
                }
                NoteChip {
                    visible: Notes.tag.length > 0
                    objectName: "tagFilterChip"
                    text: "#" + Notes.tag + "  ✕"
                    chosen: true
                    Accessible.name: "Remove the tag filter #" + Notes.tag
                    onClicked: Notes.tag = ""
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ListView {
                    id: noteList
                    objectName: "noteList"
                    anchors.fill: parent
                    clip: true
                    model: Notes.list
                    spacing: 2
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: NoteRow {
                        width: noteList.width
                        current: noteId === Notes.noteId
                        onOpened: Router.navigate("/notes/" + noteId)
                        onTagChosen: (tag) => Notes.tag = tag
                    }
                }

                EmptyState {
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 360)
                    visible: Notes.noteCount === 0
                    iconName: "sticky-note"
                    title: "No notes yet"
                    message: "Write down ideas, plans and anything worth keeping. Markdown works."
                    actionText: "New note"
                    onActionTriggered: root.newNote()
                }
                EmptyState {
                    objectName: "notesNoMatch"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 32, 360)
                    visible: Notes.noteCount > 0 && noteList.count === 0
                    iconName: "search"
                    title: "No matching notes"
                    message: Notes.emptyMessage
                    actionText: Notes.filtered ? "Show all notes" : ""
                    onActionTriggered: Notes.clearFilters()
                }

            }
        }

        Rectangle {
            visible: root.twoPanes
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: Theme.separator
        }

        // --- the editor pane -----------------------------------------------
        Item {
            visible: root.twoPanes || root.routeId.length > 0
            Layout.fillHeight: true
            Layout.fillWidth: true

            EmptyState {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 380)
                visible: root.routeId.length === 0
                iconName: "notebook-pen"
                title: "Pick a note"
                message: "Choose a note on the left, or start a new one."
                actionText: "New note"
                onActionTriggered: root.newNote()
            }
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 380)
                visible: root.routeId.length > 0 && !Notes.found
                EmptyState {
                    Layout.fillWidth: true
                    iconName: "file-question"
                    title: "Note not found"
                    message: "It may have been deleted."
                    actionText: "All notes"
                    onActionTriggered: Router.navigate("/notes")
                }
            }
            NoteEditor {
                id: editor
                anchors.fill: parent
                visible: root.routeId.length > 0 && Notes.found
                narrow: !root.twoPanes
                onDeleteAsked: {
                    const description = Notes.prepareDelete()
                    if (description.length > 0) {
                        deleteNote.description = description
                        deleteNote.open()
                    }
                }
            }
        }
    }

    FolderDialog {
        id: folderDialog
    }

    ConfirmDialog {
        id: deleteFolder
        objectName: "deleteFolderDialog"
        property string folderId
        description: "The folder is removed. Its notes are kept and moved to “No folder”."
        confirmText: "Delete folder"
        onConfirmed: {
            deleteFolder.close()
            Notes.deleteFolder(deleteFolder.folderId)
        }
    }

    ConfirmDialog {
        id: deleteNote
        objectName: "deleteNoteDialog"
        title: "Delete this note?"
        confirmText: "Delete"
        onConfirmed: {
            deleteNote.close()
            if (Notes.deleteNote())
                Router.navigate("/notes")
        }
    }
}
