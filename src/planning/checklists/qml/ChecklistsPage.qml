import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The checklists page ("/checklists"): heading with the template and
// in-progress counts, "New template", the "Show" switch between In
// progress, Templates and History (the address's `tab`, and `template` for
// the history's filter), and the loading, error and empty states.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property string tab: Checklists.state === "ready" ? Checklists.tabFor(root.query.tab || "") : ""
    readonly property string historyTemplate: root.query.template || ""
    readonly property bool nothingYet: Checklists.templateCount === 0 && Checklists.openCount === 0
                                       && Checklists.finishedCount === 0
    readonly property var historyCards: {
        Checklists.active // follow the store
        return root.tab === "history" ? Checklists.history(root.historyTemplate) : []
    }

    function show(tab) {
        Router.navigate("/checklists?tab=" + tab)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Checklists.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Checklists.state === "loading"
            text: "Loading checklists"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Checklists.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your checklists"
            message: Checklists.errorText
            actionText: "Reload"
            onActionTriggered: Checklists.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Checklists.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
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
                        text: "Checklists"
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
                        text: Checklists.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New template"
                    onClicked: ChecklistDialogs.open("newTemplate")
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: root.nothingYet
                iconName: "list-checks"
                title: "Never forget a step"
                message: "Make a reusable checklist once (packing, a weekly reset, closing the month) and start a fresh copy whenever you need it. It can even repeat by itself."
                actionText: "Create a template"
                onActionTriggered: ChecklistDialogs.open("newTemplate")
            }

            // "Show": the three tabs side by side.
            Rectangle {
                Layout.fillWidth: true
                visible: !root.nothingYet
                implicitHeight: 40
                radius: 10
                color: Theme.field
                border.width: 1
                border.color: Theme.separator
                Accessible.role: Accessible.PageTabList
                Accessible.name: "Show"
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 3
                    spacing: 3
                    Repeater {
                        model: Checklists.tabs
                        delegate: T.Button {
                            id: segment
                            required property var modelData
                            readonly property bool chosen: root.tab === segment.modelData.value
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.fillHeight: true
                            text: segment.modelData.label
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.PageTab
                            Accessible.name: segment.text
                            Accessible.checked: segment.chosen
                            onClicked: root.show(segment.modelData.value)
                            contentItem: Text {
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: segment.text
                                color: segment.chosen ? Theme.text : Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: segment.chosen ? Font.DemiBold : Font.Normal
                                elide: Text.ElideRight
                            }
                            background: Rectangle {
                                radius: 8
                                color: segment.chosen ? Theme.surface : (segment.hovered ? Theme.fill : "transparent")
                                border.width: segment.visualFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                        }
                    }
                }
            }

            // In progress
            ColumnLayout {
                Layout.fillWidth: true
                visible: !root.nothingYet && root.tab === "active"
                spacing: 10
                EmptyState {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: Checklists.openCount === 0
                    iconName: "list-checks"
                    title: "Nothing in progress"
                    message: "Start a checklist from one of your templates. Repeating templates appear here by themselves on their day."
                    actionText: Checklists.templateCount > 0 ? "Choose a template" : "Create a template"
                    onActionTriggered: {
                        if (Checklists.templateCount > 0)
                            root.show("templates")
                        else
                            ChecklistDialogs.open("newTemplate")
                    }
                }
                Repeater {
                    model: root.tab === "active" ? Checklists.active : []
                    delegate: RunCard {
                        required property var modelData
                        Layout.fillWidth: true
                        card: modelData
                    }
                }
            }

            // Templates
            ColumnLayout {
                Layout.fillWidth: true
                visible: !root.nothingYet && root.tab === "templates"
                spacing: 10
                EmptyState {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: Checklists.templateCount === 0
                    iconName: "list-checks"
                    title: "No templates"
                    message: "A template is the master copy you start checklists from."
                    actionText: "Create a template"
                    onActionTriggered: ChecklistDialogs.open("newTemplate")
                }
                Repeater {
                    model: root.tab === "templates" ? Checklists.templateCards : []
                    delegate: TemplateCard {
                        required property var modelData
                        Layout.fillWidth: true
                        card: modelData
                    }
                }
            }

            // History
            ColumnLayout {
                Layout.fillWidth: true
                visible: !root.nothingYet && root.tab === "history"
                spacing: 10
                ChoiceField {
                    Layout.fillWidth: true
                    Layout.maximumWidth: 360
                    visible: Checklists.historyFilters.length > 1
                    label: "Checklist"
                    showLabel: false
                    options: Checklists.historyFilters
                    value: root.historyTemplate
                    onChosen: (value) => Router.navigate("/checklists?tab=history"
                                                         + (value.length > 0 ? "&template=" + encodeURIComponent(value) : ""))
                }
                EmptyState {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: root.historyCards.length === 0
                    iconName: "history"
                    title: "No finished checklists yet"
                    message: "When you finish a checklist it is kept here, with what you did and didn't tick off."
                }
                Repeater {
                    model: root.historyCards
                    delegate: RunCard {
                        required property var modelData
                        Layout.fillWidth: true
                        card: modelData
                    }
                }
            }
        }
    }
}
