import QtQuick
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// Five stars; `editable` makes each a button ("{n} stars"), choosing the
// current number again clears the rating.
Row {
    id: root
    property int rating: 0
    property bool editable: false
    property real size: 16
    signal rated(int stars)
    spacing: 2

    Repeater {
        model: 5
        delegate: T.AbstractButton {
            id: star
            required property int index
            objectName: "star" + (star.index + 1)
            enabled: root.editable
            implicitWidth: root.size + (root.editable ? 8 : 0)
            implicitHeight: root.size + (root.editable ? 8 : 0)
            focusPolicy: root.editable ? Qt.StrongFocus : Qt.NoFocus
            Accessible.name: (star.index + 1) + (star.index === 0 ? " star" : " stars")
            Accessible.ignored: !root.editable
            onClicked: root.rated(star.index + 1)
            contentItem: Text {
                textFormat: Text.PlainText
                text: "★"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: root.size
                color: star.index < root.rating ? "#FF9F0A" : Theme.fillStrong
            }
            background: Rectangle {
                radius: 4
                color: "transparent"
                border.width: star.visualFocus ? 2 : 0
                border.color: Theme.accent
            }
        }
    }
}
