import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// A run as a card: colour square with the percentage (a tick when
// finished), name, "{done} of {total} done", when it finished, is due or
// started; finished runs say how long they took, open ones show a bar.
// Clicking opens the run page.
T.Button {
    id: root
    property var card: ({})
    property bool compact: false

    implicitWidth: 320
    implicitHeight: row.implicitHeight + (root.compact ? 20 : 28)
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: (root.card.name || "") + ", " + (root.card.progressText || "")
    onClicked: Router.navigate("/checklists/run/" + root.card.runId)

    background: Rectangle {
        radius: 14
        color: root.hovered ? Theme.raised : Theme.surface
        border.width: root.visualFocus ? 2 : (Theme.dark ? 1 : 0)
        border.color: root.visualFocus ? Theme.accent : Theme.separator
    }

    contentItem: Item {
        RowLayout {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12
            ColorSquare {
                tint: root.card.runColor || "#34C759"
                percent: root.card.percent === undefined ? 0 : root.card.percent
                finished: !!root.card.finished
                size: root.compact ? 34 : 42
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.card.name || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: {
                        const parts = [root.card.progressText || "", root.card.whenText || ""]
                        if (!root.compact && root.card.finished && root.card.tookText)
                            parts.push(root.card.tookText)
                        return parts.filter(p => p.length > 0).join(" · ")
                    }
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: !root.compact && !root.card.finished
                    implicitHeight: 6
                    radius: 3
                    color: Theme.fill
                    Rectangle {
                        width: parent.width * (root.card.fraction || 0)
                        height: parent.height
                        radius: 3
                        color: root.card.runColor || Theme.accent
                    }
                }
            }
            Icon {
                name: "chevron-right"
                size: 16
                color: Theme.tertiaryText
            }
        }
    }
}
