import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The tasks home ("/tasks"): a search over all tasks, a tile per smart view
// with its count, and "My lists".
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property var icons: ({
        "today": "sun",
        "upcoming": "calendar-days",
        "overdue": "clock-alert",
        "all": "list",
        "inbox": "inbox",
        "completed": "circle-check-big"
    })

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(flick.width - 2 * (root.wide ? 32 : 16), 860)
            x: (flick.width - width) / 2
            y: root.wide ? 28 : 12
            spacing: 18

            Text {
                textFormat: Text.PlainText
                text: "Tasks"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: root.wide ? 30 : 26
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            FormField {
                id: search
                Layout.fillWidth: true
                placeholderText: "Search all tasks"
                leading: Icon {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    name: "search"
                    size: 16
                    color: Theme.tertiaryText
                }
                onAccepted: {
                    const q = search.text.trim()
                    Router.navigate(q.length > 0 ? "/tasks/all?q=" + encodeURIComponent(q) : "/tasks/all")
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.width >= 900 ? 3 : 2
                columnSpacing: 12
                rowSpacing: 12

                Repeater {
                    model: Tasks.smartViews
                    delegate: T.AbstractButton {
                        id: tile
                        required property var modelData
                        readonly property bool counted: tile.modelData.id !== "completed"
                        readonly property int count: Tasks.counts[tile.modelData.id] || 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 100
                        implicitHeight: 92
                        text: tile.modelData.title
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        Accessible.role: Accessible.Button
                        Accessible.name: tile.modelData.title
                        Accessible.description: tile.counted ? String(tile.count) : ""
                        onClicked: Router.navigate("/tasks/" + tile.modelData.id)

                        background: Rectangle {
                            radius: 16
                            color: tile.down ? Theme.fillStrong : (tile.hovered ? Theme.raised : Theme.surface)
                            border.width: tile.visualFocus ? 2 : (Theme.dark ? 1 : 0)
                            border.color: tile.visualFocus ? Theme.accent : Theme.separator
                        }
                        contentItem: Item {
                            Rectangle {
                                x: 14
                                y: 14
                                width: 34
                                height: 34
                                radius: 17
                                color: tile.modelData.color
                                Icon {
                                    anchors.centerIn: parent
                                    name: root.icons[tile.modelData.id] || "list"
                                    size: 18
                                    color: Theme.textOn(tile.modelData.color)
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                y: 12
                                visible: tile.counted
                                text: tile.count
                                color: tile.modelData.id === "overdue" && tile.count > 0 ? Theme.danger : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 26
                                font.weight: Font.Bold
                            }
                            Text {
                                textFormat: Text.PlainText
                                x: 14
                                anchors.bottom: parent.bottom
                                anchors.bottomMargin: 12
                                width: parent.width - 28
                                text: tile.modelData.title
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "My lists"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 19
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ActionButton {
                    kind: "plain"
                    iconName: "plus"
                    text: "New list"
                    onClicked: TaskDialogs.open("list")
                }
            }

            Card {
                Layout.fillWidth: true
                padding: 6
                visible: lists.count > 0
                implicitHeight: listColumn.implicitHeight + 12
                ColumnLayout {
                    id: listColumn
                    width: parent.width
                    spacing: 0
                    Repeater {
                        id: lists
                        model: Tasks.listSummaries
                        delegate: T.AbstractButton {
                            id: listRow
                            required property int index
                            required property string listId
                            required property string name
                            required property string colour
                            required property int openCount
                            Layout.fillWidth: true
                            implicitHeight: 52
                            text: listRow.name
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.Button
                            Accessible.name: listRow.name
                            Accessible.description: listRow.openCount + " open"
                            onClicked: Router.navigate("/tasks/list/" + listRow.listId)
                            background: Rectangle {
                                radius: 10
                                color: listRow.hovered ? Theme.fill : "transparent"
                                border.width: listRow.visualFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                            contentItem: RowLayout {
                                spacing: 12
                                Rectangle {
                                    Layout.leftMargin: 10
                                    implicitWidth: 30
                                    implicitHeight: 30
                                    radius: 9
                                    color: listRow.colour
                                    Text {
                                        textFormat: Text.PlainText
                                        anchors.centerIn: parent
                                        text: listRow.name.length > 0 ? listRow.name.charAt(0).toUpperCase() : "?"
                                        color: Theme.textOn(listRow.colour)
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        font.weight: Font.Bold
                                    }
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: listRow.name
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    elide: Text.ElideRight
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: listRow.openCount
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                }
                                Icon {
                                    Layout.rightMargin: 10
                                    name: "chevron-right"
                                    size: 16
                                    color: Theme.tertiaryText
                                }
                            }
                            Rectangle {
                                anchors.left: parent.left
                                anchors.leftMargin: 52
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                height: 1
                                color: Theme.separator
                                visible: listRow.index < lists.count - 1
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: lists.count === 0
                text: "You have no lists yet. Lists help you group tasks, like Work or Groceries."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
    }
}
