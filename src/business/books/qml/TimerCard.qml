import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The timer: the running entry with its live clock and "Stop", or a
// one-line form that starts one.
Card {
    id: root
    // Only the clock follows the second tick; the rest of the card changes
    // with the books.
    readonly property var card: { Business.revision; return Business.timerCard() }
    property string clientId: ""
    Layout.fillWidth: true

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            visible: root.card.running === true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                BizText { Layout.fillWidth: true; text: root.card.title || ""; strong: true }
                BizText { Layout.fillWidth: true; text: root.card.subtitle || ""; secondary: true }
            }
            BizText {
                objectName: "timerClock"
                text: { Business.nowMs; return root.card.running === true ? Business.timerClock() : "" }
                color: Theme.accent
                font.pixelSize: 24
                font.weight: Font.Bold
                wrapMode: Text.NoWrap
            }
            ActionButton {
                objectName: "stopTimer"
                kind: "primary"
                iconName: "square"
                text: "Stop"
                onClicked: Business.stopTimer()
            }
        }

        GridLayout {
            id: form
            Layout.fillWidth: true
            visible: root.card.running !== true
            columns: root.width > 640 ? 4 : 1
            columnSpacing: 10
            rowSpacing: 8
            FormField {
                id: what
                objectName: "timerWhat"
                Layout.fillWidth: true
                accessibleName: "What are you working on?"
                placeholderText: "What are you working on?"
                maximumLength: 500
                onAccepted: start.clicked()
            }
            ChoiceField {
                Layout.preferredWidth: 200
                Layout.fillWidth: form.columns === 1
                label: "Client"
                showLabel: false
                options: { Business.revision; return Business.clientOptions(root.clientId) }
                value: root.clientId
                onChosen: value => root.clientId = value
            }
            FormField {
                id: project
                objectName: "timerProject"
                Layout.preferredWidth: 160
                Layout.fillWidth: form.columns === 1
                accessibleName: "Project"
                placeholderText: "Project"
                maximumLength: 120
            }
            ActionButton {
                id: start
                objectName: "startTimer"
                kind: "primary"
                iconName: "play"
                text: "Start"
                onClicked: {
                    if (Business.startTimer(what.text, root.clientId, project.text))
                        what.text = ""
                }
            }
        }
    }
}
