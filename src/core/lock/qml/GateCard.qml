import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The frame of every gate screen: one centred card with the emblem, a
// title and a subtitle, straight on the window's background (no fill of its
// own: the window is painted once, not twice, on the first frame).
Item {
    id: root
    property string title
    property string subtitle
    default property alias content: body.data

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        // A scroll bar of our own: the gate is the first screen, and a
        // control style's whole module costs start-up time.
        T.ScrollBar.vertical: T.ScrollBar {
            id: bar
            implicitWidth: 10
            padding: 2
            visible: bar.size < 1
            contentItem: Rectangle {
                implicitWidth: 6
                radius: 3
                color: Theme.tertiaryText
                opacity: bar.active ? 0.8 : 0.4
            }
        }

        Item {
            width: scroller.width
            height: scroller.contentHeight

            Rectangle {
                id: card
                anchors.centerIn: parent
                width: Math.min(440, parent.width - 32)
                implicitHeight: column.implicitHeight + 64
                radius: 22
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator

                ColumnLayout {
                    id: column
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 32
                    spacing: 0

                    Image {
                        Layout.alignment: Qt.AlignHCenter
                        source: "qrc:/app/quillor-128.png"
                        sourceSize.width: 56
                        sourceSize.height: 56
                        Accessible.ignored: true
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: 18
                        text: root.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        visible: root.subtitle.length > 0
                        text: root.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        lineHeight: 1.15
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    ColumnLayout {
                        id: body
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        spacing: 16
                    }
                }
            }
        }
    }
}
