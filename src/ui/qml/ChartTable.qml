import QtQuick
import QtQuick.Layouts
import Quillor.Core

// A chart's numbers as a table (its "Show as table" view): a caption,
// column headers, and rows ([{ "cells": [...], "strong": bool }]); the
// first column is left aligned, the others right aligned.
ColumnLayout {
    id: root
    property string caption
    property var columns: []
    property var rows: []
    spacing: 0
    Accessible.role: Accessible.Table
    Accessible.name: root.caption

    Text {
        textFormat: Text.PlainText
        Layout.bottomMargin: 6
        text: root.caption
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
    GridLayout {
        Layout.fillWidth: true
        columns: Math.max(1, root.columns.length)
        columnSpacing: 12
        rowSpacing: 6
        Repeater {
            model: root.columns
            delegate: Text {
                textFormat: Text.PlainText
                required property string modelData
                required property int index
                Layout.fillWidth: true
                horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                text: modelData
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                Accessible.role: Accessible.ColumnHeader
                Accessible.name: text
            }
        }
        Repeater {
            model: {
                const cells = []
                for (const row of root.rows)
                    for (let c = 0; c < row.cells.length; ++c)
                        cells.push({ "text": row.cells[c], "strong": row.strong, "first": c === 0 })
                return cells
            }
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                Layout.fillWidth: true
                horizontalAlignment: modelData.first ? Text.AlignLeft : Text.AlignRight
                text: modelData.text
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: modelData.strong ? Font.Bold : Font.Normal
                Accessible.role: Accessible.Cell
                Accessible.name: text
            }
        }
    }
}
