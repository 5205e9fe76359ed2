import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The template editor ("/checklists/template/{id}"): name, description,
// colour, start, the repeat controls, and the sections with their items as
// an outline typed from the keyboard (Enter adds the next item, Backspace
// in an empty item removes it and moves up). Changes save by themselves;
// leaving the page or hiding the window saves at once.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property string templateId: root.params.templateId || ""
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property var editor: ChecklistTemplateEditor
    readonly property var recent: {
        Checklists.active // follow the store
        Checklists.finishedCount
        return root.editor.found ? Checklists.recentRuns(root.templateId) : []
    }

    function openTemplate() {
        if (Checklists.state === "ready")
            root.editor.open(root.templateId)
    }
    onTemplateIdChanged: root.openTemplate()
    Component.onCompleted: root.openTemplate()
    Component.onDestruction: ChecklistTemplateEditor.release(root.templateId)

    // The store finishing its load (the page may open before it).
    Connections {
        target: Checklists
        function onChanged() {
            if (!root.editor.found)
                root.openTemplate()
        }
    }
    Connections {
        target: root.Window.window
        function onVisibilityChanged(visibility) {
            if (visibility === Window.Hidden || visibility === Window.Minimized)
                ChecklistTemplateEditor.flush()
        }
    }
    Connections {
        target: ChecklistTemplateEditor
        function onFocusRequested(section, item) {
            Qt.callLater(() => {
                const block = sections.itemAt(section)
                if (block)
                    block.focusField(item)
            })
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
        visible: Checklists.state === "ready" && !root.editor.found
        iconName: "list-checks"
        title: "Template not found"
        message: "It may have been deleted."
        actionText: "All checklists"
        onActionTriggered: Router.navigate("/checklists")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Checklists.state === "ready" && root.editor.found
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
                    onClicked: Router.navigate("/checklists?tab=templates")
                }
                Item { Layout.fillWidth: true }
                Text {
                    textFormat: Text.PlainText
                    text: root.editor.saveStatusText
                    color: root.editor.saveStatus === "error" ? Theme.danger : Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                FormField {
                    id: nameField
                    Layout.fillWidth: true
                    accessibleName: "Checklist name"
                    placeholderText: "Checklist name"
                    text: root.editor.name
                    error: root.editor.nameError
                    input.font.pixelSize: 20
                    input.font.weight: Font.DemiBold
                    onTextChanged: root.editor.setName(text)
                }
                IconAction {
                    id: menuButton
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 2
                    iconName: "ellipsis"
                    name: "Template options"
                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            text: "Duplicate"
                            iconName: "copy"
                            onTriggered: {
                                const id = root.editor.duplicate()
                                if (id.length > 0)
                                    Router.navigate("/checklists/template/" + id)
                            }
                        }
                        ActionMenuItem {
                            text: "Delete template"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: ChecklistDialogs.open("deleteTemplate", { "id": root.templateId })
                        }
                    }
                }
            }

            TextAreaField {
                Layout.fillWidth: true
                label: "Description (optional)"
                text: root.editor.description
                minHeight: 56
                onTextChanged: root.editor.setDescription(text)
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Accessible.role: Accessible.Grouping
                Accessible.name: "Colour"
                Repeater {
                    model: root.editor.colors
                    delegate: T.Button {
                        id: swatch
                        required property string modelData
                        readonly property bool chosen: root.editor.color === swatch.modelData
                        implicitWidth: 30
                        implicitHeight: 30
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: "Colour " + swatch.modelData
                        Accessible.checked: swatch.chosen
                        onClicked: root.editor.setColor(swatch.modelData)
                        background: Rectangle {
                            radius: width / 2
                            color: swatch.modelData
                            border.width: swatch.chosen || swatch.visualFocus ? 3 : 0
                            border.color: swatch.visualFocus ? Theme.accent : Theme.text
                        }
                        contentItem: Icon {
                            visible: swatch.chosen
                            name: "check"
                            size: 14
                            color: "#FFFFFF"
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                ActionButton {
                    kind: "primary"
                    iconName: "play"
                    text: "Start checklist"
                    enabled: root.editor.canStart
                    onClicked: {
                        const id = root.editor.start()
                        if (id.length > 0)
                            Router.navigate("/checklists/run/" + id)
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.editor.itemsText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            // Repeat
            Card {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        text: "Repeat"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.editor.scheduleLine
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        ActionButton {
                            compact: true
                            text: root.editor.scheduleState === "" ? "Set up repeat" : "Change"
                            onClicked: ChecklistDialogs.open("schedule", { "id": root.templateId })
                        }
                        ActionButton {
                            compact: true
                            visible: root.editor.scheduleState === "active" || root.editor.scheduleState === "paused"
                            text: root.editor.scheduleState === "paused" ? "Resume" : "Pause"
                            onClicked: root.editor.setPaused(root.editor.scheduleState !== "paused")
                        }
                        ActionButton {
                            compact: true
                            kind: "plainDestructive"
                            visible: root.editor.scheduleState !== ""
                            text: "Turn off"
                            onClicked: root.editor.turnOffSchedule()
                        }
                    }
                }
            }

            // Sections and items
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: "Sections and items"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Press Enter to add the next item. Leave a section name empty if you don't need headings."
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }

            Repeater {
                id: sections
                model: root.editor.sections
                delegate: Card {
                    id: block
                    required property var modelData
                    required property int index
                    readonly property int sectionIndex: block.index
                    Layout.fillWidth: true
                    padding: 12

                    function focusField(item) {
                        if (item < 0) {
                            titleField.forceActiveFocus()
                            titleField.cursorPosition = titleField.text.length
                            return
                        }
                        const row = items.itemAt(item)
                        if (row)
                            row.focusText()
                    }

                    ColumnLayout {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            OutlineField {
                                id: titleField
                                Layout.fillWidth: true
                                heading: true
                                maximumLength: 120
                                text: block.modelData.title
                                placeholderText: root.editor.titlePlaceholder(block.sectionIndex)
                                onTextChanged: root.editor.setSectionTitle(block.sectionIndex, text)
                                onEnterPressed: root.editor.enterFromTitle(block.sectionIndex)
                            }
                            IconAction {
                                id: sectionMenuButton
                                iconName: "ellipsis"
                                name: "Section " + (block.sectionIndex + 1) + " options"
                                onClicked: sectionMenu.popup(sectionMenuButton, 0, sectionMenuButton.height)
                                ActionMenu {
                                    id: sectionMenu
                                    ActionMenuItem {
                                        text: "Move section up"
                                        iconName: "arrow-up"
                                        enabled: block.sectionIndex > 0
                                        onTriggered: root.editor.moveSection(block.sectionIndex, -1)
                                    }
                                    ActionMenuItem {
                                        text: "Move section down"
                                        iconName: "arrow-down"
                                        enabled: block.sectionIndex < sections.count - 1
                                        onTriggered: root.editor.moveSection(block.sectionIndex, 1)
                                    }
                                    ActionMenuItem {
                                        text: "Remove section"
                                        iconName: "trash-2"
                                        destructive: true
                                        onTriggered: root.editor.removeSection(block.sectionIndex)
                                    }
                                }
                            }
                        }
                        Repeater {
                            id: items
                            model: block.modelData.items
                            delegate: RowLayout {
                                id: itemRow
                                required property var modelData
                                required property int index
                                Layout.fillWidth: true
                                spacing: 4
                                function focusText() {
                                    itemField.forceActiveFocus()
                                    itemField.cursorPosition = itemField.text.length
                                }
                                Rectangle {
                                    Layout.leftMargin: 12
                                    implicitWidth: 14
                                    implicitHeight: 14
                                    radius: 7
                                    color: "transparent"
                                    border.width: 1.5
                                    border.color: Theme.tertiaryText
                                }
                                OutlineField {
                                    id: itemField
                                    Layout.fillWidth: true
                                    text: itemRow.modelData.text
                                    placeholderText: "New item"
                                    accessibleName: "Item " + (itemRow.index + 1) + " of section " + (block.sectionIndex + 1)
                                    maximumLength: 300
                                    onTextChanged: root.editor.setItemText(block.sectionIndex, itemRow.index, text)
                                    onEnterPressed: root.editor.insertItem(block.sectionIndex, itemRow.index)
                                    onBackspaceOnEmpty: root.editor.removeEmptyItem(block.sectionIndex, itemRow.index)
                                }
                                IconAction {
                                    id: itemMenuButton
                                    iconName: "ellipsis"
                                    iconSize: 15
                                    name: "Options for item " + (itemRow.index + 1) + " of section " + (block.sectionIndex + 1)
                                    onClicked: itemMenu.popup(itemMenuButton, 0, itemMenuButton.height)
                                    ActionMenu {
                                        id: itemMenu
                                        ActionMenuItem {
                                            text: "Move up"
                                            iconName: "arrow-up"
                                            enabled: itemRow.index > 0
                                            onTriggered: root.editor.moveItem(block.sectionIndex, itemRow.index, -1)
                                        }
                                        ActionMenuItem {
                                            text: "Move down"
                                            iconName: "arrow-down"
                                            enabled: itemRow.index < items.count - 1
                                            onTriggered: root.editor.moveItem(block.sectionIndex, itemRow.index, 1)
                                        }
                                        Repeater {
                                            model: itemMenu.opened ? root.editor.moveTargets(block.sectionIndex) : []
                                            delegate: ActionMenuItem {
                                                required property var modelData
                                                text: "Move to " + modelData.label
                                                iconName: "corner-down-right"
                                                onTriggered: root.editor.moveItemTo(block.sectionIndex, itemRow.index,
                                                                                    modelData.index)
                                            }
                                        }
                                        ActionMenuItem {
                                            text: "Remove item"
                                            iconName: "trash-2"
                                            destructive: true
                                            onTriggered: root.editor.removeItem(block.sectionIndex, itemRow.index)
                                        }
                                    }
                                }
                            }
                        }
                        ActionButton {
                            kind: "plain"
                            compact: true
                            iconName: "plus"
                            text: "Add item"
                            Accessible.name: "Add item to section " + (block.sectionIndex + 1)
                            onClicked: root.editor.insertItem(block.sectionIndex, items.count - 1)
                        }
                    }
                }
            }

            ActionButton {
                iconName: "plus"
                text: "Add section"
                onClicked: root.editor.addSection()
            }

            // Recent runs
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: root.recent.length > 0
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Recent runs"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    ActionButton {
                        kind: "plain"
                        compact: true
                        text: "Full history"
                        onClicked: Router.navigate("/checklists?tab=history&template=" + encodeURIComponent(root.templateId))
                    }
                }
                Repeater {
                    model: root.recent
                    delegate: RunCard {
                        required property var modelData
                        Layout.fillWidth: true
                        compact: true
                        card: modelData
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: root.editor.footer
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
    }
}
