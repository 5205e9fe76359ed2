import QtQuick
import QtQuick.Layouts
import Quillor.Core

// An amount field: the currency's symbol for the number locale in front
// (the code when there is none). When it loses focus and the text reads as
// an amount, the text is rewritten with exactly two decimals in the number
// locale, without grouping ("1234,50" for nl-NL). The form parses the text
// itself when it saves (Formats.parseAmount).
FormField {
    id: root
    placeholderText: "0,00"
    input.inputMethodHints: Qt.ImhFormattedNumbersOnly

    leading: Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: Formats.currencySymbol
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 15
        Accessible.ignored: true
    }

    input.onActiveFocusChanged: {
        if (root.input.activeFocus)
            return
        const parsed = Formats.parseAmount(root.text)
        if (parsed.status === "valid")
            root.text = Formats.plainAmount(parsed.cents)
    }
}
