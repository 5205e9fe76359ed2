import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One run ("/checklists/run/{id}"): header with progress, the sections with
// their tick boxes, finishing (or reopening), the menu, and the note that
// saves itself.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property string runId: root.params.runId || ""
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property var run: ChecklistRun
    readonly property bool allTicked: root.run.total > 0 && root.run.doneCount === root.run.total

    function openRun() {
        if (Checklists.state === "ready")
            root.run.open(root.runId)
    }
    onRunIdChanged: root.openRun()
    Component.onCompleted: root.openRun()
    Component.onDestruction: ChecklistRun.release(root.runId)

    // The store finishing its load (the page may open before it).
    Connections {
        target: Checklists
        function onChanged() {
            if (!root.run.found)
                root.openRun()
        }
    }
    Connections {
        target: root.Window.window
        function onVisibilityChanged(visibility) {
            if (visibility === Window.Hidden || visibility === Window.Minimized)
                ChecklistRun.flush()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyState {
        anchors.centerIn: parent
        visible: Checklists.state === "loading"
        text: "Loading checklists"
    }

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Checklists.state === "ready" && !root.run.found
        iconName: "list-checks"
        title: "Checklist not found"
        message: "It may have been deleted."
        actionText: "All checklists"
        onActionTriggered: Router.navigate("/checklists")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Checklists.state === "ready" && root.run.found
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 760) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 760)
            spacing: 16

            Item { Layout.preferredHeight: root.wide ? 16 : 6 }
            RowLayout {
                Layout.fillWidth: true
                ActionButton {
                    kind: "plain"
                    iconName: "chevron-left"
                    text: "Checklists"
                    onClicked: Router.navigate("/checklists?tab=" + (root.run.finished ? "history" : "active"))
                }
                Item { Layout.fillWidth: true }
                IconAction {
                    id: menuButton
                    iconName: "ellipsis"
                    name: "Checklist options"
                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            visible: !root.run.finished
                            height: visible ? implicitHeight : 0
                            text: "Tick off everything"
                            iconName: "check-check"
                            enabled: !root.allTicked && root.run.total > 0
                            onTriggered: root.run.tickAll(true)
                        }
                        ActionMenuItem {
                            visible: !root.run.finished
                            height: visible ? implicitHeight : 0
                            text: "Untick everything"
                            iconName: "rotate-ccw"
                            enabled: root.run.doneCount > 0
                            onTriggered: root.run.tickAll(false)
                        }
                        ActionMenuItem {
                            visible: root.run.finished
                            height: visible ? implicitHeight : 0
                            text: "Reopen"
                            iconName: "rotate-ccw"
                            onTriggered: root.run.reopen()
                        }
                        ActionMenuItem {
                            visible: root.run.templateExists
                            height: visible ? implicitHeight : 0
                            text: "Edit template"
                            iconName: "pencil"
                            onTriggered: Router.navigate("/checklists/template/" + root.run.templateId)
                        }
                        ActionMenuItem {
                            text: "Delete checklist"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: ChecklistDialogs.open("deleteRun", { "id": root.runId })
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                ColorSquare {
                    Layout.alignment: Qt.AlignTop
                    tint: root.run.runColor || "#34C759"
                    percent: root.run.percent
                    finished: root.run.finished
                    size: 52
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.run.name
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 26 : 22
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.run.headerText
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 8
                    radius: 4
                    color: Theme.fill
                    Rectangle {
                        width: parent.width * (root.run.total > 0 ? root.run.doneCount / root.run.total : 0)
                        height: parent.height
                        radius: 4
                        color: root.run.runColor || Theme.accent
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    text: root.run.doneCount + " / " + root.run.total
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
            }

            ActionButton {
                visible: !root.run.finished
                kind: root.allTicked ? "primary" : "secondary"
                iconName: "flag"
                text: root.allTicked ? "Finish checklist" : "Finish now"
                onClicked: {
                    if (root.run.finish())
                        Router.navigate("/checklists?tab=history")
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.run.finished
                text: "This checklist is finished and kept in your history. You can still change ticks or reopen it."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }

            Text {
                textFormat: Text.PlainText
                visible: root.run.total === 0 && root.run.sections.length === 0
                text: "This checklist has no items."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            Repeater {
                model: root.run.sections
                delegate: Card {
                    id: block
                    required property var modelData
                    Layout.fillWidth: true
                    padding: 14
                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 4
                        RowLayout {
                            Layout.fillWidth: true
                            visible: block.modelData.title.length > 0
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: block.modelData.title
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: block.modelData.countText
                                color: Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: block.modelData.items.length === 0
                            text: "No items in this section."
                            color: Theme.tertiaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        Repeater {
                            model: block.modelData.items
                            delegate: T.Button {
                                id: itemButton
                                required property var modelData
                                Layout.fillWidth: true
                                implicitHeight: Math.max(40, itemText.implicitHeight + 16)
                                hoverEnabled: true
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.CheckBox
                                Accessible.checkable: true
                                Accessible.checked: itemButton.modelData.done
                                Accessible.name: itemButton.modelData.text
                                onClicked: root.run.tick(itemButton.modelData.itemId, !itemButton.modelData.done)
                                background: Rectangle {
                                    radius: 8
                                    color: itemButton.hovered ? Theme.fill : "transparent"
                                    border.width: itemButton.visualFocus ? 2 : 0
                                    border.color: Theme.accent
                                }
                                contentItem: RowLayout {
                                    spacing: 12
                                    Rectangle {
                                        Layout.leftMargin: 6
                                        implicitWidth: 22
                                        implicitHeight: 22
                                        radius: 11
                                        color: itemButton.modelData.done ? (root.run.runColor || Theme.accent) : "transparent"
                                        border.width: 2
                                        border.color: root.run.runColor || Theme.accent
                                        Icon {
                                            anchors.centerIn: parent
                                            visible: itemButton.modelData.done
                                            name: "check"
                                            size: 14
                                            color: "#FFFFFF"
                                        }
                                    }
                                    Text {
                                        id: itemText
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: itemButton.modelData.text
                                        color: itemButton.modelData.done ? Theme.tertiaryText : Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.strikeout: itemButton.modelData.done
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                TextAreaField {
                    Layout.fillWidth: true
                    label: "Note"
                    placeholderText: "Anything to remember about this time? (optional)"
                    text: root.run.note
                    onTextChanged: root.run.setNote(text)
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignRight
                    text: root.run.noteStatusText
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
