import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The frame of every business page: background, scrolling column, title
// with subtitle and main action, the "Business sections" bar, then the
// page's own content.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    property string title
    property string subtitle: "Business admin"
    property string actionText
    property string actionIcon: "plus"
    property string actionName
    default property alias content: column.data
    // A long list under the page's content (the time list): the rows are
    // the frame's own list view, which builds only the rows on screen.
    property var listModel: null
    property Component listDelegate: null
    property string listSectionProperty: ""
    property Component listSection: null
    // Where the content column stands, for the rows of the list.
    readonly property real columnX: column.x
    readonly property real columnWidth: column.width
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    signal actionTriggered()
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyState {
        anchors.centerIn: parent
        visible: Business.state === "loading"
        text: "Loading business admin"
    }

    ListView {
        id: flick
        objectName: "businessList"
        anchors.fill: parent
        visible: Business.state === "ready"
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.listModel
        delegate: root.listDelegate
        section.property: root.listSectionProperty
        section.delegate: root.listSection
        // No current row: the view would keep it built however far away,
        // and arrow keys in the page's fields must not move the view.
        currentIndex: -1
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        focus: true
        // The page's content lives in the header, above the rows.
        header: Item {
            width: flick.width
            height: column.implicitHeight
        }
        footer: Item {
            width: flick.width
            height: 48
        }

        ColumnLayout {
            id: column
            parent: flick.headerItem ? flick.headerItem : flick.contentItem
            x: Math.max(root.sideMargin, (flick.width - 900) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 900)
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
                        text: root.title
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        visible: root.subtitle.length > 0
                        text: root.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    objectName: root.actionName
                    visible: root.actionText.length > 0
                    kind: "primary"
                    iconName: root.actionIcon
                    compact: !root.wide
                    text: root.actionText
                    onClicked: root.actionTriggered()
                }
            }

            // "Business sections": pill links, the current one highlighted.
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Accessible.role: Accessible.PageTabList
                Accessible.name: "Business sections"
                Repeater {
                    model: Business.sections
                    delegate: T.Button {
                        id: pill
                        required property var modelData
                        readonly property bool current: root.path === pill.modelData.path
                                                        || (pill.modelData.path === "/business/invoices"
                                                            && root.path.startsWith("/business/invoices/"))
                        objectName: "section " + pill.modelData.label
                        text: pill.modelData.label
                        focusPolicy: Qt.StrongFocus
                        hoverEnabled: true
                        implicitHeight: 32
                        implicitWidth: pillLabel.implicitWidth + 24
                        Accessible.role: Accessible.PageTab
                        Accessible.name: pill.text
                        Accessible.checked: pill.current
                        onClicked: Router.navigate(pill.modelData.path)
                        background: Rectangle {
                            radius: 16
                            color: pill.current ? Theme.accent : (pill.hovered ? Theme.fill : Theme.field)
                            border.width: pill.visualFocus ? 2 : 0
                            border.color: Theme.accent
                        }
                        contentItem: Text {
                            id: pillLabel
                            textFormat: Text.PlainText
                            text: pill.text
                            color: pill.current ? Theme.onAccent : Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: pill.current ? Font.DemiBold : Font.Normal
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
        }
    }
}
