import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Quillor.Core
import Quillor.Ui
import Quillor.Lock

// The settings page (/settings): every field of the settings record, saved
// at once with a toast, plus the device actions (password, lock) and the
// data actions (clear all data, reset settings) with their undo.
FocusScope {
    id: root
    objectName: "settingsPage"
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16
    readonly property var current: Settings.settings

    // Saves the changed fields; the toast says `message` or the failure.
    function save(changes, message) {
        const failure = Settings.updateOrError(changes)
        if (failure.length > 0)
            Toasts.error(failure, "Could not save settings.")
        else
            Toasts.success(message.length > 0 ? message : "Settings saved")
    }
    function saveName() {
        nameField.error = SettingsPage.saveName(nameField.text)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    component Heading: ColumnLayout {
        property string title
        property string description
        Layout.fillWidth: true
        spacing: 4
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: parent.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: text.length > 0
            text: parent.description
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    component ActionRow: GridLayout {
        property string title
        property string hint
        default property alias action: slot.data
        Layout.fillWidth: true
        columns: root.wide ? 2 : 1
        columnSpacing: 16
        rowSpacing: 10
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                text: parent.parent.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: text.length > 0
                text: parent.parent.hint
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: slot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    component Hint: Text {
        Layout.fillWidth: true
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: page
            x: Math.max(root.sideMargin, (scroller.width - 760) / 2)
            y: root.wide ? 20 : 8
            width: Math.min(760, scroller.width - 2 * root.sideMargin)
            spacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Settings"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.wide ? 28 : 24
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Changes are saved automatically."
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }

            // Personal
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading { title: "Personal" }
                    FormField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: "Your name"
                        hint: "Used in the greeting on the Today dashboard. Optional."
                        placeholderText: "Sanne"
                        // One more than allowed, so that the length message can show.
                        maximumLength: 41
                        text: root.current.displayName
                        onTextChanged: error = SettingsPage.nameError(text)
                        onAccepted: root.saveName()
                        onEditingFinished: root.saveName()
                    }
                }
            }

            // Appearance
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading { title: "Appearance" }
                    Text {
                        textFormat: Text.PlainText
                        text: "Theme"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    SegmentedControl {
                        objectName: "themeChoice"
                        accessibleName: "Theme"
                        options: [{ value: "light", label: "Light" }, { value: "dark", label: "Dark" },
                            { value: "system", label: "Auto" }]
                        value: root.current.theme
                        onPicked: value => root.save({ theme: value }, "Theme updated")
                    }
                    Hint { text: "Auto follows your device setting." }
                    Text {
                        textFormat: Text.PlainText
                        text: "Accent colour"
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 10
                        Repeater {
                            model: SettingsChoices.accentColours
                            delegate: Rectangle {
                                id: swatch
                                required property var modelData
                                readonly property bool selected: root.current.accent.toUpperCase()
                                                                 === modelData.value.toUpperCase()
                                objectName: "swatch-" + modelData.label
                                width: 32
                                height: 32
                                radius: 16
                                color: modelData.value
                                border.width: selected || swatchFocus.activeFocus ? 3 : 0
                                border.color: Theme.text
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: modelData.label
                                Accessible.checked: selected
                                Icon {
                                    anchors.centerIn: parent
                                    visible: swatch.selected
                                    name: "check"
                                    size: 16
                                    color: "white"
                                }
                                Item {
                                    id: swatchFocus
                                    anchors.fill: parent
                                    activeFocusOnTab: true
                                    Keys.onSpacePressed: swatch.choose()
                                    Keys.onReturnPressed: swatch.choose()
                                }
                                function choose() {
                                    root.save({ accent: modelData.value }, "Accent colour set to " + modelData.label)
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: swatch.choose()
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 8
                            color: SettingsPage.normalColour(hexField.text) || root.current.accent
                            border.width: 1
                            border.color: Theme.separator
                            Accessible.role: Accessible.Button
                            Accessible.name: "Pick a custom colour"
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: {
                                    colourDialog.selectedColor = root.current.accent
                                    colourDialog.open()
                                }
                            }
                        }
                        FormField {
                            id: hexField
                            objectName: "hexField"
                            Layout.fillWidth: true
                            accessibleName: "Custom colour"
                            placeholderText: "#0A84FF"
                            maximumLength: 7
                            onAccepted: applyColour.clicked()
                        }
                        ActionButton {
                            id: applyColour
                            objectName: "applyColour"
                            text: "Apply"
                            onClicked: hexField.error = SettingsPage.saveCustomColour(hexField.text)
                        }
                    }
                }
            }

            // Date & time
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Date & time"
                        description: "Today is " + (Formats.revision, Formats.date(Formats.today)) + ", "
                                     + Formats.time(Formats.currentTime) + " in "
                                     + Formats.timeZone + "."
                    }
                    FormField {
                        id: zoneFilter
                        objectName: "zoneFilter"
                        Layout.fillWidth: true
                        label: "Time zone"
                        hint: "Decides what “today” means."
                        placeholderText: "Type to filter, like Amsterdam"
                    }
                    ChoiceField {
                        objectName: "zoneChoice"
                        Layout.fillWidth: true
                        label: "Time zone"
                        showLabel: false
                        options: {
                            const needle = zoneFilter.text.trim().toLowerCase()
                            const all = SettingsChoices.timeZones
                            if (needle.length === 0)
                                return all
                            const found = all.filter(z => z.label.toLowerCase().indexOf(needle) >= 0
                                                     || z.value === root.current.timeZone)
                            return found
                        }
                        value: root.current.timeZone
                        onChosen: value => root.save({ timeZone: value }, "Time zone updated")
                    }
                    ChoiceField {
                        objectName: "weekStartChoice"
                        Layout.fillWidth: true
                        label: "Week starts on"
                        options: [{ value: "1", label: "Monday" }, { value: "0", label: "Sunday" }]
                        value: String(root.current.weekStartsOn)
                        onChosen: value => root.save({ weekStartsOn: Number(value) }, "")
                    }
                    ChoiceField {
                        objectName: "timeFormatChoice"
                        Layout.fillWidth: true
                        label: "Time format"
                        options: [{ value: "24h", label: "24-hour" }, { value: "12h", label: "12-hour" }]
                        value: root.current.timeFormat
                        onChosen: value => root.save({ timeFormat: value }, "")
                    }
                    ChoiceField {
                        objectName: "dateFormatChoice"
                        Layout.fillWidth: true
                        label: "Date format"
                        options: Formats.dateFormatChoices
                        value: root.current.dateFormat
                        onChosen: value => root.save({ dateFormat: value }, "")
                    }
                }
            }

            // Money
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Money"
                        description: "Example: " + (Formats.revision, Formats.currency(1234.56))
                                     + ". Used for bills and budgets."
                    }
                    ChoiceField {
                        objectName: "currencyChoice"
                        Layout.fillWidth: true
                        label: "Currency"
                        options: SettingsChoices.currencies.map(c => ({ value: c.value,
                                                                         label: c.value + " · " + c.label }))
                        value: root.current.currency
                        onChosen: value => root.save({ currency: value }, "")
                    }
                    ChoiceField {
                        objectName: "numberFormatChoice"
                        Layout.fillWidth: true
                        label: "Number format"
                        options: SettingsChoices.numberFormats
                        value: root.current.numberLocale
                        onChosen: value => root.save({ numberLocale: value }, "")
                    }
                }
            }

            // Security
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Security"
                        description: "Your data is encrypted on this device with AES-256-GCM. Only your password can unlock it, and it can't be recovered if forgotten."
                    }
                    ChoiceField {
                        objectName: "autoLockChoice"
                        Layout.fillWidth: true
                        label: "Auto-lock"
                        options: SettingsChoices.autoLockChoices.map(c => ({ value: String(c.value),
                                                                              label: c.label }))
                        value: String(root.current.autoLockMinutes)
                        onChosen: value => root.save({ autoLockMinutes: Number(value) }, "Auto-lock updated")
                    }
                    Hint { text: "Lock after this long without activity." }
                    ActionRow {
                        title: "Password"
                        hint: ""
                        ActionButton {
                            text: "Change password"
                            iconName: "key-round"
                            onClicked: changePassword.open()
                        }
                    }
                    ActionRow {
                        title: "Lock now"
                        hint: "You'll need your password to get back in."
                        ActionButton {
                            text: "Lock Quillor"
                            iconName: "lock"
                            onClicked: Lock.lock()
                        }
                    }
                }
            }

            // Modules
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    Heading {
                        title: "Modules"
                        description: "Switching a module off hides it everywhere. Its data is kept and still included in backups."
                    }
                    Repeater {
                        model: [
                            { label: "Business admin (ZZP)", hint: "Clients, time tracking, invoices, expenses and BTW",
                              field: "businessEnabled", name: "Business admin" },
                            { label: "Dreams & Goals", hint: "Goals, dreams, vision, Wheel of Life, check-ins and letters",
                              field: "goalsEnabled", name: "Dreams & Goals" },
                            { label: "Meals & groceries", hint: "Recipes, weekly meal plan and shopping list",
                              field: "mealsEnabled", name: "Meals" },
                            { label: "Career & learning", hint: "Job applications, education (PE) log, courses and certifications",
                              field: "careerEnabled", name: "Career" },
                            { label: "Home", hint: "Maintenance, appliances, meter readings and contracts",
                              field: "homeEnabled", name: "Home" },
                            { label: "Travel", hint: "Trips, bookings, itinerary, packing lists and passport checks",
                              field: "travelEnabled", name: "Travel" },
                            { label: "Wishlist", hint: "Big purchases with savings progress and an optional cooling-off period",
                              field: "wishlistEnabled", name: "Wishlist" }
                        ]
                        delegate: SwitchRow {
                            required property var modelData
                            objectName: "module-" + modelData.field
                            Layout.fillWidth: true
                            text: modelData.label
                            hint: modelData.hint
                            checked: root.current[modelData.field] === true
                            onToggled: {
                                const changes = {}
                                changes[modelData.field] = checked
                                root.save(changes, modelData.name + (checked ? " switched on" : " switched off"))
                            }
                        }
                    }
                    ChoiceField {
                        visible: root.current.wishlistEnabled === true
                        objectName: "coolingOffChoice"
                        Layout.fillWidth: true
                        label: "Cooling-off period"
                        options: SettingsChoices.coolingOffChoices.map(c => ({ value: String(c.value),
                                                                                label: c.label }))
                        value: String(root.current.wishlistCoolingDays)
                        onChosen: value => root.save({ wishlistCoolingDays: Number(value) },
                                                     "Cooling-off period saved")
                    }
                    Hint {
                        visible: root.current.wishlistEnabled === true
                        text: "How long a wish waits before you can mark it bought"
                    }
                    ActionRow {
                        // Shown once the business module has its profile screen.
                        visible: Modules.screenFor("/business/profile").toString().length > 0
                        title: "Business profile"
                        hint: "Company name, KvK, BTW number, IBAN, logo and invoice numbering"
                        ActionButton {
                            text: "Open business profile"
                            onClicked: Router.navigate("/business/profile")
                        }
                    }
                }
            }

            // Sidebar order
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Heading {
                        title: "Sidebar order"
                        description: "Drag the handles or use the arrows. Changes are saved straight away and also set the order on the phone's More screen. The order is saved on this device only."
                    }
                    ReorderList {
                        id: orderList
                        objectName: "sidebarOrder"
                        Layout.fillWidth: true
                        Layout.preferredHeight: contentHeight
                        interactive: false
                        reorderable: true
                        model: Navigation.orderRows
                        spacing: 2
                        onMoveRequested: (from, to) => SettingsPage.moveSection(from, to)
                        delegate: Rectangle {
                            id: orderRow
                            required property int index
                            required property var modelData
                            readonly property alias reorderHandle: handle
                            width: orderList.width
                            height: 40
                            radius: 8
                            color: orderList.dragIndex === index ? Theme.accentSoft : "transparent"
                            y: orderList.dragIndex === index ? orderList.dragOffset : 0
                            z: orderList.dragIndex === index ? 10 : 0
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 4
                                anchors.rightMargin: 4
                                spacing: 8
                                ReorderHandle {
                                    id: handle
                                    list: orderList
                                    index: orderRow.index
                                    itemName: orderRow.modelData.label
                                }
                                Icon {
                                    name: orderRow.modelData.icon
                                    size: 16
                                    opacity: orderRow.modelData.off ? 0.45 : 1
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: orderRow.modelData.label
                                          + (orderRow.modelData.off ? " · switched off" : "")
                                          + (orderRow.modelData.group ? " · group" : "")
                                    color: orderRow.modelData.off ? Theme.tertiaryText : Theme.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    elide: Text.ElideRight
                                }
                                IconAction {
                                    iconName: "chevron-up"
                                    name: "Move up"
                                    Accessible.name: "Move “" + orderRow.modelData.label + "” up"
                                    enabled: orderRow.index > 0
                                    onClicked: SettingsPage.moveSection(orderRow.index, orderRow.index - 1)
                                }
                                IconAction {
                                    iconName: "chevron-down"
                                    name: "Move down"
                                    Accessible.name: "Move “" + orderRow.modelData.label + "” down"
                                    enabled: orderRow.index < orderList.count - 1
                                    onClicked: SettingsPage.moveSection(orderRow.index, orderRow.index + 1)
                                }
                            }
                        }
                    }
                    ActionButton {
                        text: "Reset to default order"
                        iconName: "rotate-ccw"
                        enabled: !SettingsPage.navOrderIsDefault
                        onClicked: SettingsPage.resetNavOrder()
                    }
                }
            }

            // Data
            Card {
                Layout.fillWidth: true
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    Heading {
                        title: "Data"
                        description: SettingsPage.countsText
                    }
                    ActionRow {
                        title: "Backup & export"
                        hint: "Back up, restore, or export to CSV, calendar and SQLite."
                        ActionButton {
                            text: "Open backup & export"
                            onClicked: Router.navigate("/data")
                        }
                    }
                    ActionRow {
                        title: "Load sample data"
                        hint: "Adds example tasks, habits, goals, journal entries, notes, deadlines, books & media, checklists, bills, budgets and vehicles to explore. Your own data is kept."
                        ActionButton {
                            objectName: "loadSampleData"
                            text: "Load sample data"
                            enabled: !SettingsPage.loadingSample
                            onClicked: SettingsPage.loadSampleData()
                        }
                    }
                    ActionRow {
                        title: "Clear all data"
                        hint: "Deletes all tasks, habits, goals, journal entries, notes, deadlines, books & media, checklists, bills, budgets and vehicles. Settings and password stay."
                        ActionButton {
                            objectName: "clearAllData"
                            text: "Clear all data"
                            enabled: SettingsPage.canClear
                            onClicked: clearConfirm.open()
                        }
                    }
                    ActionRow {
                        title: "Reset settings"
                        hint: "Restore the default look, locale and formats."
                        ActionButton {
                            objectName: "resetSettings"
                            text: "Reset settings"
                            onClicked: resetConfirm.open()
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: "Quillor 0.1.0 · Stored locally and encrypted"
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    ChangePasswordDialog {
        id: changePassword
    }

    ColorDialog {
        id: colourDialog
        parentWindow: root.Window.window
        title: "Custom accent colour"
        onAccepted: {
            hexField.text = String(selectedColor).toUpperCase().slice(0, 7)
            hexField.error = SettingsPage.colourError(hexField.text)
        }
    }

    ConfirmDialog {
        id: clearConfirm
        objectName: "clearConfirm"
        title: "Clear all data?"
        description: SettingsPage.clearDescription
        confirmText: "Clear all"
        onConfirmed: {
            close()
            SettingsPage.clearAllData()
        }
    }

    ConfirmDialog {
        id: resetConfirm
        objectName: "resetConfirm"
        title: "Reset settings?"
        description: "Your name, theme, accent colour, time zone, formats, auto-lock and the dashboard layout go back to their defaults. Your data is not affected."
        confirmText: "Reset"
        onConfirmed: {
            close()
            SettingsPage.resetSettings()
        }
    }
}
