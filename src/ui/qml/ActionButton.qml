import QtQuick
import QtQuick.Templates as T
import Quillor.Core

// The one button of the interface. kind: "primary" (accent), "secondary"
// (tinted), "plain" (text only), "destructive" or "plainDestructive" (text
// only, in the danger colour). While busy it shows a
// spinner and its busy label and takes no clicks.
T.Button {
    id: root
    property string kind: "secondary"
    property bool busy: false
    property string busyText: ""
    property string iconName: ""
    property bool compact: false

    readonly property color baseColor: {
        switch (root.kind) {
        case "primary": return Theme.accent
        case "destructive": return Theme.danger
        case "plain": return "transparent"
        case "plainDestructive": return "transparent"
        default: return Theme.fill
        }
    }
    readonly property color labelColor: {
        switch (root.kind) {
        case "primary": return Theme.onAccent
        case "destructive": return Theme.textOn(Theme.danger)
        case "plain": return Theme.accent
        case "plainDestructive": return Theme.danger
        default: return Theme.text
        }
    }

    enabled: !root.busy
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: root.compact ? 30 : 38
    leftPadding: root.kind === "plain" || root.kind === "plainDestructive" ? 8 : 16
    rightPadding: leftPadding
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.DemiBold
    focusPolicy: Qt.StrongFocus
    Accessible.name: root.busy && root.busyText.length > 0 ? root.busyText : root.text
    opacity: root.enabled || root.busy ? 1 : 0.45

    contentItem: Item {
        implicitWidth: labelRow.implicitWidth
        implicitHeight: labelRow.implicitHeight
        Row {
            id: labelRow
            anchors.centerIn: parent
            spacing: 8
            // Made only while busy (most buttons never are), and named by
            // address so that drawing a button does not load the shapes
            // module the spinner draws with.
            Loader {
                active: root.busy
                visible: active
                anchors.verticalCenter: parent.verticalCenter
                source: Qt.resolvedUrl("Spinner.qml")
                onLoaded: {
                    item.size = 16
                    item.color = Qt.binding(() => root.labelColor)
                }
            }
            Icon {
                visible: !root.busy && root.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: 16
                color: root.labelColor
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.busy && root.busyText.length > 0 ? root.busyText : root.text
                font: root.font
                color: root.labelColor
                elide: Text.ElideRight
            }
        }
    }

    background: Rectangle {
        implicitHeight: root.compact ? 30 : 38
        radius: 10
        color: root.baseColor
        border.width: root.visualFocus ? 2 : 0
        border.color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.6)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.kind === "primary" || root.kind === "destructive" ? "#000000" : Theme.text
            opacity: root.down ? 0.14 : (root.hovered ? 0.06 : 0)
        }
    }
}
