import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A section bar of pages that belong together: `tabs` is a list of
// [label, path]; the tab whose path is `current` is shown chosen (a page
// below it, such as one goal, may show its parent chosen). A tab navigates
// to its path unless that is already shown.
Flickable {
    id: root
    property var tabs: []
    property string current
    Layout.fillWidth: true
    implicitHeight: 40
    contentWidth: tabs.implicitWidth
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.PageTabList

    RowLayout {
        id: tabs
        spacing: 6
        Repeater {
            model: root.tabs
            delegate: T.AbstractButton {
                id: tab
                required property var modelData
                readonly property bool chosen: root.current === tab.modelData[1]
                objectName: "section:" + tab.modelData[0]
                implicitHeight: 34
                implicitWidth: label.implicitWidth + 28
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: tab.modelData[0]
                Accessible.selected: tab.chosen
                onClicked: if (Router.path !== tab.modelData[1]) Router.navigate(tab.modelData[1])
                background: Rectangle {
                    radius: 17
                    color: tab.chosen ? Theme.accent : (tab.hovered ? Theme.fill : "transparent")
                    border.width: tab.activeFocus ? 2 : 0
                    border.color: Theme.accent
                }
                contentItem: Text {
                    id: label
                    textFormat: Text.PlainText
                    text: tab.modelData[0]
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: tab.chosen ? Theme.onAccent : Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: tab.chosen ? Font.DemiBold : Font.Normal
                }
            }
        }
    }
}
