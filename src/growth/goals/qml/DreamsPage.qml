import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The dreams page ("/goals/dreams"): the bucket list as a gallery or a list,
// optionally grouped by life area or status; a dream opens its sheet.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    property string grouping: "none"
    readonly property real sideMargin: root.width >= 720 ? 32 : 16
    readonly property var groups: Dreams.groups(root.grouping, Dreams.revision)
    readonly property bool gallery: Dreams.view !== "list"

    function openDream(id) {
        sheet.dreamId = id
        sheet.open()
    }
    Component.onCompleted: if (root.query.dream) root.openDream(root.query.dream)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Dreams.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Dreams.state === "loading"
            text: "Loading your dreams"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Dreams.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your dreams"
            message: "Reload the page to try again."
            actionText: "Reload"
            onActionTriggered: Dreams.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Dreams.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 1100) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 1100)
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Dreams"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.width >= 720 ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: Dreams.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                Item { Layout.fillWidth: true }
                ActionButton {
                    objectName: "newDream"
                    kind: "primary"
                    iconName: "plus"
                    text: "New dream"
                    onClicked: dreamDialog.openFor("")
                }
            }

            GoalsSections { current: "/goals/dreams" }

            GridLayout {
                Layout.fillWidth: true
                visible: root.groups.length > 0
                columns: column.width >= 560 ? 3 : 1
                columnSpacing: 12
                rowSpacing: 10
                SegmentedControl {
                    Layout.preferredWidth: 220
                    objectName: "dreamsView"
                    accessibleName: "View"
                    value: root.gallery ? "gallery" : "list"
                    options: [{ "value": "gallery", "label": "Gallery" }, { "value": "list", "label": "List" }]
                    onPicked: value => Dreams.view = value
                }
                Item { Layout.fillWidth: true; visible: column.width >= 560 }
                ChoiceField {
                    objectName: "dreamsGrouping"
                    Layout.preferredWidth: 220
                    showLabel: false
                    label: "Grouping"
                    value: root.grouping
                    options: [{ "value": "none", "label": "No grouping" }, { "value": "area", "label": "By life area" },
                              { "value": "status", "label": "By status" }]
                    onChosen: value => root.grouping = value
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: root.groups.length === 0
                iconName: "sparkles"
                title: "What would you love to do one day?"
                message: "Add the places, experiences and achievements on your bucket list. Turn one into a goal when you're ready."
                actionText: "Add a dream"
                onActionTriggered: dreamDialog.openFor("")
            }

            Repeater {
                model: root.groups
                delegate: ColumnLayout {
                    id: group
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        textFormat: Text.PlainText
                        visible: group.modelData.title.length > 0
                        text: group.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: root.gallery ? Math.max(1, Math.floor(column.width / 240)) : 1
                        columnSpacing: 12
                        rowSpacing: root.gallery ? 12 : 4
                        Repeater {
                            model: group.modelData.dreams
                            delegate: T.AbstractButton {
                                id: tile
                                required property var modelData
                                objectName: "dream:" + tile.modelData.title
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                implicitHeight: root.gallery ? 230 : 44
                                opacity: tile.modelData.dimmed ? 0.55 : 1
                                focusPolicy: Qt.StrongFocus
                                hoverEnabled: true
                                Accessible.role: Accessible.Button
                                Accessible.name: tile.modelData.title + ", " + tile.modelData.statusLabel
                                onClicked: root.openDream(tile.modelData.id)
                                background: Rectangle {
                                    radius: root.gallery ? 14 : 8
                                    color: tile.hovered ? Theme.raised : Theme.surface
                                    border.width: tile.activeFocus ? 2 : (root.gallery ? 1 : 0)
                                    border.color: tile.activeFocus ? Theme.accent : Theme.separator
                                }
                                contentItem: Item {
                                    // Gallery card.
                                    ColumnLayout {
                                        anchors.fill: parent
                                        visible: root.gallery
                                        spacing: 6
                                        Item {
                                            Layout.fillWidth: true
                                            Layout.preferredHeight: 140
                                            clip: true
                                            Rectangle {
                                                anchors.fill: parent
                                                radius: 14
                                                gradient: Gradient {
                                                    orientation: Gradient.Horizontal
                                                    GradientStop { position: 0; color: Qt.lighter(tile.modelData.tint, 1.3) }
                                                    GradientStop { position: 1; color: Qt.darker(tile.modelData.tint, 1.3) }
                                                }
                                            }
                                            Text {
                                                textFormat: Text.PlainText
                                                anchors.centerIn: parent
                                                text: tile.modelData.icon
                                                font.pixelSize: 40
                                            }
                                            Image {
                                                id: cover
                                                anchors.fill: parent
                                                visible: tile.modelData.hasCover && status === Image.Ready
                                                source: tile.modelData.hasCover && root.gallery ? tile.modelData.cover : ""
                                                sourceSize.width: 480
                                                fillMode: Image.PreserveAspectCrop
                                                asynchronous: true
                                            }
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            Layout.leftMargin: 12
                                            Layout.rightMargin: 12
                                            text: tile.modelData.title
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 15
                                            font.weight: Font.DemiBold
                                            elide: Text.ElideRight
                                        }
                                        RowLayout {
                                            Layout.leftMargin: 12
                                            Layout.rightMargin: 12
                                            spacing: 6
                                            Badge { text: tile.modelData.statusLabel; tint: tile.modelData.statusColor }
                                            Text {
                                                textFormat: Text.PlainText
                                                Layout.fillWidth: true
                                                text: tile.modelData.sizeLabel + (tile.modelData.targetYear.length > 0 ? " · " + tile.modelData.targetYear : "")
                                                color: Theme.secondaryText
                                                font.family: Theme.fontFamily
                                                font.pixelSize: 12
                                                elide: Text.ElideRight
                                            }
                                        }
                                        Item { Layout.fillHeight: true }
                                    }
                                    // List row.
                                    RowLayout {
                                        anchors.fill: parent
                                        anchors.leftMargin: 12
                                        anchors.rightMargin: 12
                                        visible: !root.gallery
                                        spacing: 10
                                        Rectangle { width: 10; height: 10; radius: 5; color: tile.modelData.statusColor }
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            text: tile.modelData.title
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 14
                                            elide: Text.ElideRight
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            text: tile.modelData.statusLabel
                                            color: Theme.secondaryText
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 13
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    DreamSheet {
        id: sheet
        onEditRequested: id => dreamDialog.openFor(id)
        onAchieveRequested: id => achieveDialog.openFor(id)
    }
    DreamDialog { id: dreamDialog }
    AchieveDialog {
        id: achieveDialog
        onAchieved: celebration.play()
    }
    Celebration {
        id: celebration
        anchors.fill: parent
    }
}
