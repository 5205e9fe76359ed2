import QtQuick
import QtQuick.Layouts
import Quillor.Core

// One category's spending against its budget: the colour dot and name, the
// amounts ("€ 120,00 of € 100,00 · over"), and a bar of paid (full colour,
// the danger colour when over) then still to pay (40%).
ColumnLayout {
    id: root
    property var bar: ({})
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: (root.bar.name || "") + ": " + (root.bar.text || "")

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Rectangle {
            implicitWidth: 10
            implicitHeight: 10
            radius: 5
            color: root.bar.color || Theme.secondaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.bar.name || ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            text: root.bar.text || ""
            color: root.bar.over ? Theme.danger : Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
    Rectangle {
        id: track
        Layout.fillWidth: true
        implicitHeight: 8
        radius: 4
        color: Theme.fill
        readonly property color tint: root.bar.over ? Theme.danger : (root.bar.color || Theme.accent)
        Rectangle {
            width: track.width * Math.min(1, root.bar.paidShare || 0)
            height: parent.height
            radius: 4
            color: track.tint
        }
        Rectangle {
            x: track.width * Math.min(1, root.bar.paidShare || 0)
            width: track.width * Math.min(1 - Math.min(1, root.bar.paidShare || 0), root.bar.dueShare || 0)
            height: parent.height
            radius: 4
            color: track.tint
            opacity: 0.4
        }
    }
}
