import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A labelled choice among a few options: `options` is a list of
// {"value", "label"}; `value` is the chosen one. Choosing emits chosen().
// The accessible name is the label.
ColumnLayout {
    id: root
    property string label
    property var options: []
    property string value
    property string error
    property bool showLabel: true
    readonly property alias box: box
    signal chosen(string value)
    spacing: 6

    function indexOfValue(value) {
        for (let i = 0; i < root.options.length; ++i) {
            if (root.options[i].value === value)
                return i
        }
        return -1
    }

    Text {
        textFormat: Text.PlainText
        visible: root.showLabel && root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    T.ComboBox {
        id: box
        Layout.fillWidth: true
        implicitHeight: 40
        implicitWidth: 160
        model: root.options
        textRole: "label"
        valueRole: "value"
        currentIndex: root.indexOfValue(root.value)
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.label
        Accessible.description: root.error
        onActivated: (index) => root.chosen(root.options[index].value)

        contentItem: Text {
            textFormat: Text.PlainText
            leftPadding: 12
            rightPadding: 30
            verticalAlignment: Text.AlignVCenter
            text: box.displayText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        indicator: Icon {
            x: box.width - width - 10
            y: (box.height - height) / 2
            name: "chevrons-up-down"
            size: 15
            color: Theme.secondaryText
        }
        background: Rectangle {
            radius: 10
            color: box.hovered ? Theme.fill : Theme.field
            border.width: box.visualFocus || box.popup.visible ? 2 : 1
            border.color: root.error.length > 0 ? Theme.danger : (box.visualFocus || box.popup.visible ? Theme.accent : Theme.separator)
        }
        delegate: T.ItemDelegate {
            id: option
            required property int index
            required property var modelData
            width: box.width - 12
            implicitHeight: 36
            text: option.modelData.label
            highlighted: box.highlightedIndex === option.index
            hoverEnabled: true
            Accessible.name: option.text
            contentItem: Text {
                textFormat: Text.PlainText
                leftPadding: 10
                verticalAlignment: Text.AlignVCenter
                text: option.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: box.currentIndex === option.index ? Font.DemiBold : Font.Normal
                elide: Text.ElideRight
            }
            background: Rectangle {
                radius: 8
                color: option.highlighted || option.hovered ? Theme.fill : "transparent"
            }
        }
        popup: T.Popup {
            y: box.height + 4
            width: box.width
            implicitHeight: Math.min(list.contentHeight + 12, 320)
            padding: 6
            contentItem: ListView {
                id: list
                clip: true
                model: box.popup.visible ? box.delegateModel : null
                currentIndex: box.highlightedIndex
                spacing: 0
            }
            background: Rectangle {
                radius: 12
                color: Theme.raised
                border.width: 1
                border.color: Theme.separator
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        visible: root.error.length > 0
        text: root.error
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
