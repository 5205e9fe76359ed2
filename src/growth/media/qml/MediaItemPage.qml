import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One item ("/media/:itemId"): status switch, rating and dates, tags, notes
// saved as you type, and highlights.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property var item: MediaItem.item
    property string editingHighlight: ""

    Component.onCompleted: MediaItem.open(root.params.mediaId || "")
    onParamsChanged: MediaItem.open(root.params.mediaId || "")
    Component.onDestruction: MediaItem.flush()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyState {
        anchors.centerIn: parent
        visible: MediaItem.state === "loading"
        text: "Loading"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: MediaItem.state === "missing"
        iconName: "library"
        title: "Not found"
        message: "This item may have been deleted."
        actionText: "Back to Reading & Media"
        onActionTriggered: Router.navigate("/media")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: MediaItem.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 760) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 760)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 16 : 6 }
            ActionButton {
                kind: "plain"
                compact: true
                iconName: "chevron-left"
                text: "Reading & Media"
                onClicked: Router.navigate("/media")
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        spacing: 6
                        Icon {
                            name: root.item.icon || "book-open"
                            color: root.item.color || Theme.accent
                            size: 16
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: root.item.kindLabel || ""
                            color: root.item.color || Theme.accent
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.item.title || ""
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 28 : 24
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: (root.item.creator || "").length > 0
                        text: root.item.creator || ""
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }
                IconAction {
                    id: menuButton
                    Layout.alignment: Qt.AlignTop
                    objectName: "mediaItemOptions"
                    iconName: "ellipsis"
                    name: "Options"
                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            text: "Edit"
                            iconName: "pencil"
                            onTriggered: MediaDialogs.open("item", { "id": MediaItem.itemId })
                        }
                        ActionMenuItem {
                            text: "Delete"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: MediaDialogs.open("delete", { "id": MediaItem.itemId })
                        }
                    }
                }
            }

            SegmentedControl {
                objectName: "mediaStatus"
                Layout.fillWidth: true
                accessibleName: "Status"
                options: root.item.statusOptions || []
                value: root.item.status || ""
                onPicked: (value) => MediaItem.setStatus(value)
            }

            Flow {
                Layout.fillWidth: true
                spacing: 10
                Stars {
                    objectName: "mediaRating"
                    editable: true
                    size: 20
                    rating: root.item.rating || 0
                    onRated: (stars) => MediaItem.setRating(stars)
                }
                Text {
                    textFormat: Text.PlainText
                    height: 28
                    verticalAlignment: Text.AlignVCenter
                    text: (root.item.dateLine || "") + ((root.item.took || "").length > 0 ? " · " + root.item.took : "")
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                ActionButton {
                    kind: "plain"
                    compact: true
                    text: "Edit dates"
                    onClicked: MediaDialogs.open("item", { "id": MediaItem.itemId })
                }
            }

            Flow {
                Layout.fillWidth: true
                visible: (root.item.tags || []).length > 0
                spacing: 6
                Repeater {
                    model: root.item.tags || []
                    delegate: ActionButton {
                        required property string modelData
                        compact: true
                        text: "#" + modelData
                        onClicked: {
                            Media.showTag(modelData)
                            Router.navigate("/media")
                        }
                    }
                }
            }

            TextAreaField {
                id: notes
                objectName: "mediaNotes"
                Layout.fillWidth: true
                label: "Notes"
                hint: MediaItem.autosave.statusText
                placeholderText: "What you thought, what you learned, who recommended it…"
                minHeight: 120
                maxHeight: 400
                error: notes.text.length > 20000 ? "Notes are too long (max 20,000 characters)." : ""
                onTextChanged: MediaItem.setNotes(notes.text)
                Connections {
                    target: MediaItem
                    function onNotesLoaded() { notes.text = MediaItem.notes }
                }
                Component.onCompleted: notes.text = MediaItem.notes
            }

            Text {
                textFormat: Text.PlainText
                text: "Highlights (" + MediaItem.highlights.length + ")"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: MediaItem.highlights.length === 0
                wrapMode: Text.Wrap
                text: "No highlights yet. Save quotes and ideas you want to remember."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Repeater {
                model: MediaItem.highlights
                delegate: Card {
                    id: highlight
                    required property var modelData
                    Layout.fillWidth: true
                    padding: 14
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: highlight.modelData.text
                                wrapMode: Text.Wrap
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.italic: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: highlight.modelData.location.length > 0
                                text: highlight.modelData.location
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        IconAction {
                            Layout.alignment: Qt.AlignTop
                            iconName: "pencil"
                            name: "Edit highlight"
                            onClicked: {
                                root.editingHighlight = highlight.modelData.id
                                highlightText.text = highlight.modelData.text
                                highlightLocation.text = highlight.modelData.location
                                highlightText.area.forceActiveFocus()
                            }
                        }
                        IconAction {
                            Layout.alignment: Qt.AlignTop
                            iconName: "trash-2"
                            name: "Delete highlight"
                            onClicked: MediaItem.deleteHighlight(highlight.modelData.id)
                        }
                    }
                }
            }
            Card {
                Layout.fillWidth: true
                padding: 14
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    TextAreaField {
                        id: highlightText
                        objectName: "highlightText"
                        Layout.fillWidth: true
                        label: root.editingHighlight.length > 0 ? "Edit highlight" : "New highlight"
                        placeholderText: "A quote or idea worth keeping"
                        error: highlightText.text.length > 5000 ? "Keep it under 5,000 characters." : ""
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        FormField {
                            id: highlightLocation
                            objectName: "highlightLocation"
                            Layout.fillWidth: true
                            accessibleName: "Location"
                            placeholderText: root.item.locationPlaceholder || ""
                            maximumLength: 60
                        }
                        ActionButton {
                            objectName: "addHighlight"
                            kind: "primary"
                            compact: true
                            text: root.editingHighlight.length > 0 ? "Save" : "Add"
                            enabled: highlightText.text.trim().length > 0 && highlightText.text.length <= 5000
                            onClicked: {
                                if (MediaItem.saveHighlight(root.editingHighlight, highlightText.text, highlightLocation.text)) {
                                    root.editingHighlight = ""
                                    highlightText.text = ""
                                    highlightLocation.text = ""
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
