import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// The Dreams & Goals section bar: Goals, Dreams, Vision, Letters, Achieved.
Flickable {
    id: root
    property string current: "/goals"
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
            model: [["Goals", "/goals"], ["Dreams", "/goals/dreams"], ["Vision", "/goals/vision"],
                    ["Letters", "/goals/letters"], ["Achieved", "/goals/achievements"]]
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
                onClicked: if (!tab.chosen) Router.navigate(tab.modelData[1])
                background: Rectangle {
                    radius: 17
                    color: tab.chosen ? Theme.accent : (tab.hovered ? Theme.fill : "transparent")
                    border.width: tab.activeFocus ? 2 : 0
                    border.color: Theme.accent
                }
                contentItem: Text {
                    id: label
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
