import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Today's travel card: the next trip (not cancelled, ending today or later,
// the earliest start) with its countdown, packing and checklist counts and
// the ID warnings from the vault.
WidgetFrame {
    id: root
    readonly property var trip: Travel.nextTrip
    iconName: "plane"
    tint: "#40C8E0"
    title: "Travel"
    subtitle: root.trip.found ? root.trip.statusText : ""
    seeAllLabel: "See all trips"
    seeAllLink: "/travel"
    status: Travel.state === "ready" ? "ready" : (Travel.state === "error" ? "error" : "loading")
    errorText: Travel.errorText
    empty: !root.trip.found
    emptyIcon: "plane"
    emptyText: "No trips planned."

    T.AbstractButton {
        id: tripButton
        Layout.fillWidth: true
        implicitWidth: tripColumn.implicitWidth
        implicitHeight: tripColumn.implicitHeight
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: root.trip.name || ""
        onClicked: Router.navigate("/travel/" + root.trip.id)
        contentItem: Item {}
        ColumnLayout {
            id: tripColumn
            width: parent.width
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.trip.name || ""
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
                font.underline: tripButton.hovered || tripButton.visualFocus
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: root.trip.line || ""
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
    IdWarnings {
        Layout.fillWidth: true
        warnings: root.trip.warnings || []
        anyExpired: root.trip.anyExpired === true
    }
}
