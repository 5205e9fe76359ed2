import QtQuick
import Quillor.Core

// A rounded surface that groups related content.
Rectangle {
    id: root
    default property alias content: inner.data
    property real padding: 20
    implicitWidth: inner.childrenRect.width + 2 * root.padding
    implicitHeight: inner.childrenRect.height + 2 * root.padding
    radius: 16
    color: Theme.surface
    border.width: Theme.dark ? 1 : 0
    border.color: Theme.separator

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
