import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Today's reading and media card: this year's reading goal (compact) when
// one is set, then what is in progress, the first four with their status
// and creator, and "+n more".
WidgetFrame {
    id: root
    readonly property bool hasGoal: Media.readingCard.hasGoal === true
    iconName: "library"
    tint: "#FF9F0A"
    title: "Reading & Media"
    subtitle: Media.inProgressCount > 0 ? Media.inProgressCount + " in progress" : ""
    seeAllLabel: "See all of Reading & Media"
    seeAllLink: Media.libraryEmpty ? "" : "/media"
    status: Media.state === "ready" ? "ready" : (Media.state === "error" ? "error" : "loading")
    errorText: Media.errorText
    empty: Media.libraryEmpty && !root.hasGoal
    emptyIcon: "library"
    emptyText: "Nothing in your library yet."
    emptyAction: "Add a book or film"
    onEmptyActionTriggered: MediaDialogs.open("item")

    ReadingCard {
        Layout.fillWidth: true
        visible: root.hasGoal
        compact: true
    }
    Repeater {
        model: Media.inProgress
        delegate: T.AbstractButton {
            id: item
            required property var modelData
            Layout.fillWidth: true
            implicitHeight: itemRow.implicitHeight + 8
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Link
            Accessible.name: item.modelData.title
            onClicked: Router.navigate("/media/" + item.modelData.id)
            contentItem: Item {}
            background: Rectangle {
                radius: 10
                color: item.hovered ? Theme.fill : "transparent"
                border.width: item.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
            RowLayout {
                id: itemRow
                anchors.fill: parent
                anchors.margins: 4
                spacing: 10
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 8
                    color: item.modelData.color
                    Icon {
                        anchors.centerIn: parent
                        name: item.modelData.icon
                        size: 15
                        color: "#FFFFFF"
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: item.modelData.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: item.modelData.statusLabel
                            + (item.modelData.creator.length > 0 ? " · " + item.modelData.creator : "")
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: Media.inProgressCount > 4
        text: "+" + (Media.inProgressCount - 4) + " more"
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: Media.inProgressCount === 0
        text: "Nothing in progress. Pick something from your want list."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
}
