import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillor.Core
import Quillor.Ui

// The journal ("/journal" for today, "/journal/{date}"): the day bar, the
// entry form that saves itself, the weekly review with the week's summary,
// and beside it (below it on narrow windows) the mood calendar and the
// recent entries.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 960
    readonly property real sideMargin: root.width >= 720 ? 32 : 16
    readonly property string routeDate: root.params.date || ""

    function openDay() {
        if (Journal.state === "ready") {
            Journal.open(root.routeDate)
            root.loadFields()
        }
    }
    function go(date) {
        Router.navigate(Journal.pathOf(date))
    }
    function loadFields() {
        for (let i = 0; i < 3; ++i) {
            const field = gratitudeRepeater.itemAt(i)
            if (field && field.text !== Journal.gratitude[i])
                field.text = Journal.gratitude[i]
        }
        if (notes.text !== Journal.text)
            notes.text = Journal.text
        for (let j = 0; j < reviewRepeater.count; ++j) {
            const prompt = reviewRepeater.itemAt(j)
            if (prompt && prompt.text !== (Journal.review[prompt.key] || ""))
                prompt.text = Journal.review[prompt.key] || ""
        }
    }
    onRouteDateChanged: root.openDay()
    Component.onCompleted: root.openDay()
    Component.onDestruction: Journal.flush()

    Connections {
        target: Journal
        function onStateChanged() { root.openDay() }
        function onFormRebuilt() { root.loadFields() }
    }
    Connections {
        target: root.Window.window
        function onVisibilityChanged(visibility) {
            if (visibility === Window.Hidden || visibility === Window.Minimized)
                Journal.flush()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Item {
        anchors.fill: parent
        visible: Journal.state !== "ready"
        BusyState {
            anchors.centerIn: parent
            visible: Journal.state === "loading"
            text: "Loading your journal"
        }
        EmptyState {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            visible: Journal.state === "error"
            iconName: "triangle-alert"
            title: "Couldn't load your journal"
            message: Journal.errorText
            actionText: "Reload"
            onActionTriggered: Journal.reload()
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        visible: Journal.state === "ready"
        clip: true
        contentHeight: layout.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        GridLayout {
            id: layout
            x: Math.max(root.sideMargin, (flick.width - 1120) / 2)
            width: Math.min(flick.width - 2 * root.sideMargin, 1120)
            columns: root.wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 16

            // Header across both columns.
            ColumnLayout {
                Layout.columnSpan: root.wide ? 2 : 1
                Layout.fillWidth: true
                Layout.topMargin: root.width >= 720 ? 20 : 8
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    text: "Journal"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.width >= 720 ? 30 : 26
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "journalSubtitle"
                    text: (Journal.streak > 0 ? "🔥 " : "") + Journal.subtitle
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            // The day and its entry.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 16

                Card {
                    Layout.fillWidth: true
                    implicitHeight: dayBar.implicitHeight + 2 * padding
                    padding: 14
                    RowLayout {
                        id: dayBar
                        anchors.fill: parent
                        spacing: 8
                        IconAction {
                            iconName: "chevron-left"
                            name: "Previous day"
                            onClicked: root.go(Journal.previousDate)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                objectName: "journalDayName"
                                text: Journal.dayName
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 17
                                font.weight: Font.DemiBold
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                objectName: "journalDateText"
                                text: Journal.dateText
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }
                        ActionButton {
                            visible: !Journal.isToday
                            compact: true
                            kind: "plain"
                            text: "Jump to today"
                            onClicked: Router.navigate("/journal")
                        }
                        IconAction {
                            iconName: "chevron-right"
                            name: "Next day"
                            enabled: !Journal.isToday
                            opacity: enabled ? 1 : 0.35
                            onClicked: root.go(Journal.nextDate())
                        }
                    }
                }

                Card {
                    Layout.fillWidth: true
                    implicitHeight: form.implicitHeight + 2 * padding
                    ColumnLayout {
                        id: form
                        anchors.fill: parent
                        spacing: 18

                        RowLayout {
                            Layout.fillWidth: true
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: "How did you feel?"
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                            }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "journalSaveStatus"
                                text: Journal.saveStatus
                                color: Journal.saveStatus === "Not saved" ? Theme.danger : Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: Journal.moods
                                delegate: T.AbstractButton {
                                    id: moodButton
                                    required property var modelData
                                    readonly property bool chosen: Journal.mood === moodButton.modelData.value
                                    objectName: "mood" + moodButton.modelData.value
                                    width: 88
                                    height: 64
                                    hoverEnabled: true
                                    focusPolicy: Qt.StrongFocus
                                    checkable: false
                                    Accessible.role: Accessible.Button
                                    Accessible.name: moodButton.modelData.label
                                    Accessible.checked: moodButton.chosen
                                    onClicked: Journal.chooseMood(moodButton.modelData.value)
                                    contentItem: ColumnLayout {
                                        spacing: 2
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.alignment: Qt.AlignHCenter
                                            text: moodButton.modelData.symbol
                                            font.pixelSize: 22
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.alignment: Qt.AlignHCenter
                                            text: moodButton.modelData.label
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
                                            font.weight: moodButton.chosen ? Font.DemiBold : Font.Normal
                                        }
                                    }
                                    background: Rectangle {
                                        radius: 12
                                        color: moodButton.chosen ? Qt.alpha(moodButton.modelData.color, 0.25)
                                                                 : (moodButton.hovered ? Theme.fillStrong : Theme.fill)
                                        border.width: moodButton.chosen || moodButton.activeFocus ? 2 : 0
                                        border.color: moodButton.chosen ? moodButton.modelData.color : Theme.accent
                                    }
                                }
                            }
                        }

                        Text {
                            textFormat: Text.PlainText
                            text: "Three things I'm grateful for"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Repeater {
                            id: gratitudeRepeater
                            model: ["A person who helped me…", "A small moment…", "Something I have…"]
                            delegate: FormField {
                                required property string modelData
                                required property int index
                                objectName: "gratitude" + index
                                Layout.fillWidth: true
                                label: (index + 1) + "."
                                accessibleName: "Grateful for, line " + (index + 1)
                                placeholderText: modelData
                                error: Journal.gratitudeErrors[index] || ""
                                text: Journal.gratitude[index] || ""
                                onTextChanged: Journal.setGratitude(index, text)
                            }
                        }

                        TextAreaField {
                            id: notes
                            objectName: "journalText"
                            Layout.fillWidth: true
                            label: "Notes on the day"
                            placeholderText: "What happened today? What's on your mind?"
                            error: Journal.textError
                            text: Journal.text
                            minHeight: 140
                            maxHeight: 420
                            onTextChanged: Journal.setText(notes.text)
                        }

                        // The weekly review.
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: !Journal.hasReview
                            spacing: 10
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: Journal.endOfWeek ? "It's the end of the week. Take a few minutes to look back."
                                                        : "Look back on the week: wins, challenges, lessons and next focus."
                                color: Journal.endOfWeek ? Theme.text : Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Journal.endOfWeek ? Font.DemiBold : Font.Normal
                            }
                            ActionButton {
                                text: "Start weekly review"
                                iconName: "notebook-pen"
                                onClicked: Journal.startReview()
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            visible: Journal.hasReview
                            spacing: 12
                            RowLayout {
                                Layout.fillWidth: true
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: "Weekly review"
                                    color: Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 17
                                    font.weight: Font.DemiBold
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                ActionButton {
                                    kind: "plain"
                                    compact: true
                                    text: "Remove"
                                    onClicked: Journal.removeReview()
                                }
                            }
                            WeekSummary {
                                Layout.fillWidth: true
                                summary: Journal.weekSummary
                            }
                            Repeater {
                                id: reviewRepeater
                                model: Journal.reviewPrompts
                                delegate: TextAreaField {
                                    id: prompt
                                    required property var modelData
                                    readonly property string key: prompt.modelData.key
                                    objectName: "review_" + prompt.key
                                    Layout.fillWidth: true
                                    label: prompt.modelData.label
                                    placeholderText: prompt.modelData.hint
                                    error: Journal.reviewErrors[prompt.key] || ""
                                    text: Journal.review[prompt.key] || ""
                                    onTextChanged: Journal.setReviewField(prompt.key, prompt.text)
                                }
                            }
                        }

                        ActionButton {
                            visible: Journal.hasEntry
                            kind: "plain"
                            iconName: "trash-2"
                            text: "Delete this entry"
                            onClicked: {
                                const description = Journal.prepareDelete()
                                if (description.length > 0) {
                                    confirm.description = description
                                    confirm.open()
                                }
                            }
                        }
                    }
                }
            }

            // The month and the recent entries.
            ColumnLayout {
                Layout.fillWidth: !root.wide
                Layout.preferredWidth: root.wide ? 320 : -1
                Layout.alignment: Qt.AlignTop
                spacing: 16
                Card {
                    Layout.fillWidth: true
                    implicitHeight: moodCalendar.implicitHeight + 2 * padding
                    padding: 16
                    MoodCalendar {
                        id: moodCalendar
                        objectName: "journalCalendar"
                        anchors.fill: parent
                        selected: Journal.date
                        onChosen: (date) => root.go(date)
                    }
                }
                Card {
                    Layout.fillWidth: true
                    implicitHeight: recent.implicitHeight + 2 * padding
                    padding: 16
                    ColumnLayout {
                        id: recent
                        anchors.fill: parent
                        spacing: 6
                        Text {
                            textFormat: Text.PlainText
                            text: "Recent entries"
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            textFormat: Text.PlainText
                            visible: Journal.recentEntries.length === 0
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            text: "No entries yet. Start with today."
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        Repeater {
                            model: Journal.recentEntries
                            delegate: T.AbstractButton {
                                id: recentEntry
                                required property var modelData
                                Layout.fillWidth: true
                                implicitHeight: entryRow.implicitHeight + 12
                                hoverEnabled: true
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: recentEntry.modelData.dayName + ": " + recentEntry.modelData.snippet
                                onClicked: root.go(recentEntry.modelData.date)
                                background: Rectangle {
                                    radius: 8
                                    color: recentEntry.hovered || recentEntry.modelData.date === Journal.date ? Theme.fill : "transparent"
                                    border.width: recentEntry.activeFocus ? 2 : 0
                                    border.color: Theme.accent
                                }
                                contentItem: RowLayout {
                                    id: entryRow
                                    spacing: 10
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.leftMargin: 6
                                        text: recentEntry.modelData.symbol
                                        font.pixelSize: 18
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 1
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            text: recentEntry.modelData.dayName
                                            color: Theme.text
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 13
                                            font.weight: Font.DemiBold
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            Layout.fillWidth: true
                                            visible: text.length > 0
                                            text: recentEntry.modelData.snippet
                                            elide: Text.ElideRight
                                            color: Theme.secondaryText
                                            font.family: Theme.fontFamily
                                            font.pixelSize: 12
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

    ConfirmDialog {
        id: confirm
        title: "Delete this journal entry?"
        confirmText: "Delete"
        onConfirmed: {
            confirm.close()
            Journal.deleteEntry()
            root.loadFields()
        }
    }
}
