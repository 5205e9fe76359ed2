import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Import preview": what the chosen file would change, merge or replace,
// then Import / Replace my data. Nothing changes before the button.
EditDialog {
    id: root
    objectName: "importPreviewDialog"
    readonly property bool replacing: DataPage.mode === "replace"
    title: "Import preview"
    description: DataPage.previewDescription
    submitText: root.replacing ? "Replace my data" : "Import"
    submitKind: root.replacing ? "destructive" : "primary"
    submitEnabled: !DataPage.nothingToImport
    busyText: "Importing…"
    busy: DataPage.action === "import"
    preferredWidth: 600

    onSubmitted: DataPage.applyImport()
    onClosed: {
        if (DataPage.previewOpen)
            DataPage.cancelPreview()
    }

    Text {
        textFormat: Text.PlainText
        text: "How to import"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    SegmentedControl {
        Layout.fillWidth: true
        accessibleName: "How to import"
        value: DataPage.mode
        options: [{ "value": "merge", "label": "Merge" }, { "value": "replace", "label": "Replace" }]
        onPicked: (mode) => DataPage.setMode(mode)
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.replacing
              ? "Your data becomes exactly what is in this backup, including its settings. Anything not in the backup is removed."
              : "Adds what you don’t have yet. When both have the same item, the most recently edited copy wins. Nothing is deleted."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    // The counts per kind.
    GridLayout {
        id: table
        Layout.fillWidth: true
        visible: DataPage.previewRows.length > 0
        columns: root.replacing ? 5 : 4
        columnSpacing: 12
        rowSpacing: 6
        readonly property var headings: root.replacing ? ["Type", "New", "Updated", "Same", "Removed"]
                                                       : ["Type", "New", "Updated", "Same"]
        Repeater {
            model: table.headings
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                required property int index
                Layout.fillWidth: index === 0
                horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                text: modelData
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        Repeater {
            model: {
                const cells = []
                const keys = root.replacing ? ["title", "added", "updated", "same", "removed"]
                                            : ["title", "added", "updated", "same"]
                for (const row of DataPage.previewRows)
                    for (const key of keys)
                        cells.push({ "text": row[key], "first": key === "title" })
                return cells
            }
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                Layout.fillWidth: modelData.first
                horizontalAlignment: modelData.first ? Text.AlignLeft : Text.AlignRight
                text: modelData.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: DataPage.skippedText.length > 0
        text: DataPage.skippedText
        color: Theme.warning
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    Repeater {
        model: DataPage.problems
        delegate: Text {
            textFormat: Text.PlainText
            required property string modelData
            Layout.fillWidth: true
            text: "• " + modelData
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: DataPage.removedText
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text.length > 0
        text: DataPage.keptText
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: DataPage.nothingToImport
        text: "You already have everything in this backup. There is nothing to import."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
}
