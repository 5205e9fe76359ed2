import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// "More" on narrow windows: search, every section the bottom bar lacks, then
// backup, sync, settings and locking.
Item {
    id: root

    C.ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(640, scroller.availableWidth - 32)
            x: (scroller.availableWidth - width) / 2
            spacing: 14

            Item { implicitHeight: 10 }

            Text {
                textFormat: Text.PlainText
                text: "More"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 28
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            T.AbstractButton {
                id: search
                Layout.fillWidth: true
                implicitHeight: 42
                text: "Search everything"
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: search.text
                onClicked: SearchPalette.show()
                background: Rectangle {
                    radius: 12
                    color: Theme.field
                    border.width: search.visualFocus ? 2 : 1
                    border.color: search.visualFocus ? Theme.accent : Theme.separator
                }
                contentItem: RowLayout {
                    spacing: 8
                    Icon {
                        Layout.leftMargin: 12
                        name: "search"
                        size: 17
                        color: Theme.tertiaryText
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: search.text
                        color: Theme.tertiaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        Accessible.ignored: true
                    }
                }
            }

            MoreGroup {
                Layout.fillWidth: true
                rows: Navigation.moreRows.map(section => ({
                    "title": section.title,
                    "hint": section.hint,
                    "icon": section.icon,
                    "colour": section.colour.length > 0 ? section.colour : Theme.accent.toString(),
                    "path": section.path
                }))
            }

            MoreGroup {
                Layout.fillWidth: true
                rows: [
                    { "title": "Backup & export", "hint": "Backups, CSV, calendar and SQLite", "icon": "hard-drive-download", "colour": "#8E8E93", "path": "/data" },
                    { "title": "Sync", "hint": "Keep your devices in step via your own server", "icon": "refresh-cw", "colour": "#0A84FF", "path": "/sync" },
                    { "title": "Settings", "hint": "Look, formats, security and data", "icon": "settings", "colour": "#8E8E93", "path": "/settings" }
                ]
            }

            MoreGroup {
                Layout.fillWidth: true
                rows: [{ "title": "Lock Quillor", "hint": "", "icon": "lock", "colour": "#FF453A", "path": "" }]
                onChosen: Lock.lock()
            }

            Item { implicitHeight: 16 }
        }
    }
}
