import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as C
import Quillor.Core
import Quillor.Ui

// "/business/reports": the BTW of each quarter of a year, the numbering
// check and the year's hours.
BusinessFrame {
    id: root
    title: "BTW & hours"
    property int year: 0
    readonly property var report: { Business.revision; Business.minuteMs; return Business.yearReport(root.year) }
    readonly property var hours: root.report.hours

    RowLayout {
        Layout.fillWidth: true
        IconAction { iconName: "chevron-left"; name: "Previous year"; onClicked: root.year = root.report.year - 1 }
        BizText {
            objectName: "reportYear"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.report.year
            strong: true
            font.pixelSize: 18
        }
        IconAction { iconName: "chevron-right"; name: "Next year"; onClicked: root.year = root.report.year + 1 }
    }

    BizText {
        Layout.fillWidth: true
        secondary: true
        text: "This is an overview to help you prepare your BTW return, not tax advice. Rates and rules change: check them yourself (or with your accountant) before filing with the Belastingdienst."
    }

    Rectangle {
        Layout.fillWidth: true
        visible: root.report.alert.length > 0
        implicitHeight: alertText.implicitHeight + 24
        radius: 10
        color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.12)
        BizText {
            id: alertText
            anchors.fill: parent
            anchors.margins: 12
            text: root.report.alert
            color: Theme.danger
            wrapMode: Text.Wrap
        }
    }

    GridLayout {
        Layout.fillWidth: true
        columns: root.wide ? 2 : 1
        columnSpacing: 12
        rowSpacing: 12
        Repeater {
            model: root.report.quarters
            delegate: Card {
                id: quarterCard
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                padding: 16
                border.width: quarterCard.modelData.current ? 2 : (Theme.dark ? 1 : 0)
                border.color: quarterCard.modelData.current ? Theme.accent : Theme.separator
                ColumnLayout {
                    width: parent.width
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        BizText { Layout.fillWidth: true; text: quarterCard.modelData.title; strong: true }
                        BizText {
                            objectName: "balance " + quarterCard.modelData.title
                            text: quarterCard.modelData.balance
                            strong: true
                            wrapMode: Text.NoWrap
                            color: quarterCard.modelData.toPay ? Theme.danger
                                   : (quarterCard.modelData.balanceCents < 0 ? Theme.success : Theme.text)
                        }
                    }
                    Repeater {
                        model: quarterCard.modelData.rows
                        delegate: RowLayout {
                            required property var modelData
                            Layout.fillWidth: true
                            BizText { Layout.fillWidth: true; text: modelData.label; secondary: true }
                            BizText { text: modelData.amount; wrapMode: Text.NoWrap }
                        }
                    }
                    BizText { Layout.fillWidth: true; text: quarterCard.modelData.line; secondary: true; font.pixelSize: 12 }
                }
            }
        }
    }

    Card {
        Layout.fillWidth: true
        ColumnLayout {
            width: parent.width
            spacing: 8
            BizText { text: "Hours in " + root.report.year; strong: true; font.pixelSize: 17 }
            Row {
                spacing: 0
                BizText {
                    text: root.hours.total + " of " + root.hours.target + " h target · " + root.hours.billable + " billable"
                    wrapMode: Text.NoWrap
                }
                BizText {
                    visible: root.hours.remark.length > 0
                    text: " (" + root.hours.remark + ")"
                    color: root.hours.onTrack ? Theme.success : Theme.danger
                    wrapMode: Text.NoWrap
                }
            }
            HoursBar { fraction: root.hours.fraction; label: "Hours towards the " + root.hours.target + " hour target" }
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 120
                spacing: 4
                Repeater {
                    model: root.hours.months
                    delegate: ColumnLayout {
                        id: month
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: 2
                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(parent.width - 4, 28)
                                height: month.modelData.minutes > 0 ? Math.max(3, parent.height * month.modelData.fraction) : 0
                                radius: 3
                                color: Theme.accent
                                HoverHandler { id: barHover }
                                C.ToolTip.visible: barHover.hovered
                                C.ToolTip.text: month.modelData.tip
                                Accessible.role: Accessible.StaticText
                                Accessible.name: month.modelData.tip
                            }
                        }
                        BizText {
                            Layout.alignment: Qt.AlignHCenter
                            text: month.modelData.label
                            secondary: true
                            font.pixelSize: 11
                            wrapMode: Text.NoWrap
                        }
                    }
                }
            }
            BizText {
                Layout.fillWidth: true
                secondary: true
                text: "All hours count (billable or not), as for the Dutch urencriterium. Change the target in your business profile."
            }
        }
    }
}
