import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's wishlist card: the top three wanted wishes (by priority, then the
// day added) as wish cards with their saving progress.
WidgetFrame {
    id: root
    iconName: "gift"
    tint: "#FF2D55"
    title: "Wishlist"
    subtitle: Wishlist.pastCoolingOff > 0 ? Wishlist.pastCoolingOff + " past cooling-off" : ""
    seeAllText: "Open wishlist"
    seeAllLink: "/wishlist"
    status: Wishlist.state === "ready" ? "ready" : (Wishlist.state === "error" ? "error" : "loading")
    errorText: Wishlist.errorText
    empty: Wishlist.wanted.length === 0
    emptyIcon: "gift"
    emptyText: "Your wishlist is empty."

    Repeater {
        model: Wishlist.wanted.slice(0, 3)
        delegate: WishCard {
            required property var modelData
            Layout.fillWidth: true
            wish: modelData
        }
    }
}
