import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Job applications ("/career"): the board with one column per stage, each
// card dragged by pointer, finger or keyboard between and within columns;
// the stats panel above it on request.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        id: header
        x: root.sideMargin
        width: root.width - 2 * root.sideMargin
        y: root.wide ? 20 : 8
        spacing: 14

        // Narrow windows put the buttons under the title.
        GridLayout {
            Layout.fillWidth: true
            columns: root.wide ? 2 : 1
            columnSpacing: 10
            rowSpacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Career"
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
                    text: Career.subtitle
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                spacing: 10
                ActionButton {
                    objectName: "statsToggle"
                    visible: Career.hasApplications
                    iconName: "chart-column"
                    compact: !root.wide
                    text: Career.statsShown ? "Hide stats" : "Show stats"
                    onClicked: Career.statsShown = !Career.statsShown
                }
                ActionButton {
                    objectName: "newApplicationButton"
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New application"
                    onClicked: CareerDialogs.open("application")
                }
            }
        }
        SectionTabs {
            current: "/career"
            tabs: [["Applications", "/career"], ["Education", "/career/education"], ["Courses", "/career/courses"]]
        }
        StatsPanel {
            Layout.fillWidth: true
            visible: Career.statsShown && Career.hasApplications && Career.state === "ready"
            wide: root.wide
        }
    }

    Item {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        y: header.y + header.implicitHeight + 14
        height: root.height - y

        BusyState {
            anchors.centerIn: parent
            visible: Career.state === "loading"
            text: "Loading applications"
        }
        EmptyState {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: Math.min(parent.width - 32, 440)
            visible: Career.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your applications"
            message: Career.errorText
            actionText: "Reload"
            onActionTriggered: Career.reload()
        }
        EmptyState {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            width: Math.min(parent.width - 32, 440)
            visible: Career.state === "ready" && !Career.hasApplications
            iconName: "briefcase"
            title: "Track your job search"
            message: "Add vacancies you like, then move them from Saved to Applied, Interview and Offer. Log interviews and get reminded of your next step."
            actionText: "Add an application"
            onActionTriggered: CareerDialogs.open("application")
        }

        DragScope {
            id: drag
            anchors.fill: parent
            visible: Career.state === "ready" && Career.hasApplications

            Flickable {
                id: board
                anchors.fill: parent
                clip: true
                contentWidth: columns.width + 2 * root.sideMargin
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: !drag.dragging

                Row {
                    id: columns
                    x: root.sideMargin
                    height: board.height - 16
                    spacing: 12
                    Repeater {
                        model: Career.columns
                        delegate: DropTarget {
                            id: column
                            required property var modelData
                            objectName: "column:" + column.modelData.stage
                            width: root.wide ? 272 : 252
                            height: columns.height
                            scope: drag
                            keys: ["application"]
                            label: column.modelData.label
                            onDropped: (payload) => Career.move(payload.id, column.modelData.stage, "")

                            Rectangle {
                                anchors.fill: parent
                                radius: 14
                                color: column.hovered ? Qt.alpha(column.modelData.colour, 0.16) : Theme.fill
                                border.width: column.hovered ? 2 : 0
                                border.color: column.modelData.colour
                            }
                            RowLayout {
                                id: columnHead
                                x: 12
                                y: 10
                                width: parent.width - 20
                                spacing: 8
                                Rectangle {
                                    Layout.preferredWidth: 10
                                    Layout.preferredHeight: 10
                                    radius: 5
                                    color: column.modelData.colour
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: column.modelData.label
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text + ", " + column.modelData.count
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: column.modelData.count
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                                IconAction {
                                    objectName: "add:" + column.modelData.stage
                                    iconName: "plus"
                                    name: "Add application to " + column.modelData.label
                                    onClicked: CareerDialogs.open("application", { "stage": column.modelData.stage })
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                anchors.horizontalCenter: parent.horizontalCenter
                                y: columnHead.y + columnHead.height + 24
                                visible: column.modelData.count === 0
                                text: "Drag a card here"
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            // Only the cards in view are built: a column of
                            // hundreds stays as quick as one of three.
                            ListView {
                                id: cardList
                                x: 8
                                y: columnHead.y + columnHead.height + 10
                                width: parent.width - 16
                                height: parent.height - y - 8
                                clip: true
                                spacing: 8
                                interactive: !drag.dragging
                                boundsBehavior: Flickable.StopAtBounds
                                model: column.modelData.cards
                                reuseItems: true
                                delegate: ApplicationCard {
                                    required property var modelData
                                    width: cardList.width
                                    card: modelData
                                    stage: column.modelData.stage
                                    dragScope: drag
                                }
                            }
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                visible: drag.viaKeyboard
                text: drag.keyboardHint
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
