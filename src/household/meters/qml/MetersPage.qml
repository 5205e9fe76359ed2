import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui
import Quillor.Home

// The meters ("/home/meters"): one card per meter with its monthly use.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true
    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    // Meter id -> true: the cards with their readings open, or their table.
    property var openReadings: ({})
    property var openTables: ({})
    function toggled(map, id, shown) {
        const copy = Object.assign({}, map)
        copy[id] = shown
        return copy
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }
    BusyState {
        anchors.centerIn: parent
        visible: Meters.state === "loading"
        text: "Loading meters"
    }
    EmptyState {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: Meters.state === "error"
        iconName: "triangle-alert"
        title: "Couldn't load your meters"
        message: Meters.errorText
        actionText: "Reload"
        onActionTriggered: Meters.reload()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Meters.state === "ready"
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
                current: "/home/meters"
            }
            // Title and actions side by side when wide, the actions below
            // the title when narrow.
            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 10
                rowSpacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Meters"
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
                        visible: Meters.meterCount > 0
                        text: "Monthly use, compared with the same month last year"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                RowLayout {
                    spacing: 10
                    ActionButton {
                        objectName: "newReading"
                        visible: Meters.meterCount > 0
                        iconName: "gauge"
                        compact: !root.wide
                        text: "Reading"
                        onClicked: MeterDialogs.open("reading")
                    }
                    ActionButton {
                        kind: "primary"
                        iconName: "plus"
                        compact: !root.wide
                        text: "New meter"
                        onClicked: MeterDialogs.open("meter")
                    }
                }
            }
            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Meters.meterCount === 0
                iconName: "gauge"
                title: "No meters yet"
                message: "Add your electricity, gas, water or solar meter and enter its reading now and then. Quillor works out your use per month."
                actionText: "Add a meter"
                onActionTriggered: MeterDialogs.open("meter")
            }
            Repeater {
                model: Meters.cards
                delegate: MeterCard {
                    required property var modelData
                    Layout.fillWidth: true
                    wide: root.wide
                    meter: modelData
                    showReadings: root.openReadings[modelData.id] === true
                    showTable: root.openTables[modelData.id] === true
                    onReadingsToggled: shown => root.openReadings = root.toggled(root.openReadings, modelData.id, shown)
                    onTableToggled: shown => root.openTables = root.toggled(root.openTables, modelData.id, shown)
                }
            }
        }
    }
}
