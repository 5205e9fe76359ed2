import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core

// The card every Today widget sits in: a coloured symbol, the title, an
// optional subtitle and a "See all" link; below it a spinner while the
// module's store loads, its error when loading failed, else the widget's
// content. `emptyText` (with an optional action) stands in for content the
// widget has none of.
Rectangle {
    id: root
    default property alias content: body.data
    property string iconName: "circle"
    property color tint: Theme.accent
    property string title
    property string subtitle
    property string seeAllText: "See all"
    property string seeAllLabel: root.seeAllText
    property string seeAllLink
    // "loading", "error" or "ready".
    property string status: "ready"
    property string errorText
    property bool empty: false
    property string emptyIcon: "check"
    property string emptyText
    property string emptyAction
    signal emptyActionTriggered()

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator
    Accessible.role: Accessible.Grouping
    Accessible.name: root.title

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                implicitWidth: 30
                implicitHeight: 30
                radius: 9
                color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.16)
                Icon {
                    anchors.centerIn: parent
                    name: root.iconName
                    size: 17
                    color: root.tint
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: root.subtitle.length > 0 && root.status === "ready"
                    text: root.subtitle
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            T.Button {
                id: seeAll
                visible: root.seeAllLink.length > 0 && root.status === "ready"
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                padding: 6
                Accessible.role: Accessible.Link
                Accessible.name: root.seeAllLabel
                onClicked: Router.navigate(root.seeAllLink)
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: root.seeAllText
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    font.underline: seeAll.hovered || seeAll.visualFocus
                }
                background: Rectangle {
                    radius: 6
                    color: "transparent"
                    border.width: seeAll.visualFocus ? 2 : 0
                    border.color: Theme.accent
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: root.status === "loading"
            spacing: 8
            Spinner { size: 18 }
            Text {
                textFormat: Text.PlainText
                text: "Loading " + root.title.toLowerCase()
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: root.status === "error"
            text: root.errorText.length > 0 ? root.errorText : "Could not load this widget."
            color: Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            visible: root.status === "ready" && root.empty
            spacing: 10
            Icon {
                name: root.emptyIcon
                size: 18
                color: Theme.tertiaryText
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.emptyText
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            ActionButton {
                visible: root.emptyAction.length > 0
                compact: true
                text: root.emptyAction
                onClicked: root.emptyActionTriggered()
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            visible: root.status === "ready" && !root.empty
            spacing: 8
        }
    }
}
