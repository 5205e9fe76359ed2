import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Wishlist ("/wishlist"): wanted, bought and dropped wishes.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    property string view: "wanted"
    readonly property var shown: root.view === "bought" ? Wishlist.bought
                               : root.view === "dropped" ? Wishlist.dropped : Wishlist.wanted

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Wishlist.state === "loading"
        text: "Loading wishlist"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Wishlist.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your wishlist"
        message: Wishlist.errorText
        actionText: "Reload"
        onActionTriggered: Wishlist.reload()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Wishlist.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Wishlist"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: Wishlist.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                ActionButton {
                    kind: "primary"
                    text: "New wish"
                    iconName: "plus"
                    compact: !root.wide
                    onClicked: WishDialogs.open("wish")
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Wishlist.isEmpty
                iconName: "gift"
                title: "What would you like to buy?"
                message: Wishlist.emptyText
                actionText: "Add a wish"
                onActionTriggered: WishDialogs.open("wish")
            }
            SegmentedControl {
                visible: !Wishlist.isEmpty
                accessibleName: "Show"
                options: [{ value: "wanted", label: "Wanted (" + Wishlist.wanted.length + ")" },
                          { value: "bought", label: "Bought (" + Wishlist.bought.length + ")" },
                          { value: "dropped", label: "Dropped (" + Wishlist.dropped.length + ")" }]
                value: root.view
                onPicked: value => root.view = value
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: !Wishlist.isEmpty && root.shown.length === 0
                text: "Nothing here yet."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            GridLayout {
                Layout.fillWidth: true
                visible: !Wishlist.isEmpty
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: root.shown
                    delegate: WishCard {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.alignment: Qt.AlignTop
                        wish: modelData
                    }
                }
            }
        }
    }
}
