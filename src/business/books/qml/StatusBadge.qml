import QtQuick
import Quillor.Core
import Quillor.Ui

// The badge of an invoice's display status.
Badge {
    property string status
    text: status.length > 0 ? status.charAt(0).toUpperCase() + status.slice(1) : ""
    tint: status === "overdue" ? Theme.danger : status === "paid" ? Theme.success
          : status === "credited" ? Theme.secondaryText : Theme.accent
    strong: status === "overdue"
    // Muted and struck through: the invoice no longer counts.
    struck: status === "credited"
}
