import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// One area of the wheel: "{icon} {name}", the score and its change from the
// month before, a 1-10 slider in the area's colour (resting at 5 and dimmed
// while not scored) that saves when released, on a key release and when it
// loses focus, and once scored the note, saved when it loses focus.
ColumnLayout {
    id: root
    property var row: ({})
    // The row's fields, with a resting value while the area leaves the wheel.
    readonly property string areaId: root.row.id || ""
    readonly property string icon: root.row.icon || ""
    readonly property string name: root.row.name || ""
    readonly property string tint: root.row.color || "#0A84FF"
    readonly property bool scored: root.row.scored === true
    readonly property int score: root.row.score || 5
    readonly property string scoreText: root.row.scoreText || "–"
    readonly property string deltaText: root.row.deltaText || ""
    readonly property bool deltaUp: root.row.deltaUp === true
    readonly property string note: root.row.note || ""
    spacing: 6

    function save() {
        Vision.saveScore(root.areaId, Math.round(slider.value), note.text)
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.icon + " " + root.name
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            visible: root.deltaText.length > 0
            text: root.deltaText
            color: root.deltaUp ? Theme.success : Theme.danger
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Text {
            textFormat: Text.PlainText
            objectName: "score_" + root.areaId
            text: root.scoreText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }

    T.Slider {
        id: slider
        objectName: "slider_" + root.areaId
        Layout.fillWidth: true
        implicitHeight: 28
        from: 1
        to: 10
        stepSize: 1
        snapMode: T.Slider.SnapAlways
        value: root.score
        opacity: root.scored ? 1 : 0.45
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Slider
        Accessible.name: root.name + " score"
        onPressedChanged: if (!pressed) root.save()
        Keys.onReleased: (event) => {
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right || event.key === Qt.Key_Up
                    || event.key === Qt.Key_Down || event.key === Qt.Key_Home || event.key === Qt.Key_End
                    || event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)
                root.save()
        }
        onActiveFocusChanged: if (!activeFocus) root.save()
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 6
            radius: 3
            color: Theme.fill
            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 3
                color: root.tint
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 20
            height: 20
            radius: 10
            color: Theme.surface
            border.width: slider.activeFocus ? 3 : 2
            border.color: slider.activeFocus ? Theme.accent : root.tint
        }
    }

    FormField {
        id: note
        objectName: "note_" + root.areaId
        Layout.fillWidth: true
        visible: root.scored
        placeholderText: "Why this score? (optional)"
        accessibleName: "Why this score? (optional)"
        maximumLength: 500
        text: root.note
    }
    Connections {
        target: note.input
        function onActiveFocusChanged() {
            if (!note.input.activeFocus)
                root.save()
        }
    }
}
