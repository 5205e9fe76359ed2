import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Courses and certifications ("/career/courses"): in progress first, then
// planned, paused, completed and dropped; each card with its progress and,
// for one that expires, when.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Education.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Education.state === "loading"
            text: "Loading courses"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Education.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your courses"
            message: Education.errorText
            actionText: "Reload"
            onActionTriggered: Education.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Education.state === "ready"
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
                        text: "Career"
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
                        text: "Courses & certifications"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    objectName: "addCourseButton"
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "Add"
                    onClicked: EducationDialogs.open("course")
                }
            }
            CareerTabs { current: "/career/courses" }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Education.courseCards.length === 0
                iconName: "award"
                title: "Courses and certificates"
                message: "Track courses you're taking and certificates that expire. You'll get a reminder before one runs out."
                actionText: "Add one"
                onActionTriggered: EducationDialogs.open("course")
            }

            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: Education.courseCards
                    delegate: Card {
                        id: card
                        required property var modelData
                        objectName: "course:" + card.modelData.title
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        padding: 16
                        ColumnLayout {
                            width: parent.width
                            spacing: 6
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: card.modelData.title
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    wrapMode: Text.Wrap
                                }
                                Icon {
                                    Layout.alignment: Qt.AlignTop
                                    visible: card.modelData.certificate
                                    name: "award"
                                    size: 16
                                    color: Theme.secondaryText
                                }
                                IconAction {
                                    id: menuButton
                                    Layout.alignment: Qt.AlignTop
                                    objectName: "courseOptions"
                                    iconName: "ellipsis"
                                    name: "Options for “" + card.modelData.title + "”"
                                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                                    ActionMenu {
                                        id: menu
                                        ActionMenuItem {
                                            text: "Edit"
                                            iconName: "pencil"
                                            onTriggered: EducationDialogs.open("course", { "id": card.modelData.id })
                                        }
                                        ActionMenuItem {
                                            text: "Delete"
                                            iconName: "trash-2"
                                            destructive: true
                                            onTriggered: EducationDialogs.open("delete", { "kind": "course", "id": card.modelData.id })
                                        }
                                    }
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: card.modelData.meta
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                Rectangle {
                                    Layout.fillWidth: true
                                    implicitHeight: 6
                                    radius: 3
                                    color: Theme.fill
                                    Accessible.role: Accessible.ProgressBar
                                    Accessible.name: "Progress " + card.modelData.progressText
                                    Rectangle {
                                        width: parent.width * card.modelData.progress / 100
                                        height: parent.height
                                        radius: 3
                                        color: card.modelData.progress >= 100 ? Theme.success : Theme.accent
                                    }
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: card.modelData.progressText
                                    color: Theme.secondaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: card.modelData.expiryText.length > 0
                                text: card.modelData.expiryText
                                color: card.modelData.expiryTone === "danger" ? Theme.danger
                                       : card.modelData.expiryTone === "warning" ? Theme.warning : Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.weight: card.modelData.expiryTone.length > 0 ? Font.DemiBold : Font.Normal
                            }
                        }
                    }
                }
            }
        }
    }
}
