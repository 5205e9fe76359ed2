import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// A trip's ID warnings from the vault, each with "Open in Vault"; red when
// a document expires before the trip ends, else amber.
Rectangle {
    id: root
    property var warnings: []
    property bool anyExpired: false
    visible: root.warnings.length > 0
    implicitHeight: warningColumn.implicitHeight + 20
    radius: 12
    readonly property color tone: root.anyExpired ? Theme.danger : Theme.warning
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    border.width: 1
    border.color: tone
    ColumnLayout {
        id: warningColumn
        anchors.fill: parent
        anchors.margins: 10
        spacing: 6
        Repeater {
            model: root.warnings
            delegate: RowLayout {
                id: warning
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Icon { name: "triangle-alert"; color: root.tone }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: warning.modelData.text
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
                ActionButton {
                    kind: "plain"
                    compact: true
                    text: "Open in Vault"
                    onClicked: VaultDialogs.open("item", { id: warning.modelData.itemId })
                }
            }
        }
    }
}
