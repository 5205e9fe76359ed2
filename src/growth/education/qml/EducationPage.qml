import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The education log ("/career/education"): progress against the yearly and
// the cycle target, the activities of a chosen period with their hours per
// category, and that period as a spreadsheet or a PDF report.
FocusScope {
    id: root
    objectName: "educationPage"
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    // Called by the save dialogs (and by tests in their place).
    function fileChosen(purpose, url) {
        if (purpose === "csv")
            Education.saveCsv(url)
        else if (purpose === "pdf")
            Education.saveReport(url)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Education.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Education.state === "loading"
            text: "Loading education log"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Education.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your education log"
            message: Education.errorText
            actionText: "Reload"
            onActionTriggered: Education.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Education.state === "ready"
        clip: true
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(root.sideMargin, (flick.width - 860) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 860)
            spacing: 14

            Item { Layout.preferredHeight: root.wide ? 20 : 8 }
            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 10
                rowSpacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Career"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: root.wide ? 30 : 26
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Professional education (PE) log"
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        elide: Text.ElideRight
                    }
                }
                // Wraps on a narrow window instead of widening the page.
                Flow {
                    Layout.alignment: root.wide ? Qt.AlignRight | Qt.AlignVCenter : Qt.AlignLeft
                    Layout.fillWidth: !root.wide
                    spacing: 8
                    ActionButton {
                        objectName: "peTargetsButton"
                        iconName: "target"
                        compact: !root.wide
                        text: "PE targets and categories"
                        onClicked: EducationDialogs.open("targets")
                    }
                    ActionButton {
                        objectName: "logActivityButton"
                        kind: "primary"
                        iconName: "plus"
                        compact: !root.wide
                        text: "Log activity"
                        onClicked: EducationDialogs.open("activity")
                    }
                }
            }
            CareerTabs { current: "/career/education" }

            GridLayout {
                Layout.fillWidth: true
                columns: root.wide ? 2 : 1
                columnSpacing: 12
                rowSpacing: 12
                visible: Education.yearCard.label !== undefined || Education.cycleCard.label !== undefined
                ProgressCard {
                    objectName: "yearCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    visible: Education.yearCard.label !== undefined
                    heading: "This year"
                    part: Education.yearCard
                }
                ProgressCard {
                    objectName: "cycleCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    visible: Education.cycleCard.label !== undefined
                    heading: "Cycle"
                    part: Education.cycleCard
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: !Education.hasActivities
                iconName: "graduation-cap"
                title: "Log your learning hours"
                message: "Webinars, courses, seminars, reading: log the hours and see if you're on track for your professional body's targets."
                actionText: "Log an activity"
                onActionTriggered: EducationDialogs.open("activity")
            }

            GridLayout {
                Layout.fillWidth: true
                visible: Education.hasActivities
                columns: root.wide ? 3 : 1
                columnSpacing: 12
                rowSpacing: 8
                ChoiceField {
                    objectName: "periodSelect"
                    Layout.fillWidth: !root.wide
                    Layout.preferredWidth: 220
                    label: "Period"
                    showLabel: false
                    options: Education.periods
                    value: Education.period
                    onChosen: (value) => Education.period = value
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: Education.periodTotal + " · " + Education.periodCount
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                RowLayout {
                    spacing: 8
                    ActionButton {
                        objectName: "csvButton"
                        compact: true
                        iconName: "file-spreadsheet"
                        text: "CSV"
                        enabled: Education.periodSize > 0
                        Accessible.name: "Save this period as CSV"
                        onClicked: {
                            csvDialog.currentFile = Education.suggestedFile(Education.csvFileName())
                            csvDialog.open()
                        }
                    }
                    ActionButton {
                        objectName: "pdfButton"
                        compact: true
                        iconName: "printer"
                        text: "PDF"
                        enabled: Education.periodSize > 0
                        Accessible.name: "Save this period as a PDF report"
                        onClicked: {
                            pdfDialog.currentFile = Education.suggestedFile(Education.reportFileName())
                            pdfDialog.open()
                        }
                    }
                }
            }

            Flow {
                Layout.fillWidth: true
                visible: Education.hasActivities && Education.categoryChips.length > 0
                spacing: 6
                Repeater {
                    model: Education.categoryChips
                    delegate: Rectangle {
                        required property var modelData
                        implicitHeight: 28
                        implicitWidth: chipLabel.implicitWidth + 20
                        radius: 14
                        color: Theme.fill
                        Text {
                            id: chipLabel
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: modelData.label
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: Education.hasActivities && Education.periodSize === 0
                text: Education.emptyPeriodText
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                topPadding: 24
            }

            Card {
                Layout.fillWidth: true
                visible: Education.periodSize > 0
                padding: 0
                implicitHeight: rowsColumn.implicitHeight
                ColumnLayout {
                    id: rowsColumn
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: Education.rows
                        delegate: Item {
                            id: row
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            implicitHeight: rowLayout.implicitHeight + 20
                            Rectangle {
                                visible: row.index > 0
                                anchors.top: parent.top
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.leftMargin: 16
                                height: 1
                                color: Theme.separator
                            }
                            RowLayout {
                                id: rowLayout
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.leftMargin: 16
                                anchors.rightMargin: 8
                                spacing: 10
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: row.modelData.activity
                                        color: Theme.text
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        font.weight: Font.DemiBold
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.fillWidth: true
                                        text: row.modelData.meta
                                        color: Theme.secondaryText
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 12
                                        elide: Text.ElideRight
                                    }
                                }
                                Icon {
                                    visible: row.modelData.certificate.length > 0
                                    name: "award"
                                    size: 16
                                    color: Theme.secondaryText
                                    Accessible.name: "Certificate attached"
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    text: row.modelData.hours
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                }
                                IconAction {
                                    id: menuButton
                                    objectName: "activityOptions"
                                    iconName: "ellipsis"
                                    name: "Options for “" + row.modelData.activity + "”"
                                    onClicked: menu.popup(menuButton, 0, menuButton.height)
                                    ActionMenu {
                                        id: menu
                                        ActionMenuItem {
                                            text: "Edit"
                                            iconName: "pencil"
                                            onTriggered: EducationDialogs.open("activity", { "id": row.modelData.id })
                                        }
                                        ActionMenuItem {
                                            visible: row.modelData.certificate.length > 0
                                            height: visible ? implicitHeight : 0
                                            text: "Download certificate"
                                            iconName: "download"
                                            onTriggered: {
                                                certificateSave.fileId = row.modelData.certificate
                                                certificateSave.selectedFile = certificateSave.currentFolder + "/"
                                                    + encodeURIComponent(Education.certificateFile(row.modelData.certificate).safeName || "certificate")
                                                certificateSave.open()
                                            }
                                        }
                                        ActionMenuItem {
                                            text: "Delete"
                                            iconName: "trash-2"
                                            destructive: true
                                            onTriggered: EducationDialogs.open("delete", { "kind": "activity", "id": row.modelData.id })
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    FileDialog {
        id: csvDialog
        objectName: "csvFileDialog"
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["Spreadsheets (*.csv)"]
        onAccepted: root.fileChosen("csv", csvDialog.selectedFile)
    }
    FileDialog {
        id: pdfDialog
        objectName: "pdfFileDialog"
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        nameFilters: ["PDF documents (*.pdf)"]
        onAccepted: root.fileChosen("pdf", pdfDialog.selectedFile)
    }
    FileDialog {
        id: certificateSave
        objectName: "certificateFileDialog"
        property string fileId
        parentWindow: root.Window.window
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: Education.downloadCertificate(certificateSave.fileId, certificateSave.selectedFile)
    }
}
