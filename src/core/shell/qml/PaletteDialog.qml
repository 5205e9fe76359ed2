import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// The search and quick-create palette over the current screen. It follows
// the shared open flag: any screen may open it; Esc, a click outside or
// choosing a row closes it, and closing clears the query.
T.Popup {
    id: root
    parent: T.Overlay.overlay
    width: Math.min(640, (parent ? parent.width : 640) - 32)
    height: Math.min(content.implicitHeight, (parent ? parent.height : 600) * 0.72)
    x: ((parent ? parent.width : width) - width) / 2
    y: Math.max(16, (parent ? parent.height : 0) * 0.11)
    modal: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    onClosed: SearchPalette.close()
    onOpened: field.forceActiveFocus()

    Connections {
        target: SearchPalette
        function onOpenChanged() {
            if (SearchPalette.open)
                root.open()
            else
                root.close()
        }
    }

    T.Overlay.modal: Rectangle {
        color: Theme.dark ? "#80000000" : "#40000000"
    }

    background: Rectangle {
        radius: 16
        color: Theme.raised
        border.width: 1
        border.color: Theme.separator
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
        NumberAnimation { property: "scale"; from: 0.98; to: 1; duration: 120; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90 }
    }

    contentItem: ColumnLayout {
        id: content
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 54
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 10
            Icon {
                name: "search"
                size: 19
                color: Theme.secondaryText
            }
            T.TextField {
                id: field
                focus: true
                Layout.fillWidth: true
                Layout.fillHeight: true
                verticalAlignment: TextInput.AlignVCenter
                placeholderText: "Search everything, or type to create…"
                text: SearchPalette.query
                color: Theme.text
                selectionColor: Theme.accentSoft
                selectedTextColor: Theme.text
                placeholderTextColor: Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 17
                Accessible.name: field.placeholderText
                onTextEdited: SearchPalette.query = field.text
                Keys.onUpPressed: SearchPalette.moveCurrent(-1)
                Keys.onDownPressed: SearchPalette.moveCurrent(1)
                Keys.onReturnPressed: SearchPalette.activateCurrent()
                Keys.onEnterPressed: SearchPalette.activateCurrent()
                Keys.onEscapePressed: SearchPalette.close()

                Text {
                    textFormat: Text.PlainText
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: field.text.length === 0 && !field.preeditText
                    text: field.placeholderText
                    color: field.placeholderTextColor
                    font: field.font
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.separator
        }

        ListView {
            id: list
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight + 12
            Layout.minimumHeight: 60
            clip: true
            topMargin: 6
            bottomMargin: 6
            model: SearchPalette
            currentIndex: SearchPalette.currentRow
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            // Delegates beyond the view would be made asynchronously, and a
            // query that drops rows meanwhile cancels them with a warning.
            cacheBuffer: 0
            C.ScrollBar.vertical: C.ScrollBar {}
            // The first item sits under its heading (and the no-results line):
            // keep those in view too.
            onCurrentIndexChanged: {
                if (currentIndex >= 0 && currentIndex <= 2)
                    positionViewAtBeginning()
                else if (currentIndex > 2)
                    positionViewAtIndex(currentIndex, ListView.Contain)
            }

            delegate: Item {
                id: row
                required property int index
                required property string rowKind
                required property string text
                required property string subtitle
                required property string iconName
                required property string group
                readonly property bool current: row.index === SearchPalette.currentRow
                width: ListView.view.width
                implicitHeight: row.rowKind === "heading" ? 30 : (row.rowKind === "message" ? 36 : (row.subtitle.length > 0 ? 50 : 40))
                Accessible.role: row.rowKind === "item" ? Accessible.ListItem : Accessible.StaticText
                Accessible.name: row.text
                Accessible.description: row.subtitle
                Accessible.selected: row.current

                Text {
                    textFormat: Text.PlainText
                    visible: row.rowKind === "heading"
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 5
                    text: row.text
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
                Text {
                    textFormat: Text.PlainText
                    visible: row.rowKind === "message"
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    verticalAlignment: Text.AlignVCenter
                    text: row.text
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    elide: Text.ElideRight
                    Accessible.ignored: true
                }
                Rectangle {
                    visible: row.rowKind === "item"
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 10
                    color: row.current ? Theme.accentSoft : (hover.hovered ? Theme.fill : "transparent")

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 12
                        Icon {
                            name: row.iconName.length > 0 ? row.iconName : "arrow-right"
                            size: 17
                            color: row.current ? Theme.accent : Theme.secondaryText
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: row.text
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Medium
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                visible: row.subtitle.length > 0
                                text: row.subtitle
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                elide: Text.ElideRight
                                Accessible.ignored: true
                            }
                        }
                        Icon {
                            visible: row.current
                            name: "corner-down-left"
                            size: 14
                            color: Theme.tertiaryText
                        }
                    }
                    HoverHandler {
                        id: hover
                    }
                    TapHandler {
                        onTapped: SearchPalette.activate(row.index)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.separator
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 16
            Repeater {
                model: ["Enter to open", "Esc to close"]
                delegate: Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    text: modelData
                    color: Theme.tertiaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Item { Layout.fillWidth: true }
        }
    }
}
