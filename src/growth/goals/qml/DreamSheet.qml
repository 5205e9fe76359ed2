import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// One dream: what it is, its cover, cost and year, its achievement or why
// it was let go, the goals made from it, and what can be done with it.
ModalSheet {
    id: root
    objectName: "dreamSheet"
    property string dreamId
    readonly property var dream: Dreams.dream(root.dreamId, Dreams.revision)
    signal editRequested(string id)
    signal achieveRequested(string id)
    preferredWidth: 560

    component Para: Text {
        Layout.fillWidth: true
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }

    onDreamChanged: if (root.visible && root.dream.id === undefined) root.close()

    contentItem: C.ScrollView {
        implicitHeight: Math.min(body.implicitHeight, 620)
        contentWidth: availableWidth
        clip: true
        ColumnLayout {
            id: body
            width: parent.width
            spacing: 10
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.dream.title || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Para { text: root.dream.line || ""; color: Theme.secondaryText; font.pixelSize: 13 }
            Image {
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? 220 : 0
                visible: !!root.dream.hasCover && status === Image.Ready
                source: root.dream.hasCover ? root.dream.cover : ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            Para { visible: (root.dream.why || "").length > 0; text: "Why it matters: " + (root.dream.why || "") }
            Para { visible: (root.dream.description || "").length > 0; text: root.dream.description || "" }
            Para { visible: (root.dream.targetYear || "").length > 0; text: "Target: " + (root.dream.targetYear || "") }
            Para { visible: (root.dream.costText || "").length > 0; text: root.dream.costText || "" }
            Para { visible: (root.dream.notes || "").length > 0; text: root.dream.notes || ""; color: Theme.secondaryText }
            Card {
                Layout.fillWidth: true
                visible: !!root.dream.achieved
                implicitHeight: achievedColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: achievedColumn
                    anchors.fill: parent
                    spacing: 8
                    Para { text: root.dream.achievedText || ""; font.weight: Font.DemiBold }
                    Para { visible: (root.dream.reflection || "").length > 0; text: root.dream.reflection || "" }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: root.dream.photos || []
                            delegate: Image {
                                required property string modelData
                                width: 96
                                height: 96
                                source: modelData
                                sourceSize.width: 192
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                            }
                        }
                    }
                }
            }
            Para { visible: !!root.dream.letGo; text: root.dream.letGoText || ""; color: Theme.secondaryText }
            Para {
                visible: (root.dream.goals || []).length > 0
                text: "Goals for this dream"
                font.weight: Font.DemiBold
            }
            Repeater {
                model: root.dream.goals || []
                delegate: ActionButton {
                    required property var modelData
                    kind: "plain"
                    text: modelData.title
                    onClicked: { root.close(); Router.navigate("/goals/" + modelData.id) }
                }
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8
                ActionButton {
                    objectName: "turnIntoGoal"
                    visible: !!root.dream.onList
                    kind: "primary"
                    text: "Turn into goal"
                    onClicked: { const id = root.dreamId; root.close(); Dreams.turnIntoGoal(id) }
                }
                ActionButton {
                    objectName: "markDreamAchieved"
                    visible: !!root.dream.onList
                    text: "Mark achieved"
                    onClicked: root.achieveRequested(root.dreamId)
                }
                ActionButton {
                    visible: !root.dream.onList
                    text: "Back on my list"
                    onClicked: Dreams.putBack(root.dreamId)
                }
                ActionButton {
                    visible: !!root.dream.onList
                    text: "Let go"
                    onClicked: letGoDialog.open()
                }
                ActionButton {
                    text: "Edit"
                    onClicked: root.editRequested(root.dreamId)
                }
                ActionButton {
                    kind: "destructive"
                    text: "Delete"
                    onClicked: deleteDialog.open()
                }
            }
        }
    }

    EditDialog {
        id: letGoDialog
        title: "Let this dream go?"
        description: "It stays viewable under Dreams. You can put it back on your list any time."
        submitText: "Let go"
        onOpened: reason.text = ""
        onSubmitted: {
            if (reason.text.length > 1000)
                return
            Dreams.letGo(root.dreamId, reason.text)
            letGoDialog.close()
        }
        TextAreaField {
            id: reason
            Layout.fillWidth: true
            placeholderText: "Why? (optional)"
            error: reason.text.length > 1000 ? "Keep this under 1,000 characters." : ""
        }
    }
    ConfirmDialog {
        id: deleteDialog
        title: "Delete “" + (root.dream.title || "") + "”?"
        description: "The dream is deleted. Goals made from it stay."
        onConfirmed: {
            const id = root.dreamId
            deleteDialog.close()
            root.close()
            Dreams.deleteDream(id)
        }
    }
}
