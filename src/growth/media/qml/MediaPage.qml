import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The library ("/media"): what was finished this year, the reading card,
// the type switch, status chips, search, tag and sort, and the items.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property var kindTabs: [{ "value": "all", "label": "All" }, { "value": "book", "label": "Books" },
                                     { "value": "film", "label": "Films" }, { "value": "series", "label": "Series" },
                                     { "value": "podcast", "label": "Podcasts" }]

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Media.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Media.state === "loading"
            text: "Loading your library"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Media.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your library"
            message: Media.errorText
            actionText: "Reload"
            onActionTriggered: Media.reload()
        }
    }

    // The cards are the list's rows, made as they scroll into view (a
    // library holds thousands); everything above them is its header.
    ListView {
        id: flick
        objectName: "mediaList"
        anchors.fill: parent
        visible: Media.state === "ready"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 8
        model: Media.cards
        readonly property real columnX: Math.max(root.sideMargin, (flick.width - 860) / 2)
        readonly property real columnWidth: Math.min(flick.width - 2 * root.sideMargin, 860)
        footer: Item { height: 48 }
        delegate: T.AbstractButton {
                        id: card
                        required property var cardData
                        objectName: "mediaItem:" + card.cardData.title
                        x: flick.columnX
                        width: flick.columnWidth
                        implicitHeight: cardRow.implicitHeight + 24
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: card.cardData.title
                        onClicked: Router.navigate("/media/" + card.cardData.id)
                        background: Rectangle {
                            radius: 12
                            color: card.hovered ? Theme.fill : Theme.surface
                            border.width: card.visualFocus ? 2 : (Theme.dark ? 1 : 0)
                            border.color: card.visualFocus ? Theme.accent : Theme.separator
                        }
                        contentItem: Item {
                            RowLayout {
                                id: cardRow
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.leftMargin: 14
                                anchors.rightMargin: 14
                                spacing: 12
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: 36
                                    implicitHeight: 36
                                    radius: 10
                                    color: Qt.rgba(0, 0, 0, 0)
                                    border.width: 1
                                    border.color: card.cardData.color
                                    Icon {
                                        anchors.centerIn: parent
                                        name: card.cardData.icon
                                        color: card.cardData.color
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 3
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: card.cardData.title
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        visible: card.cardData.creator.length > 0
                                        text: card.cardData.creator
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 13
                                        elide: Text.ElideRight
                                    }
                                    Flow {
                                        Layout.fillWidth: true
                                        spacing: 8
                                        Badge {
                                            text: card.cardData.statusLabel
                                            tint: card.cardData.status === "done" ? Theme.success
                                                  : card.cardData.status === "inProgress" ? Theme.accent : Theme.secondaryText
                                        }
                                        Stars {
                                            visible: card.cardData.rating > 0
                                            rating: card.cardData.rating
                                            size: 13
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            visible: card.cardData.dateText.length > 0
                                            text: card.cardData.dateText
                                            color: Theme.secondaryText
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            visible: card.cardData.highlights > 0
                                            text: card.cardData.highlights + (card.cardData.highlights === 1 ? " highlight" : " highlights")
                                            color: Theme.secondaryText
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            visible: card.cardData.tags.length > 0
                                            text: card.cardData.tags.join(" ")
                                            color: Theme.accent
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
                                        }
                                    }
                                }
                            }
                        }
                    }
        header: ColumnLayout {
            id: column
            x: flick.columnX
            width: flick.columnWidth
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Reading & Media"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: Media.subtitle.length > 0
                        text: Media.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    objectName: "addMediaButton"
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "Add"
                    onClicked: MediaDialogs.open("item", { "kind": Media.kind === "all" ? "book" : Media.kind })
                }
            }

            ReadingCard {
                objectName: "readingCard"
                Layout.fillWidth: true
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: Media.libraryEmpty
                iconName: "library"
                title: "Your library is empty"
                message: "Keep track of what you read, watch and listen to: what's next, what you're on now, and what you thought."
                actionText: "Add your first item"
                onActionTriggered: MediaDialogs.open("item")
            }
            Flow {
                Layout.alignment: Qt.AlignHCenter
                visible: Media.libraryEmpty
                spacing: 8
                Repeater {
                    model: ["book", "film", "series", "podcast"]
                    delegate: ActionButton {
                        required property string modelData
                        compact: true
                        iconName: Media.kindTexts(modelData).icon
                        text: "Add a " + Media.kindTexts(modelData).label.toLowerCase()
                        onClicked: MediaDialogs.open("item", { "kind": modelData })
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: !Media.libraryEmpty
                spacing: 10
                SegmentedControl {
                    objectName: "mediaKind"
                    Layout.fillWidth: true
                    accessibleName: "Type"
                    options: root.kindTabs
                    value: Media.kind
                    onPicked: (value) => Media.setFilter("kind", value)
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: Media.statusChips
                        delegate: T.AbstractButton {
                            id: chip
                            required property var modelData
                            readonly property bool chosen: Media.status === chip.modelData.value
                            objectName: "statusChip:" + chip.modelData.value
                            implicitHeight: 30
                            implicitWidth: chipText.implicitWidth + 22
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: chip.modelData.label + " (" + chip.modelData.count + ")"
                            Accessible.checked: chip.chosen
                            onClicked: Media.setFilter("status", chip.modelData.value)
                            background: Rectangle {
                                radius: 15
                                color: chip.chosen ? Theme.accent : (chip.hovered ? Theme.fillStrong : Theme.fill)
                                border.width: chip.visualFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                            contentItem: Text {
                                id: chipText
                                textFormat: Text.PlainText
                                text: chip.modelData.label + "  " + chip.modelData.count
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                color: chip.chosen ? Theme.onAccent : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: root.wide ? 3 : 1
                    columnSpacing: 10
                    rowSpacing: 8
                    FormField {
                        id: searchField
                        objectName: "mediaSearch"
                        Layout.fillWidth: true
                        accessibleName: "Search titles, authors, notes, highlights"
                        placeholderText: "Search titles, authors, notes, highlights"
                        text: Media.search
                        onTextChanged: if (searchField.text !== Media.search) Media.setFilter("search", searchField.text)
                    }
                    ChoiceField {
                        objectName: "mediaTag"
                        Layout.fillWidth: !root.wide
                        Layout.preferredWidth: 180
                        visible: Media.tags.length > 0
                        label: "Tag"
                        showLabel: false
                        options: [{ "value": "", "label": "All tags" }].concat(Media.tags.map(t => ({ "value": t, "label": "#" + t })))
                        value: Media.tag
                        onChosen: (value) => Media.setFilter("tag", value)
                    }
                    ChoiceField {
                        objectName: "mediaSort"
                        Layout.fillWidth: !root.wide
                        Layout.preferredWidth: 180
                        label: "Sort"
                        showLabel: false
                        options: [{ "value": "recent", "label": "Recently updated" }, { "value": "title", "label": "Title (A-Z)" },
                                  { "value": "rating", "label": "Highest rated" }, { "value": "finished", "label": "Recently finished" }]
                        value: Media.sort
                        onChosen: (value) => Media.setFilter("sort", value)
                    }
                }
                ActionButton {
                    visible: Media.tag.length > 0
                    compact: true
                    iconName: "x"
                    text: "#" + Media.tag
                    Accessible.name: "Remove tag filter " + Media.tag
                    onClicked: Media.setFilter("tag", "")
                }

                EmptyState {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: Media.cards.count === 0
                    iconName: "search"
                    title: "Nothing matches"
                    message: Media.noMatchText
                    actionText: Media.filtersDefault ? "" : "Clear filters"
                    onActionTriggered: Media.clearFilters()
                }

            }
        }
    }
}
