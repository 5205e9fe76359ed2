import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The bottom bar of narrow windows: Today, Tasks, Habits, Finance, More.
Rectangle {
    id: root
    property real bottomInset: 0
    color: Theme.surface
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Bottom bar"

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.separator
    }

    RowLayout {
        anchors.fill: parent
        anchors.bottomMargin: root.bottomInset
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        spacing: 0

        Repeater {
            model: Navigation.bottomEntries
            delegate: T.AbstractButton {
                id: tab
                required property var modelData
                readonly property bool active: Navigation.activeBottomPath === tab.modelData.path
                readonly property int badge: Navigation.bottomBadges[tab.modelData.path] || 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: tab.modelData.label
                activeFocusOnTab: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: tab.text
                Accessible.selected: tab.active
                Accessible.description: tab.badge > 0 ? String(tab.badge) : ""
                onClicked: Router.navigate(tab.modelData.path)

                background: Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 12
                    color: tab.down ? Theme.fill : "transparent"
                    border.width: tab.visualFocus ? 2 : 0
                    border.color: Theme.accent
                }
                contentItem: Item {
                    ColumnLayout {
                        anchors.centerIn: parent
                        spacing: 3
                        Item {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 26
                            implicitHeight: 24
                            Icon {
                                anchors.centerIn: parent
                                name: tab.modelData.icon
                                size: 22
                                color: tab.active ? Theme.accent : Theme.secondaryText
                            }
                            Badge {
                                visible: tab.badge > 0
                                x: parent.width - 8
                                y: -5
                                strong: true
                                tint: Theme.danger
                                text: tab.badge
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.alignment: Qt.AlignHCenter
                            text: tab.text
                            color: tab.active ? Theme.accent : Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.weight: tab.active ? Font.DemiBold : Font.Medium
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }
}
