import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The tag input: the tags as chips, then a field. Enter or a typed comma
// adds what was typed, leaving the field adds it too, Backspace in the empty
// field removes the last tag. Known tags not yet on the list are offered
// while typing. Every change emits edited(tags); the owner sets `tags`.
ColumnLayout {
    id: root
    property string label: "Tags"
    property var tags: []
    property var suggestions: []
    property string error
    property int limit: 20
    // Shown when a tag is refused because the list is full.
    property string fullMessage: "Use at most 20 tags."
    property string refusal
    readonly property alias input: input
    signal edited(var tags)
    spacing: 6

    readonly property var offered: input.activeFocus ? TagRules.offered(root.suggestions, root.tags, input.text) : []

    function addTyped() {
        if (input.text.trim().length === 0) {
            input.text = ""
            return
        }
        const result = TagRules.add(root.tags, input.text, root.limit)
        input.text = ""
        root.refusal = result.full ? root.fullMessage : ""
        if (result.tags.length !== root.tags.length)
            root.edited(result.tags)
    }
    function addTag(tag) {
        input.text = tag
        root.addTyped()
        input.forceActiveFocus()
    }
    function removeAt(index) {
        const next = root.tags.slice()
        next.splice(index, 1)
        root.refusal = ""
        root.edited(next)
    }

    Text {
        textFormat: Text.PlainText
        visible: root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    Rectangle {
        id: frame
        Layout.fillWidth: true
        implicitHeight: Math.max(40, flow.implicitHeight + 12)
        radius: 10
        color: Theme.field
        border.width: input.activeFocus ? 2 : 1
        border.color: root.error.length > 0 || root.refusal.length > 0 ? Theme.danger : (input.activeFocus ? Theme.accent : Theme.separator)

        Flow {
            id: flow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 6

            Repeater {
                model: root.tags
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    height: 28
                    width: chipRow.implicitWidth + 14
                    radius: 14
                    color: Theme.accentSoft
                    Row {
                        id: chipRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: "#" + chip.modelData
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        T.ToolButton {
                            id: removeChip
                            anchors.verticalCenter: parent.verticalCenter
                            implicitWidth: 22
                            implicitHeight: 22
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "Remove tag “" + chip.modelData + "”"
                            onClicked: root.removeAt(chip.index)
                            contentItem: Icon { name: "x"; size: 13; color: Theme.secondaryText }
                            background: Rectangle {
                                radius: 11
                                color: removeChip.hovered ? Theme.fill : "transparent"
                                border.width: removeChip.visualFocus ? 2 : 0
                                border.color: Theme.accent
                            }
                        }
                    }
                }
            }

            T.TextField {
                id: input
                width: Math.min(flow.width, Math.max(170, input.contentWidth + 24))
                height: 28
                verticalAlignment: TextInput.AlignVCenter
                leftPadding: 4
                color: Theme.text
                selectionColor: Theme.accentSoft
                selectedTextColor: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                placeholderText: root.tags.length === 0 ? "Add tags (press Enter)" : "Add tag"
                placeholderTextColor: Theme.tertiaryText
                Accessible.name: root.label
                Accessible.description: root.error.length > 0 ? root.error : root.refusal
                onAccepted: root.addTyped()
                onTextChanged: {
                    if (input.text.indexOf(",") >= 0)
                        root.addTyped()
                }
                onActiveFocusChanged: {
                    if (!input.activeFocus)
                        root.addTyped()
                }
                Keys.onPressed: (event) => {
                    if (event.key === Qt.Key_Backspace && input.text.length === 0 && root.tags.length > 0) {
                        root.removeAt(root.tags.length - 1)
                        event.accepted = true
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    leftPadding: input.leftPadding
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text.length === 0 && !input.preeditText
                    text: input.placeholderText
                    color: input.placeholderTextColor
                    font: input.font
                    elide: Text.ElideRight
                }
            }
        }
    }

    Flow {
        Layout.fillWidth: true
        visible: root.offered.length > 0
        spacing: 6
        Repeater {
            model: root.offered
            delegate: T.Button {
                id: offer
                required property string modelData
                implicitHeight: 26
                implicitWidth: offerText.implicitWidth + 18
                text: "#" + offer.modelData
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.name: "Add tag “" + offer.modelData + "”"
                onClicked: root.addTag(offer.modelData)
                contentItem: Text {
                    id: offerText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: offer.text
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                background: Rectangle {
                    radius: 13
                    color: offer.hovered ? Theme.accentSoft : Theme.fill
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        readonly property string message: root.error.length > 0 ? root.error : root.refusal
        visible: message.length > 0
        text: message
        color: Theme.danger
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
