import QtQuick
import QtQuick.Layouts
import Quillor.Core

// Links a record to others (a goal's tasks and habits): a legend with the
// label and "{n} linked", a search field once there are more than six
// options, and the options as checkboxes, the linked ones first and, in
// each group, done items (struck through) after the others.
//
// options: [{ "value", "label", "hint", "done" }]; `linked` holds the chosen
// values; toggling emits changed with the new list.
ColumnLayout {
    id: root
    property string label
    property var options: []
    property var linked: []
    property string emptyText
    property string query: ""
    signal linkedEdited(var values)
    spacing: 8

    function folded(text) {
        return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase()
    }
    readonly property var shown: {
        const terms = root.folded(root.query).split(/\s+/).filter(t => t.length > 0)
        const matches = root.options.filter(o => {
            const text = root.folded((o.label || "") + " " + (o.hint || ""))
            return terms.every(t => text.indexOf(t) >= 0)
        })
        const rank = o => (root.linked.indexOf(o.value) >= 0 ? 0 : 2) + (o.done ? 1 : 0)
        return matches.map((o, i) => ({ o: o, i: i })).sort((a, b) => rank(a.o) - rank(b.o) || a.i - b.i).map(x => x.o)
    }

    RowLayout {
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            text: root.label
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Item { Layout.fillWidth: true }
        Text {
            textFormat: Text.PlainText
            text: root.linked.length + " linked"
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
    FormField {
        Layout.fillWidth: true
        visible: root.options.length > 6
        accessibleName: "Search " + root.label.toLowerCase()
        placeholderText: "Search " + root.label.toLowerCase()
        onTextChanged: root.query = text
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.options.length === 0 || (root.shown.length === 0 && root.query.length > 0)
        text: root.options.length === 0 ? root.emptyText : "Nothing matches “" + root.query + "”."
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }
    Repeater {
        model: root.shown
        delegate: RowLayout {
            id: row
            required property var modelData
            readonly property bool isLinked: root.linked.indexOf(row.modelData.value) >= 0
            Layout.fillWidth: true
            spacing: 10
            TickBox {
                objectName: "link:" + row.modelData.label
                checked: row.isLinked
                Accessible.name: row.modelData.label
                onClicked: {
                    const next = root.linked.filter(v => v !== row.modelData.value)
                    if (!row.isLinked)
                        next.push(row.modelData.value)
                    root.linkedEdited(next)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: row.modelData.label
                    color: row.modelData.done ? Theme.secondaryText : Theme.text
                    font.strikeout: !!row.modelData.done
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    visible: !!row.modelData.hint
                    text: row.modelData.hint || ""
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    elide: Text.ElideRight
                }
            }
        }
    }
}
