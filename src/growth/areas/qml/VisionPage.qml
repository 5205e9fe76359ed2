import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The vision page ("/goals/vision"): this year's theme, the Wheel of Life of
// a month against the month before, and the life areas with their visions.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 900
    readonly property real sideMargin: root.width >= 720 ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Vision.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Vision.state === "loading"
            text: "Loading your life areas"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Vision.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your life areas"
            message: Vision.errorText
            actionText: "Reload"
            onActionTriggered: Vision.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Vision.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 960) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 960)
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: "Vision"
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
                    wrapMode: Text.WordWrap
                    text: "Your life areas, how they feel, and this year's theme"
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            SectionTabs {
                current: "/goals/vision"
                tabs: [["Goals", "/goals"], ["Dreams", "/goals/dreams"], ["Vision", "/goals/vision"],
                       ["Letters", "/goals/letters"], ["Achieved", "/goals/achievements"]]
            }

            // The year's theme.
            Card {
                Layout.fillWidth: true
                implicitHeight: themeColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: themeColumn
                    anchors.fill: parent
                    spacing: 10
                    Text {
                        textFormat: Text.PlainText
                        text: "Theme for " + Vision.year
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
                        wrapMode: Text.WordWrap
                        text: "One word or a short phrase that guides your year, like “Health first” or “Year of courage”. It shows on Today."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        FormField {
                            id: themeField
                            objectName: "themeField"
                            Layout.fillWidth: true
                            accessibleName: "Theme for " + Vision.year
                            placeholderText: "e.g. Year of courage"
                            maximumLength: 80
                            text: Vision.theme
                            onAccepted: if (themeSave.enabled) Vision.saveTheme(themeField.text)
                        }
                        ActionButton {
                            id: themeSave
                            objectName: "themeSave"
                            kind: "primary"
                            text: "Save"
                            enabled: themeField.text.trim() !== Vision.theme
                            onClicked: Vision.saveTheme(themeField.text)
                        }
                    }
                }
            }

            // The Wheel of Life.
            Card {
                Layout.fillWidth: true
                implicitHeight: wheelColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: wheelColumn
                    anchors.fill: parent
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                textFormat: Text.PlainText
                                text: "Wheel of Life"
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
                                wrapMode: Text.WordWrap
                                text: "Score each area from 1 to 10 once a month."
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        IconAction {
                            iconName: "chevron-left"
                            name: "Previous month"
                            onClicked: Vision.showPreviousMonth()
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "wheelMonth"
                            text: Vision.monthTitle
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                        IconAction {
                            iconName: "chevron-right"
                            name: "Next month"
                            enabled: Vision.canShowNextMonth
                            opacity: enabled ? 1 : 0.35
                            onClicked: Vision.showNextMonth()
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: !Vision.wheelShown
                        Layout.fillWidth: true
                        wrapMode: Text.WordWrap
                        text: "Add at least three life areas to see your wheel."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        visible: Vision.wheelShown
                        columns: root.wide ? 2 : 1
                        columnSpacing: 24
                        rowSpacing: 16
                        RadarChart {
                            objectName: "wheelChart"
                            Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                            Layout.preferredWidth: Math.min(340, column.width - 40)
                            Layout.preferredHeight: Layout.preferredWidth
                            geometry: Vision.wheelChart
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 14
                            Repeater {
                                model: Vision.wheelAreaIds
                                delegate: WheelRow {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    row: Vision.wheelRows.length >= 0 ? Vision.wheelRow(modelData) : ({})
                                }
                            }
                        }
                    }
                }
            }

            // The life areas.
            Card {
                Layout.fillWidth: true
                implicitHeight: areasColumn.implicitHeight + 2 * padding
                ColumnLayout {
                    id: areasColumn
                    anchors.fill: parent
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Life areas"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        ActionButton {
                            objectName: "addArea"
                            iconName: "plus"
                            text: "Add area"
                            onClicked: areaDialog.openFor("")
                        }
                    }
                    Repeater {
                        model: Vision.areas
                        delegate: RowLayout {
                            id: areaRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 12
                            opacity: areaRow.modelData.hidden ? 0.55 : 1
                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                width: 40
                                height: 40
                                radius: 12
                                color: Qt.rgba(Qt.color(areaRow.modelData.color).r, Qt.color(areaRow.modelData.color).g,
                                               Qt.color(areaRow.modelData.color).b, 0.2)
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.centerIn: parent
                                    text: areaRow.modelData.icon
                                    font.pixelSize: 20
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                RowLayout {
                                    spacing: 8
                                    Text {
                                        textFormat: Text.PlainText
                                        text: areaRow.modelData.name
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                    }
                                    Badge {
                                        visible: areaRow.modelData.hidden
                                        text: "Hidden"
                                    }
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    wrapMode: Text.WordWrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                    text: areaRow.modelData.vision.length > 0 ? areaRow.modelData.vision
                                        : "No vision written yet. In 5 years, what does this part of your life look like?"
                                    color: areaRow.modelData.vision.length > 0 ? Theme.text : Theme.tertiaryText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                            IconAction {
                                Layout.alignment: Qt.AlignTop
                                iconName: "pencil"
                                name: "Edit " + areaRow.modelData.name
                                onClicked: areaDialog.openFor(areaRow.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    AreaDialog {
        id: areaDialog
    }
}
