import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The page of one smart view ("/tasks/today") or one list
// ("/tasks/list/{id}"): heading and count, search (`q`) and tag filter
// (`tag`) in the route, the overdue banner, quick add, the tasks (grouped by
// day on Upcoming, reorderable where the page allows it), the list's
// completed tasks on request, and the loading, error, empty and not-found
// states. N opens the new-task editor and / the search, unless a field has
// the focus or a dialog is open.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property var page: Tasks.createPage("", "")
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    // What the search field shows; the page searches for it at once.
    property string searchText

    function syncRoute() {
        const params = root.params || {}
        root.page.view = params.view || ""
        root.page.listId = params.listId || ""
        const query = root.query || {}
        root.page.tag = query.tag || ""
        const q = query.q || ""
        // A route written a moment ago from the field may lag behind it.
        if (!routeTimer.running && q !== root.searchText)
            root.searchText = q
    }
    onSearchTextChanged: {
        root.page.query = root.searchText
    }
    onParamsChanged: root.syncRoute()
    onQueryChanged: root.syncRoute()
    Component.onCompleted: root.syncRoute()

    function writeRoute(q, tag) {
        Router.navigate(root.page.location(q, tag))
    }
    function openNewTask() {
        TaskDialogs.open("task", root.page.presets)
    }
    function setTag(tag) {
        routeTimer.stop()
        root.writeRoute(root.searchText, tag)
    }
    function clearSearch() {
        routeTimer.stop()
        root.searchText = ""
        root.writeRoute("", root.page.tag)
    }

    PageShortcut {
        key: "n"
        enabled: root.page.state === "ready" && !TaskDialogs.isOpen
        onActivated: root.openNewTask()
    }
    PageShortcut {
        key: "/"
        enabled: root.page.state === "ready" && !TaskDialogs.isOpen
        onActivated: {
            if (taskList.headerItem)
                taskList.headerItem.focusSearch()
        }
    }

    // The route follows the search field a moment after typing stops; the
    // list follows at once.
    Timer {
        id: routeTimer
        interval: 300
        onTriggered: root.writeRoute(root.searchText, root.page.tag)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Loading, load error and not found fill the page.
    Item {
        anchors.fill: parent
        visible: root.page.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: root.page.state === "loading"
            text: "Loading tasks"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.page.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your tasks"
            message: root.page.errorText
            actionText: "Reload"
            onActionTriggered: Tasks.reload()
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: root.page.state === "notFound"
            iconName: "circle-alert"
            title: "List not found"
            message: "This list may have been deleted."
            actionText: "Go to Today"
            onActionTriggered: Router.navigate("/tasks/today")
        }
    }

    ReorderList {
        id: taskList
        anchors.fill: parent
        visible: root.page.state === "ready"
        clip: true
        model: root.page.tasks
        reorderable: root.page.reorderable
        leftMargin: Math.max(root.sideMargin, (width - 820) / 2)
        rightMargin: leftMargin
        bottomMargin: 32
        spacing: 0
        onMoveRequested: (from, to) => TaskActions.reorder(root.page.tasks.idsAfterMove(from, to))

        section.property: root.page.grouped ? "dueDate" : ""
        section.criteria: ViewSection.FullString
        section.delegate: Item {
            id: dayHeading
            required property string section
            width: taskList.width - taskList.leftMargin - taskList.rightMargin
            height: 44
            readonly property var heading: {
                Formats.revision
                Formats.today
                return Tasks.dayHeading(dayHeading.section)
            }
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 6
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    text: dayHeading.heading.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    visible: dayHeading.heading.date.length > 0
                    text: dayHeading.heading.date
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    anchors.baseline: parent.children[0].baseline
                }
            }
        }

        delegate: TaskRow {
            width: taskList.width - taskList.leftMargin - taskList.rightMargin
            showList: !root.page.isList
            list: taskList
            firstInGroup: index === 0 || (root.page.grouped && ListView.previousSection !== ListView.section)
            lastInGroup: index === taskList.count - 1 || (root.page.grouped && ListView.nextSection !== ListView.section)
            onTagClicked: (tag) => root.setTag(tag)
        }

        header: ColumnLayout {
            width: taskList.width - taskList.leftMargin - taskList.rightMargin
            spacing: 14

            function focusSearch() {
                taskList.positionViewAtBeginning()
                searchField.forceInputFocus()
            }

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
                        text: root.page.heading
                        color: root.page.color.length > 0 ? root.page.color : Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: root.page.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    visible: root.page.showClearAll
                    kind: "secondary"
                    compact: !root.wide
                    iconName: "trash-2"
                    text: "Clear all"
                    onClicked: TaskDialogs.open("deleteTasks", { "ids": root.page.tasks.ids() })
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New task"
                    Accessible.description: "Keyboard shortcut N"
                    onClicked: root.openNewTask()
                }
                IconAction {
                    id: listMenuButton
                    visible: root.page.isList
                    iconName: "ellipsis"
                    name: "List options"
                    onClicked: listMenu.popup(listMenuButton, 0, listMenuButton.height)
                    ActionMenu {
                        id: listMenu
                        ActionMenuItem {
                            text: "Edit list"
                            iconName: "pencil"
                            onTriggered: TaskDialogs.open("list", { "id": root.page.listId })
                        }
                        ActionMenuItem {
                            text: "Delete list"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: TaskDialogs.open("deleteList", { "id": root.page.listId })
                        }
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.wide && tagFilter.visible ? 2 : 1
                columnSpacing: 10
                rowSpacing: 10
                FormField {
                    id: searchField
                    Layout.fillWidth: true
                    text: root.searchText
                    placeholderText: "Search all tasks"
                    input.inputMethodHints: Qt.ImhNoPredictiveText
                    leading: Icon {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        name: "search"
                        size: 16
                        color: Theme.tertiaryText
                    }
                    trailing: IconAction {
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        visible: searchField.text.length > 0
                        implicitWidth: 26
                        implicitHeight: 26
                        iconName: "x"
                        iconSize: 14
                        name: "Clear search"
                        onClicked: root.clearSearch()
                    }
                    onTextChanged: {
                        if (searchField.text === root.searchText)
                            return
                        root.searchText = searchField.text
                        routeTimer.restart()
                    }
                    input.Keys.onEscapePressed: (event) => {
                        if (searchField.text.length > 0) {
                            root.clearSearch()
                            event.accepted = true
                        } else {
                            searchField.input.focus = false
                            taskList.forceActiveFocus()
                        }
                    }
                }
                ChoiceField {
                    id: tagFilter
                    Layout.fillWidth: !root.wide
                    Layout.preferredWidth: root.wide ? 200 : -1
                    visible: Tasks.tags.length > 0
                    label: "Tag filter"
                    showLabel: false
                    value: root.page.tag
                    options: {
                        const options = [{ "value": "", "label": "All tags" }]
                        for (const tag of Tasks.tags)
                            options.push({ "value": tag, "label": "#" + tag })
                        if (root.page.tag.length > 0 && Tasks.tags.indexOf(root.page.tag) < 0)
                            options.push({ "value": root.page.tag, "label": "#" + root.page.tag })
                        return options
                    }
                    onChosen: (value) => root.setTag(value)
                }
            }

            T.AbstractButton {
                id: banner
                Layout.fillWidth: true
                visible: root.page.overdueBanner.length > 0
                implicitHeight: 44
                text: root.page.overdueBanner
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                Accessible.role: Accessible.Link
                Accessible.name: banner.text
                onClicked: Router.navigate("/tasks/overdue")
                contentItem: RowLayout {
                    spacing: 10
                    Icon {
                        Layout.leftMargin: 14
                        name: "clock-alert"
                        size: 17
                        color: Theme.warning
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: banner.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Icon {
                        Layout.rightMargin: 12
                        name: "chevron-right"
                        size: 16
                        color: Theme.secondaryText
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, banner.hovered ? 0.22 : 0.14)
                    border.width: banner.visualFocus ? 2 : 0
                    border.color: Theme.accent
                }
            }

            FormField {
                id: quickAdd
                Layout.fillWidth: true
                visible: root.page.showQuickAdd
                placeholderText: root.page.quickAddPlaceholder
                leading: Icon {
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    name: "plus"
                    size: 16
                    color: Theme.accent
                }
                onAccepted: {
                    const presets = Object.assign({}, root.page.presets)
                    presets.tag = root.page.tag
                    if (TaskActions.quickAdd(quickAdd.text, presets))
                        quickAdd.text = ""
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: root.page.tip.length > 0 && root.wide
                text: root.page.tip
                color: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }

            Item { Layout.preferredHeight: 2 }
        }

        footer: ColumnLayout {
            width: taskList.width - taskList.leftMargin - taskList.rightMargin
            spacing: 10

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                Layout.bottomMargin: 20
                visible: root.page.tasks.count === 0
                iconName: root.page.searching ? "search" : (root.page.tag.length > 0 ? "tag" : "list-todo")
                title: root.page.emptyTitle
                message: root.page.emptyText
                actionText: root.page.emptyActionText
                onActionTriggered: {
                    switch (root.page.emptyAction) {
                    case "clearSearch":
                        root.clearSearch()
                        break
                    case "removeTag":
                        root.setTag("")
                        break
                    case "add":
                        root.openNewTask()
                        break
                    }
                }
            }

            ActionButton {
                Layout.topMargin: 12
                visible: root.page.isList && !root.page.searching && root.page.completedCount > 0
                kind: "plain"
                iconName: root.page.showCompleted ? "chevron-up" : "chevron-down"
                text: root.page.completedToggleText
                onClicked: root.page.showCompleted = !root.page.showCompleted
            }

            Repeater {
                model: root.page.isList && root.page.showCompleted && !root.page.searching ? root.page.completedTasks : null
                delegate: TaskRow {
                    Layout.fillWidth: true
                    showList: false
                    firstInGroup: index === 0
                    lastInGroup: index === root.page.completedCount - 1
                    onTagClicked: (tag) => root.setTag(tag)
                }
            }
        }
    }
}
