import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui
import Quillor.Checklists

// Checklists in progress, newest first: four compact run cards and
// "and n more".
WidgetFrame {
    id: root
    readonly property var runs: Checklists.active
    iconName: "list-checks"
    tint: "#34C759"
    title: "Checklists"
    subtitle: root.runs.length > 0 ? root.runs.length + " in progress" : ""
    seeAllLabel: "See all checklists"
    seeAllLink: root.runs.length > 0 ? "/checklists?tab=active"
        : (Checklists.templateCount > 0 ? "/checklists?tab=templates" : "")
    status: Checklists.state === "ready" ? "ready" : (Checklists.state === "error" ? "error" : "loading")
    errorText: Checklists.errorText
    empty: root.runs.length === 0
    emptyIcon: "list-checks"
    emptyText: Checklists.templateCount > 0 ? "No checklists in progress." : "No checklist templates yet."
    emptyAction: Checklists.templateCount > 0 ? "" : "Create a template"
    onEmptyActionTriggered: ChecklistDialogs.open("newTemplate")

    Repeater {
        model: root.runs.slice(0, 4)
        delegate: RunCard {
            required property var modelData
            Layout.fillWidth: true
            compact: true
            card: modelData
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: root.runs.length > 4
        text: "and " + (root.runs.length - 4) + " more"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
