import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// Letters to the future self ("/goals/letters"): ready to open, sealed, and
// opened. A sealed letter shows only its title and date.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property real sideMargin: root.width >= 720 ? 32 : 16
    readonly property var letters: Dreams.letters(Dreams.revision)
    property var reading: ({})

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Dreams.state === "loading"
        text: "Loading your letters"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Dreams.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your letters"
        message: "Reload the page to try again."
    }

    component Group: ColumnLayout {
        id: group
        property string title
        property var rows: []
        Layout.fillWidth: true
        visible: group.rows.length > 0
        spacing: 8
        Text {
            textFormat: Text.PlainText
            text: group.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Repeater {
            model: group.rows
            delegate: Card {
                required property var modelData
                objectName: "letter:" + modelData.title
                Layout.fillWidth: true
                padding: 14
                implicitHeight: row.implicitHeight + 2 * padding
                RowLayout {
                    id: row
                    anchors.fill: parent
                    spacing: 10
                    Text { text: modelData.sealed ? "🔒" : "✉️"; font.pixelSize: 20 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: modelData.title
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "letterLine:" + modelData.title
                            Layout.fillWidth: true
                            text: modelData.line
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                    ActionButton {
                        visible: !modelData.sealed
                        compact: true
                        kind: modelData.action === "Open" ? "primary" : "secondary"
                        text: modelData.action || ""
                        onClicked: {
                            const letter = Dreams.openLetter(modelData.id)
                            if (letter.id !== undefined) {
                                root.reading = letter
                                readSheet.open()
                            }
                        }
                    }
                    IconAction {
                        iconName: "trash-2"
                        name: "Delete " + modelData.title
                        onClicked: {
                            deleteDialog.letterId = modelData.id
                            deleteDialog.description = modelData.sealed
                                ? "It is still sealed, so you will never read it. This cannot be undone."
                                : "This cannot be undone."
                            deleteDialog.open()
                        }
                    }
                }
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Dreams.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Letters"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.width >= 720 ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Write to your future self. A letter stays sealed until its date."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                ActionButton {
                    objectName: "writeLetter"
                    kind: "primary"
                    iconName: "pen-line"
                    text: "Write a letter"
                    onClicked: letterDialog.openNew()
                }
            }
            GoalsSections { current: "/goals/letters" }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: !root.letters.any
                iconName: "mail"
                title: "No letters yet"
                message: "Write to yourself a year from now: what you hope for, what you're working on, what you want to remember."
                actionText: "Write a letter"
                onActionTriggered: letterDialog.openNew()
            }
            Group { title: "Ready to open"; rows: root.letters.ready || [] }
            Group { title: "Sealed"; rows: root.letters.sealed || [] }
            Group { title: "Opened"; rows: root.letters.opened || [] }
        }
    }

    LetterDialog { id: letterDialog }
    ConfirmDialog {
        id: deleteDialog
        property string letterId
        title: "Delete this letter?"
        onConfirmed: {
            Dreams.deleteLetter(deleteDialog.letterId)
            deleteDialog.close()
        }
    }
    ModalSheet {
        id: readSheet
        objectName: "letterSheet"
        preferredWidth: 600
        contentItem: C.ScrollView {
            implicitHeight: Math.min(readColumn.implicitHeight, 560)
            contentWidth: availableWidth
            clip: true
            ColumnLayout {
                id: readColumn
                width: parent.width
                spacing: 10
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.reading.title || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    text: root.reading.written || ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                Text {
                    objectName: "letterBody"
                    Layout.fillWidth: true
                    text: root.reading.body || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
                RowLayout {
                    visible: (root.reading.goalId || "").length > 0
                    Text {
                        textFormat: Text.PlainText
                        text: "Linked goal:"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    ActionButton {
                        kind: "plain"
                        text: root.reading.goalTitle || ""
                        onClicked: { readSheet.close(); Router.navigate("/goals/" + root.reading.goalId) }
                    }
                }
                ActionButton {
                    Layout.alignment: Qt.AlignRight
                    text: "Close"
                    onClicked: readSheet.close()
                }
            }
        }
    }
}
