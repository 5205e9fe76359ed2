import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// Today's vault card: the items that expired, expire today or are inside
// their own reminder days, by expiry date, the first six as vault rows.
WidgetFrame {
    id: root
    iconName: "shield-check"
    tint: "#64D2FF"
    title: "Vault"
    subtitle: Vault.expiringCount > 0 ? Vault.expiringCount + " expiring" : ""
    seeAllText: "Open the Vault"
    seeAllLink: "/vault"
    status: Vault.state === "ready" ? "ready" : (Vault.state === "error" ? "error" : "loading")
    errorText: Vault.errorText
    empty: Vault.expiringRows.length === 0
    emptyIcon: "shield-check"
    emptyText: "No documents expire soon."

    Repeater {
        model: Vault.expiringRows
        delegate: VaultRow {
            Layout.fillWidth: true
        }
    }
}
