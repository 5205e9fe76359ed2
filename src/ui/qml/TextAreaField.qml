import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// A multi-line text field with its label and an error line; it grows with
// its text up to maxHeight, then scrolls. The accessible name is the label.
ColumnLayout {
    id: root
    property string label
    property string error
    property string hint
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area
    property real minHeight: 72
    property real maxHeight: 180
    spacing: 6

    Text {
        textFormat: Text.PlainText
        visible: root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Math.max(root.minHeight, Math.min(root.maxHeight, area.implicitHeight + 4))
        radius: 10
        color: Theme.field
        border.width: area.activeFocus ? 2 : 1
        border.color: root.error.length > 0 ? Theme.danger : (area.activeFocus ? Theme.accent : Theme.separator)

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            contentWidth: width
            contentHeight: area.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            // Scrolls the cursor into view. Before the field is laid out (no
            // height yet) there is nothing to scroll: doing it anyway would
            // leave the text scrolled out of sight once the field has its size.
            function ensureVisible(r) {
                if (flick.height <= 0)
                    return
                if (flick.contentY >= r.y)
                    flick.contentY = r.y
                else if (flick.contentY + flick.height <= r.y + r.height)
                    flick.contentY = r.y + r.height - flick.height
            }
            function keepInRange() {
                flick.contentY = Math.max(0, Math.min(flick.contentY, flick.contentHeight - flick.height))
            }
            onHeightChanged: flick.keepInRange()
            onContentHeightChanged: flick.keepInRange()

            T.TextArea {
                id: area
                width: flick.width
                padding: 10
                // A template text area's own height is its text alone: the
                // padding would push the text out of it, and out of sight.
                implicitHeight: contentHeight + topPadding + bottomPadding
                wrapMode: TextEdit.Wrap
                color: Theme.text
                selectionColor: Theme.accentSoft
                selectedTextColor: Theme.text
                placeholderTextColor: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                Accessible.name: root.label.length > 0 ? root.label : area.placeholderText
                Accessible.description: root.error.length > 0 ? root.error : root.hint
                onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                Keys.onTabPressed: (event) => {
                    area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    event.accepted = true
                }

                Text {
                    textFormat: Text.PlainText
                    x: area.leftPadding
                    y: area.topPadding
                    width: area.width - area.leftPadding - area.rightPadding
                    visible: area.text.length === 0 && !area.preeditText
                    text: area.placeholderText
                    color: area.placeholderTextColor
                    font: area.font
                    elide: Text.ElideRight
                }
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        visible: root.error.length > 0 || root.hint.length > 0
        text: root.error.length > 0 ? root.error : root.hint
        color: root.error.length > 0 ? Theme.danger : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: root.error.length > 0 ? Accessible.AlertMessage : Accessible.StaticText
        Accessible.name: text
    }
}
