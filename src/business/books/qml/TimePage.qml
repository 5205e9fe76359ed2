import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// "/business/time": the timer, then the hours as a list by week or as the
// week's timesheet.
BusinessFrame {
    id: root
    title: "Time"
    actionText: "Add time"
    actionName: "addTime"
    property string view: "list"
    property string sheetDay: ""
    readonly property bool hasEntries: Business.timeList.count > 0
    readonly property var sheet: { Business.revision; return Business.timesheet(root.sheetDay) }
    onActionTriggered: editor.openFor("")

    // The list by week: rows of the model, each week under its heading.
    listModel: root.view === "list" ? Business.timeList : null
    listSectionProperty: "week"
    listSection: Component {
        Item {
            id: heading
            required property string section
            x: root.columnX
            width: root.columnWidth
            height: headingRow.implicitHeight + 22
            RowLayout {
                id: headingRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                BizText { Layout.fillWidth: true; text: Business.timeList.weekHeading(heading.section); strong: true }
                BizText {
                    text: { Business.timeList.totalsRevision; return Business.timeList.weekTotal(heading.section) }
                    secondary: true
                    wrapMode: Text.NoWrap
                }
            }
        }
    }
    listDelegate: Component {
        Item {
            id: row
            required property int index
            required property string entryId
            required property string title
            required property string detail
            required property string minutes
            required property bool running
            required property bool invoiced
            readonly property bool first: ListView.previousSection !== ListView.section
            readonly property bool last: ListView.nextSection !== ListView.section
            x: root.columnX
            width: root.columnWidth
            height: rowLayout.implicitHeight + 16 + (row.first ? 6 : 0) + (row.last ? 6 : 0)
            clip: true
            // One card per week: the rounded corners show only at the
            // week's first and last row.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: row.first ? 0 : -20
                anchors.bottomMargin: row.last ? 0 : -20
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
            }
            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                anchors.topMargin: row.first ? 6 : 0
                anchors.bottomMargin: row.last ? 6 : 0
                radius: 8
                color: rowArea.containsMouse && !row.running ? Theme.fill : "transparent"
            }
            MouseArea {
                id: rowArea
                objectName: "entry " + row.title
                anchors.fill: parent
                hoverEnabled: true
                enabled: !row.running
                onClicked: editor.openFor(row.entryId)
            }
            RowLayout {
                id: rowLayout
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: 8 + (row.first ? 6 : 0)
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    BizText { Layout.fillWidth: true; text: row.title }
                    BizText { Layout.fillWidth: true; text: row.detail; secondary: true }
                }
                BizText {
                    text: row.minutes
                    color: row.running ? Theme.accent : Theme.text
                    strong: true
                    wrapMode: Text.NoWrap
                }
                IconAction {
                    iconName: "trash-2"
                    name: "Delete time entry"
                    enabled: !row.invoiced
                    C.ToolTip.visible: hovered && row.invoiced
                    C.ToolTip.text: "Remove it from its invoice first"
                    onClicked: Business.deleteTime(row.entryId)
                }
            }
        }
    }
    Component.onCompleted: if (root.query.new) editor.openFor("")

    TimerCard { Layout.fillWidth: true }

    EmptyState {
        Layout.fillWidth: true
        Layout.topMargin: 24
        visible: !root.hasEntries
        iconName: "clock"
        title: "No hours yet"
        message: "Start the timer above, or add hours you already worked."
        actionText: "Add time"
        onActionTriggered: editor.openFor("")
    }

    SegmentedControl {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        visible: root.hasEntries
        accessibleName: "View"
        options: [{ "value": "list", "label": "List" }, { "value": "sheet", "label": "Timesheet" }]
        value: root.view
        onPicked: value => root.view = value
    }

    // The week's timesheet.
    ColumnLayout {
        Layout.fillWidth: true
        visible: root.view === "sheet" && root.hasEntries
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            IconAction {
                iconName: "chevron-left"
                name: "Previous week"
                onClicked: root.sheetDay = Business.shiftDay(root.sheet.day, -7)
            }
            BizText { Layout.fillWidth: true; text: root.sheet.heading; strong: true; horizontalAlignment: Text.AlignHCenter }
            IconAction {
                iconName: "chevron-right"
                name: "Next week"
                onClicked: root.sheetDay = Business.shiftDay(root.sheet.day, 7)
            }
        }
        Card {
            Layout.fillWidth: true
            padding: 12
          ColumnLayout {
            width: parent.width
            spacing: 8
            GridLayout {
                id: sheetGrid
                Layout.fillWidth: true
                columns: 9
                columnSpacing: 6
                rowSpacing: 6
                BizText { Layout.fillWidth: true; text: "Client · project"; secondary: true; strong: true }
                Repeater {
                    model: root.sheet.days
                    delegate: BizText {
                        required property var modelData
                        Layout.preferredWidth: 52
                        text: modelData.label
                        color: modelData.today ? Theme.accent : Theme.secondaryText
                        font.pixelSize: 13
                        strong: true
                        horizontalAlignment: Text.AlignRight
                    }
                }
                BizText { Layout.preferredWidth: 56; text: "Total"; secondary: true; strong: true; horizontalAlignment: Text.AlignRight }
                Repeater {
                    model: root.sheet.rows
                    delegate: BizText {
                        required property var modelData
                        required property int index
                        Layout.row: index + 1
                        Layout.column: 0
                        Layout.fillWidth: true
                        text: modelData.label
                    }
                }
                Repeater {
                    model: {
                        const cells = []
                        for (let r = 0; r < root.sheet.rows.length; ++r) {
                            const row = root.sheet.rows[r]
                            for (let c = 0; c < 7; ++c)
                                cells.push({ "row": r + 1, "column": c + 1, "text": row.cells[c] })
                            cells.push({ "row": r + 1, "column": 8, "text": row.total, "strong": true })
                        }
                        if (root.sheet.footer) {
                            const foot = root.sheet.footer
                            const last = root.sheet.rows.length + 1
                            for (let c = 0; c < 7; ++c)
                                cells.push({ "row": last, "column": c + 1, "text": foot.cells[c], "strong": true })
                            cells.push({ "row": last, "column": 8, "text": foot.total, "strong": true })
                        }
                        return cells
                    }
                    delegate: BizText {
                        required property var modelData
                        Layout.row: modelData.row
                        Layout.column: modelData.column
                        Layout.preferredWidth: modelData.column === 8 ? 56 : 52
                        text: modelData.text
                        strong: modelData.strong === true
                        horizontalAlignment: Text.AlignRight
                        wrapMode: Text.NoWrap
                    }
                }
                BizText {
                    visible: root.sheet.footer !== undefined && root.sheet.footer !== null
                    Layout.row: root.sheet.rows.length + 1
                    Layout.column: 0
                    text: "Total"
                    strong: true
                }
            }
            BizText {
                visible: root.sheet.rows.length === 0
                text: "No hours this week."
                secondary: true
            }
          }
        }
    }

    TimeEditor { id: editor }
}
