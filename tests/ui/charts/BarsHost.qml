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

            StackedBarChart {
                Layout.fillWidth: true
                plotHeight: 200
                bars: [{ "label": "Jan", "values": [50, 25], "tip": "January\nPaid: 50" },
                       { "label": "Feb", "strong": true, "values": [100, 0], "tip": "February\nPaid: 100" }]
                series: [{ "name": "Paid", "color": "#5E5CE6" }, { "name": "Still to pay", "color": "#B0AFF5" }]
                ticks: [{ "value": 0, "label": "0" }, { "value": 100, "label": "100" }, { "value": 200, "label": "200" }]
                reference: 150
                referenceName: "Total budget"
                tableCaption: "Monthly bill totals"
                tableColumns: ["Month", "Paid"]
                tableRows: [{ "cells": ["January", "50"] }, { "cells": ["February", "100"], "strong": true }]
            }
    }
}
