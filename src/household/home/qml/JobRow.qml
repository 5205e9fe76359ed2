import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A maintenance job: title and area, due (or done) text, repeat, last done,
// cost, supplier; "Done" and the menu.
Rectangle {
    id: root
    required property var job
    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.separator

    function toneColour(tone) {
        return tone === "danger" ? Theme.danger : tone === "warning" ? Theme.warning
             : tone === "accent" ? Theme.accent : Theme.secondaryText
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        anchors.leftMargin: 16
        spacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.job.heading
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Flow {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    text: root.job.dueText
                    color: root.toneColour(root.job.tone)
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Repeater {
                    model: [root.job.repeatText, root.job.lastDoneText, root.job.spentText].filter(t => t.length > 0)
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property string modelData
                        text: modelData
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: root.job.supplier.length > 0
                    text: root.job.supplier
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.underline: true
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Qt.openUrlExternally("tel:" + root.job.phone.replace(/[^0-9+]/g, ""))
                    }
                }
            }
        }
        ActionButton {
            visible: !root.job.done
            text: "Done"
            compact: true
            iconName: "check"
            Accessible.name: "Mark " + root.job.title + " as done"
            onClicked: HomeDialogs.open("done", { id: root.job.id })
        }
        IconAction {
            iconName: "ellipsis"
            name: "Actions for " + root.job.title
            onClicked: menu.popup()
            ActionMenu {
                id: menu
                ActionMenuItem {
                    text: "Edit job"
                    iconName: "pencil"
                    onTriggered: HomeDialogs.open("job", { id: root.job.id })
                }
                ActionMenuItem {
                    text: "Log done again"
                    iconName: "check"
                    visible: root.job.done
                    height: visible ? implicitHeight : 0
                    onTriggered: HomeDialogs.open("done", { id: root.job.id })
                }
                ActionMenuItem {
                    text: "Delete job"
                    iconName: "trash-2"
                    destructive: true
                    onTriggered: HomeDialogs.open("deleteJob", { id: root.job.id })
                }
            }
        }
    }
}
