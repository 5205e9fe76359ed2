import QtQuick
import QtQuick.Layouts
import Quillor.Ui
Rectangle {
    anchors.fill: parent
    z: 100
    color: "white"
    ColumnLayout {
        x: 20
        y: 20
        width: 600

            LineChart {
                Layout.fillWidth: true
                plotHeight: 100
                points: [{ "label": "Jan", "value": 10, "tip": "January: 10" },
                         { "label": "Feb", "value": 30, "tip": "February: 30" },
                         { "label": "Mar", "value": 20, "tip": "March: 20" }]
                ticks: [{ "value": 0, "label": "0" }, { "value": 20, "label": "20" }, { "value": 40, "label": "40" }]
                tableCaption: "Readings"
                tableColumns: ["Month", "Value"]
                tableRows: [{ "cells": ["January", "10"] }]
            }
    }
}
