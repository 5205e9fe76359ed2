import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui
import QtQuick.Templates as T

// Shown when an import failed after the data was replaced and putting it
// back failed too: the data from before is still held, to restore or save.
ModalSheet {
    id: root
    objectName: "importRecoveryDialog"
    signal saveRequested()
    busy: DataPage.busy
    closePolicy: T.Popup.NoAutoClose
    preferredWidth: 480

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "The import did not finish"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: DataPage.recoveryMessage
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            ActionButton {
                text: "Save as backup…"
                enabled: !DataPage.busy
                onClicked: root.saveRequested()
            }
            ActionButton {
                text: "Restore my data"
                kind: "primary"
                enabled: !DataPage.busy
                onClicked: DataPage.retryRestore()
            }
        }
    }
}
