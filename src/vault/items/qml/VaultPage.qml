import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The vault ("/vault"): heading with the item and expiring counts, "New
// item", the "Show" switch (All / Expiring), the search, and the items
// grouped by kind; loading, error and empty states.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Vault.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Vault.state === "loading"
            text: "Loading the vault"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Vault.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load the vault"
            message: Vault.errorText
            actionText: "Reload"
            onActionTriggered: Vault.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Vault.state === "ready"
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
                        text: "Vault"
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
                        text: Vault.subtitle
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                ActionButton {
                    objectName: "newVaultItem"
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New item"
                    Accessible.name: "New vault item"
                    onClicked: VaultDialogs.open("item")
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Vault.itemCount === 0
                iconName: "shield-check"
                title: "Keep important papers safe"
                message: "Passports, ID cards, warranties, insurance policies and certificates, with scans and expiry reminders. Everything is encrypted on this device."
                actionText: "Add the first item"
                onActionTriggered: VaultDialogs.open("item")
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: Vault.itemCount > 0
                spacing: 14

                GridLayout {
                    Layout.fillWidth: true
                    columns: root.wide ? 2 : 1
                    columnSpacing: 12
                    rowSpacing: 10
                    SegmentedControl {
                        Layout.preferredWidth: root.wide ? 280 : -1
                        Layout.fillWidth: !root.wide
                        accessibleName: "Show"
                        options: [{ value: "all", label: "All (" + Vault.itemCount + ")" },
                                  { value: "expiring", label: "Expiring (" + Vault.expiringCount + ")" }]
                        value: Vault.view
                        onPicked: value => Vault.view = value
                    }
                    FormField {
                        id: searchField
                        objectName: "vaultSearch"
                        Layout.fillWidth: true
                        placeholderText: "Search the vault"
                        accessibleName: "Search the vault"
                        onTextChanged: Vault.query = searchField.text
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    visible: Vault.groups.length === 0
                    horizontalAlignment: Text.AlignHCenter
                    text: Vault.emptyText
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                Repeater {
                    model: Vault.groups
                    delegate: ColumnLayout {
                        id: group
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 6
                        Text {
                            textFormat: Text.PlainText
                            text: group.modelData.label
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Repeater {
                            model: group.modelData.rows
                            delegate: VaultRow {
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }
        }
    }
}
