import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The Today page ("/"): heading with the sync icon, search and "Customize";
// the backup reminder; the widgets in the layout's order. Customising shows
// every shown widget as a row to drag (or move from the keyboard) and hide,
// the hidden ones to show again, and "Reset layout".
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

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 760) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 760)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Today"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 30 : 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconAction {
                    visible: !Today.customising && Modules.syncState !== "off"
                    iconName: Navigation.syncSpinning ? "loader-circle" : "refresh-cw"
                    name: "Sync · " + Navigation.syncLabel
                    iconColor: Navigation.syncTone === "danger" ? Theme.danger
                        : Navigation.syncTone === "warning" ? Theme.warning : Theme.secondaryText
                    onClicked: Router.navigate("/sync")
                }
                IconAction {
                    visible: !Today.customising
                    iconName: "search"
                    name: "Search and create"
                    onClicked: SearchPalette.show()
                }
                ActionButton {
                    objectName: "customizeButton"
                    kind: Today.customising ? "primary" : "secondary"
                    compact: !root.wide
                    iconName: Today.customising ? "check" : "layout-dashboard"
                    text: Today.customising ? "Done" : "Customize"
                    onClicked: Today.customising ? Today.done() : Today.customize()
                }
            }

            // The backup reminder.
            Rectangle {
                objectName: "backupReminder"
                Layout.fillWidth: true
                visible: !Today.customising && Today.reminderText.length > 0
                implicitHeight: reminder.implicitHeight + 32
                radius: 16
                color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, Theme.dark ? 0.16 : 0.12)
                border.width: 1
                border.color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.45)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: "Time for a backup. " + Today.reminderText
                GridLayout {
                    id: reminder
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    columns: root.wide ? 3 : 2
                    columnSpacing: 12
                    rowSpacing: 10
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "hard-drive-download"
                        size: 22
                        color: Theme.warning
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Time for a backup"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: Today.reminderText
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                    }
                    RowLayout {
                        Layout.columnSpan: root.wide ? 1 : 2
                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                        spacing: 8
                        ActionButton {
                            compact: true
                            text: "Later"
                            onClicked: Today.later()
                        }
                        ActionButton {
                            compact: true
                            kind: "primary"
                            text: "Back up now"
                            onClicked: Router.navigate("/data")
                        }
                    }
                }
            }

            // Viewing: the widgets.
            Repeater {
                model: Today.customising ? [] : Today.widgets
                delegate: Loader {
                    required property var modelData
                    Layout.fillWidth: true
                    objectName: "widget-" + modelData.id
                    source: modelData.url
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: !Today.customising && Today.widgets.length === 0
                iconName: "layout-dashboard"
                title: "Your dashboard is empty"
                message: "All widgets are hidden. Choose which ones to show."
                actionText: "Customize"
                onActionTriggered: Today.customize()
            }

            // Customising.
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: Today.customising
                text: "Drag the handles to reorder. Changes are saved straight away."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Rectangle {
                Layout.fillWidth: true
                visible: Today.customising
                implicitHeight: shownList.visible ? shownList.contentHeight + 16 : noneShown.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
                Text {
                    id: noneShown
                    textFormat: Text.PlainText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: 16
                    visible: Today.shownRows.length === 0
                    text: "All widgets are hidden. Show one below."
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                ReorderList {
                    id: shownList
                    objectName: "dashboardOrder"
                    anchors.fill: parent
                    anchors.margins: 8
                    visible: Today.shownRows.length > 0
                    interactive: false
                    reorderable: true
                    model: Today.customising ? Today.shownRows : []
                    onMoveRequested: (from, to) => Today.move(Today.shownRows[from].id, Today.shownRows[to].id)
                    delegate: Rectangle {
                        id: shownRow
                        required property int index
                        required property var modelData
                        readonly property alias reorderHandle: handle
                        width: shownList.width
                        height: Math.max(56, rowLayout.implicitHeight + 16)
                        radius: 10
                        color: shownList.dragIndex === index ? Theme.accentSoft : "transparent"
                        z: shownList.dragIndex === index ? 10 : 0
                        transform: Translate { y: shownList.dragIndex === shownRow.index ? shownList.dragOffset : 0 }
                        RowLayout {
                            id: rowLayout
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            anchors.rightMargin: 8
                            spacing: 10
                            ReorderHandle {
                                id: handle
                                list: shownList
                                index: shownRow.index
                                itemName: shownRow.modelData.title
                            }
                            Rectangle {
                                implicitWidth: 12
                                implicitHeight: 12
                                radius: 6
                                color: shownRow.modelData.color
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: shownRow.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: shownRow.modelData.description
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                }
                            }
                            ActionButton {
                                compact: true
                                iconName: "eye-off"
                                text: "Hide"
                                Accessible.name: "Hide " + shownRow.modelData.title
                                onClicked: Today.hide(shownRow.modelData.id)
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: Today.customising && Today.hiddenRows.length > 0
                text: "Hidden widgets"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: Today.customising ? Today.hiddenRows : []
                delegate: Rectangle {
                    id: hiddenRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: hiddenLayout.implicitHeight + 20
                    radius: 12
                    color: Theme.surface
                    border.width: Theme.dark ? 1 : 0
                    border.color: Theme.separator
                    RowLayout {
                        id: hiddenLayout
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 8
                        spacing: 10
                        Rectangle {
                            implicitWidth: 12
                            implicitHeight: 12
                            radius: 6
                            color: hiddenRow.modelData.color
                            opacity: 0.6
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: hiddenRow.modelData.title
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                elide: Text.ElideRight
                            }
                        }
                        ActionButton {
                            compact: true
                            iconName: "eye"
                            text: "Show"
                            Accessible.name: "Show " + hiddenRow.modelData.title
                            onClicked: Today.show(hiddenRow.modelData.id)
                        }
                    }
                }
            }
            ActionButton {
                Layout.topMargin: 6
                visible: Today.customising && Today.canReset
                iconName: "rotate-ccw"
                text: "Reset layout"
                onClicked: Today.resetLayout()
            }
        }
    }
}
