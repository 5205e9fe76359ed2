import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// One appliance ("/home/appliances/:applianceId"): its details, the
// warranty in the vault, its manuals and files, and its jobs.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property string applianceId: root.params.applianceId || ""
    readonly property var info: {
        Home.applianceRows // follow the store
        Home.plannedJobs
        Vault.filesRevision
        return Home.appliance(root.applianceId)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    HomeState {}

    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Home.state === "ready" && !root.info.found
        iconName: "plug"
        title: "Appliance not found"
        message: "It may have been deleted."
        actionText: "All appliances"
        onActionTriggered: Router.navigate("/home/appliances")
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Home.state === "ready" && root.info.found === true
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            ActionButton {
                kind: "plain"
                iconName: "arrow-left"
                text: "Appliances"
                onClicked: Router.navigate("/home/appliances")
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: root.info.name || ""
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 30 : 26
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconAction {
                    iconName: "ellipsis"
                    name: "Appliance options"
                    onClicked: menu.popup()
                    ActionMenu {
                        id: menu
                        ActionMenuItem {
                            text: "Edit appliance"
                            iconName: "pencil"
                            onTriggered: HomeDialogs.open("appliance", { id: root.applianceId })
                        }
                        ActionMenuItem {
                            text: "Delete appliance"
                            iconName: "trash-2"
                            destructive: true
                            onTriggered: HomeDialogs.open("deleteAppliance", { id: root.applianceId })
                        }
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.info.notes || "").length > 0
                text: root.info.notes || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Card {
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    Text {
                        textFormat: Text.PlainText
                        visible: (root.info.details || []).length === 0
                        Layout.fillWidth: true
                        text: "No details yet. Use Edit to add brand, model and warranty."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: root.info.details || []
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            Text {
                                textFormat: Text.PlainText
                                Layout.preferredWidth: 130
                                text: modelData.label
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.value
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                text: "Warranty"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.info.linked ? "Stored in the Vault as “" + root.info.vaultTitle + "”."
                                       : "Keep the warranty with its receipt in the Vault, so you're reminded before it ends."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                ActionButton {
                    visible: root.info.linked === true
                    text: "Open in Vault"
                    iconName: "shield-check"
                    onClicked: {
                        Router.navigate("/vault")
                        VaultDialogs.open("item", { id: root.info.vaultItemId })
                    }
                }
                ActionButton {
                    visible: root.info.linked === true
                    text: "Unlink"
                    onClicked: Home.unlinkWarranty(root.applianceId)
                }
                ActionButton {
                    visible: root.info.linked !== true
                    text: "Add warranty to Vault"
                    iconName: "shield-check"
                    onClicked: Home.addWarrantyToVault(root.applianceId)
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                text: "Manuals and files"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FilesPanel {
                Layout.fillWidth: true
                files: Vault.files(root.info.fileIds || [])
                addLabel: "Attach manual or receipt"
                emptyText: "No files yet."
                busy: attaching.running
                onAttachRequested: urls => {
                    attaching.urls = urls
                    attaching.start()
                }
                onOpenRequested: fileId => Vault.openFile(fileId)
                onDownloadRequested: (fileId, target) => Vault.downloadFile(fileId, target)
                onRemoveRequested: fileId => Home.removeFile(root.applianceId, fileId)
            }
            Timer {
                id: attaching
                property var urls: []
                interval: 16
                onTriggered: Home.attachFiles(root.applianceId, attaching.urls)
            }

            RowLayout {
                Layout.topMargin: 8
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Maintenance"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                ActionButton {
                    text: "Add"
                    iconName: "plus"
                    compact: true
                    Accessible.name: "Add maintenance job"
                    onClicked: HomeDialogs.open("job", { applianceId: root.applianceId })
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: (root.info.jobs || []).length === 0
                text: "No maintenance jobs for this appliance."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Repeater {
                model: root.info.jobs || []
                delegate: JobRow {
                    required property var modelData
                    Layout.fillWidth: true
                    job: modelData
                }
            }
        }
    }
}
