import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// On narrow screens the three finance pages share this switch: "Overview",
// "Bills", "Budgets" (wide screens have the same entries in the sidebar).
RowLayout {
    id: root
    property string current // "/finance", "/finance/bills" or "/finance/budgets"
    spacing: 4
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Finance pages"

    Repeater {
        model: [
            { "label": "Overview", "path": "/finance" },
            { "label": "Bills", "path": "/finance/bills" },
            { "label": "Budgets", "path": "/finance/budgets" }
        ]
        delegate: T.Button {
            id: tab
            required property var modelData
            readonly property bool active: root.current === tab.modelData.path
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 34
            text: tab.modelData.label
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.PageTab
            Accessible.name: tab.text
            Accessible.selected: tab.active
            onClicked: Router.navigate(tab.modelData.path)
            contentItem: Text {
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: tab.text
                color: tab.active ? Theme.onAccent : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: tab.active ? Font.DemiBold : Font.Normal
            }
            background: Rectangle {
                radius: 9
                color: tab.active ? Theme.accent : Theme.fill
                border.width: tab.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }
}
