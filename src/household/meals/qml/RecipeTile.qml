import QtQuick
import Quillor.Core
import Quillor.Ui

// A recipe's photo, or its placeholder: a coloured tile with a cooking pot.
Rectangle {
    id: root
    property string recipeId
    property bool hasPhoto: false
    property string photoKey
    property string tint: "#FF9F0A"
    property string draftPhoto: ""
    radius: 12
    color: root.tint
    clip: true
    Icon {
        anchors.centerIn: parent
        visible: !photo.visible || photo.status !== Image.Ready
        name: "cooking-pot"
        size: Math.min(root.width, root.height) * 0.38
        color: "#FFFFFF"
    }
    Image {
        id: photo
        anchors.fill: parent
        visible: root.hasPhoto
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: Math.max(64, root.width * 2)
        source: root.hasPhoto ? "image://pictures/recipes/" + root.recipeId + "/" + root.photoKey : ""
    }
}
