import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Excl. BTW", a row per BTW group, then the total above a rule.
ColumnLayout {
    id: root
    property var totals: ({})
    spacing: 4
    RowLayout {
        Layout.fillWidth: true
        BizText { Layout.fillWidth: true; text: "Excl. BTW"; secondary: true }
        BizText { text: root.totals.net || ""; wrapMode: Text.NoWrap }
    }
    Repeater {
        model: root.totals.groups || []
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            BizText { Layout.fillWidth: true; text: modelData.label; secondary: true }
            BizText { text: modelData.amount; wrapMode: Text.NoWrap }
        }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.separator }
    RowLayout {
        Layout.fillWidth: true
        BizText { Layout.fillWidth: true; text: "Total"; strong: true }
        BizText { objectName: "grossTotal"; text: root.totals.gross || ""; strong: true; wrapMode: Text.NoWrap }
    }
}
