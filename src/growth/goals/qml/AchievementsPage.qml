import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The achievements timeline ("/goals/achievements"): achieved dreams and
// goals and reached milestones, by year, newest first.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property real sideMargin: root.width >= 720 ? 32 : 16
    readonly property var years: Dreams.achievements(Dreams.revision)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Dreams.state === "loading"
        text: "Loading your achievements"
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Dreams.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: "Achieved"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.width >= 720 ? 30 : 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "achievementsSubtitle"
                    text: Dreams.achievementsSubtitle(Dreams.revision)
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            GoalsSections { current: "/goals/achievements" }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: root.years.length === 0
                iconName: "trophy"
                title: "Nothing here yet"
                message: "Achieved dreams, goals and milestones collect here, so you can look back on how far you've come."
            }
            Repeater {
                model: root.years
                delegate: ColumnLayout {
                    id: year
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        text: year.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: year.modelData.items
                        delegate: T.AbstractButton {
                            id: item
                            required property var modelData
                            objectName: "achievement:" + item.modelData.title
                            Layout.fillWidth: true
                            implicitHeight: itemRow.implicitHeight + 24
                            focusPolicy: Qt.StrongFocus
                            hoverEnabled: true
                            Accessible.role: Accessible.Button
                            Accessible.name: item.modelData.title
                            onClicked: Router.navigate(item.modelData.target)
                            background: Rectangle {
                                radius: 12
                                color: item.hovered ? Theme.raised : Theme.surface
                                border.width: item.activeFocus ? 2 : 1
                                border.color: item.activeFocus ? Theme.accent : Theme.separator
                            }
                            contentItem: RowLayout {
                                id: itemRow
                                x: 12
                                y: 12
                                width: item.width - 24
                                spacing: 12
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    width: 36
                                    height: 36
                                    radius: 18
                                    color: item.modelData.color.length > 0 ? item.modelData.color : Theme.accent
                                    Text { anchors.centerIn: parent; text: item.modelData.symbol; font.pixelSize: 17 }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: item.modelData.title
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: item.modelData.line
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 13
                                        wrapMode: Text.Wrap
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        visible: item.modelData.text.length > 0
                                        text: item.modelData.text
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 13
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
