import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The contracts ("/home/contracts"): active and ended.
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
    HomeState {}

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Home.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            HomeSections {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 520 : -1
                current: "/home/contracts"
            }
            HomeHeading {
                Layout.fillWidth: true
                wide: root.wide
                title: "Contracts"
                subtitle: Home.contractsSubtitle
                actionText: "New contract"
                onActionTriggered: HomeDialogs.open("contract")
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Home.contractCount === 0
                iconName: "file-text"
                title: "No contracts yet"
                message: "Energy, internet, insurance: add the end date and notice period and you're reminded before the last day to cancel."
                actionText: "Add a contract"
                onActionTriggered: HomeDialogs.open("contract")
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: Home.contractCount > 0
                text: "Active"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: Home.contractCount > 0 && Home.activeContracts.length === 0
                text: "No active contracts."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Repeater {
                model: Home.activeContracts
                delegate: ContractRow {
                    required property var modelData
                    Layout.fillWidth: true
                    contract: modelData
                }
            }
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 8
                visible: Home.endedContracts.length > 0
                text: "Ended"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: Home.endedContracts
                delegate: ContractRow {
                    required property var modelData
                    Layout.fillWidth: true
                    contract: modelData
                }
            }

        }
    }
}
