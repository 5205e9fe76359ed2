import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Every date field: a button showing the chosen date as its relative day
// ("Tomorrow"), followed by " · " and the formatted date when the two differ,
// or the placeholder. It opens a panel with the quick choices "Today",
// "Tomorrow" and "Next week" (the first Monday after today), a month
// calendar starting on the week-start day, and "Remove date" unless the
// field forbids clearing. Choosing emits picked(date) with "yyyy-MM-dd", or
// "" for no date; the owner sets `date`.
ColumnLayout {
    id: root
    property string label
    property string date
    property string placeholder: "No date"
    property bool clearable: true
    property string error
    property string hint
    readonly property alias opened: panel.visible
    signal picked(string date)
    spacing: 6

    readonly property string shownText: {
        Formats.revision
        if (root.date.length === 0)
            return root.placeholder
        const relative = Formats.relativeDay(root.date)
        const formatted = Formats.date(root.date)
        return relative === formatted ? formatted : relative + " · " + formatted
    }

    function choose(date) {
        panel.close()
        root.picked(date)
    }

    Text {
        textFormat: Text.PlainText
        visible: root.label.length > 0
        text: root.label
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }

    T.Button {
        id: field
        Layout.fillWidth: true
        implicitHeight: 40
        implicitWidth: 180
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        text: root.shownText
        Accessible.role: Accessible.Button
        Accessible.name: root.label.length > 0 ? root.label : root.placeholder
        Accessible.description: root.error.length > 0 ? root.error : root.shownText
        onClicked: panel.visible ? panel.close() : panel.open()

        contentItem: RowLayout {
            spacing: 8
            Icon {
                Layout.leftMargin: 12
                name: "calendar"
                size: 16
                color: root.date.length > 0 ? Theme.accent : Theme.secondaryText
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: field.text
                color: root.date.length > 0 ? Theme.text : Theme.tertiaryText
                font.family: Theme.fontFamily
                font.pixelSize: 15
                elide: Text.ElideRight
            }
        }
        background: Rectangle {
            radius: 10
            color: field.hovered ? Theme.fill : Theme.field
            border.width: field.visualFocus || panel.visible ? 2 : 1
            border.color: root.error.length > 0 ? Theme.danger : (field.visualFocus || panel.visible ? Theme.accent : Theme.separator)
        }
    }

    Text {
        textFormat: Text.PlainText
        visible: root.error.length > 0 || root.hint.length > 0
        text: root.error.length > 0 ? root.error : root.hint
        color: root.error.length > 0 ? Theme.danger : Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Accessible.role: root.error.length > 0 ? Accessible.AlertMessage : Accessible.StaticText
        Accessible.name: text
    }

    MonthCalendar {
        id: calendar
        weekStartsOn: Formats.weekStartsOn
        today: Formats.today
        selected: root.date
    }

    T.Popup {
        id: panel
        parent: field
        y: field.height + 6
        margins: 8
        padding: 12
        // A template popup has no size of its own: without these its
        // background would be 0 px tall under the calendar.
        implicitWidth: Math.max(300, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onAboutToShow: calendar.month = root.date.length > 0 ? root.date : Formats.today

        background: Rectangle {
            radius: 14
            color: Theme.raised
            border.width: 1
            border.color: Theme.separator
        }

        contentItem: ColumnLayout {
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: [
                        { "label": "Today", "date": Formats.today },
                        { "label": "Tomorrow", "date": Formats.addDays(Formats.today, 1) },
                        { "label": "Next week", "date": calendar.nextMonday(Formats.today) }
                    ]
                    delegate: ActionButton {
                        required property var modelData
                        Layout.fillWidth: true
                        compact: true
                        leftPadding: 6
                        rightPadding: 6
                        kind: root.date === modelData.date ? "primary" : "secondary"
                        text: modelData.label
                        onClicked: root.choose(modelData.date)
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                IconAction {
                    iconName: "chevron-left"
                    name: "Previous month"
                    onClicked: calendar.showPrevious()
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: calendar.title
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                IconAction {
                    iconName: "chevron-right"
                    name: "Next month"
                    onClicked: calendar.showNext()
                }
            }

            Grid {
                id: grid
                Layout.alignment: Qt.AlignHCenter
                columns: 7
                columnSpacing: 2
                rowSpacing: 2
                readonly property real cell: 38

                Repeater {
                    model: calendar.weekdayLabels
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property string modelData
                        width: grid.cell
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.slice(0, 2)
                        color: Theme.tertiaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
                Repeater {
                    model: calendar.days
                    delegate: T.AbstractButton {
                        id: day
                        required property var modelData
                        width: grid.cell
                        height: 34
                        text: String(day.modelData.day)
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: day.modelData.label
                        onClicked: root.choose(day.modelData.date)
                        contentItem: Text {
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: day.text
                            color: day.modelData.isSelected ? Theme.onAccent
                                 : (day.modelData.isToday ? Theme.accent
                                 : (day.modelData.inMonth ? Theme.text : Theme.tertiaryText))
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            font.weight: day.modelData.isToday || day.modelData.isSelected ? Font.Bold : Font.Normal
                        }
                        background: Rectangle {
                            radius: 9
                            color: day.modelData.isSelected ? Theme.accent : (day.hovered ? Theme.fill : "transparent")
                            border.width: day.visualFocus ? 2 : (day.modelData.isToday && !day.modelData.isSelected ? 1 : 0)
                            border.color: Theme.accent
                        }
                    }
                }
            }

            ActionButton {
                Layout.fillWidth: true
                visible: root.clearable && root.date.length > 0
                compact: true
                kind: "plain"
                iconName: "x"
                text: "Remove date"
                onClicked: root.choose("")
            }
        }
    }
}
