import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// The career card of Today: next steps of open applications due within a
// week, certificates expired or about to, and this year's education hours
// against the yearly target.
WidgetFrame {
    id: root
    iconName: "briefcase"
    tint: "#0A84FF"
    title: "Career"
    subtitle: ""
    seeAllLabel: "Open Career"
    seeAllLink: "/career"
    status: CareerToday.state
    errorText: Career.errorText
    empty: CareerToday.empty
    emptyIcon: "briefcase"
    emptyText: "Nothing to do for your career this week."

    Repeater {
        model: CareerToday.applications
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: "briefcase"
                size: 14
                color: modelData.overdue ? Theme.danger : Theme.secondaryText
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: modelData.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                text: modelData.dayText
                color: modelData.overdue ? Theme.danger : Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
    Repeater {
        model: CareerToday.certificates
        delegate: RowLayout {
            required property var modelData
            Layout.fillWidth: true
            spacing: 8
            Icon {
                name: "award"
                size: 14
                color: modelData.expired ? Theme.danger : Theme.warning
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: modelData.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                text: modelData.text
                color: modelData.expired ? Theme.danger : Theme.warning
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: !!CareerToday.hours.title
        spacing: 8
        Icon {
            name: "graduation-cap"
            size: 14
            color: CareerToday.hours.behind ? Theme.warning : Theme.secondaryText
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: CareerToday.hours.title || ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            text: CareerToday.hours.text || ""
            color: CareerToday.hours.behind ? Theme.warning : Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
