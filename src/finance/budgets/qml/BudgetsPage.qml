import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui
import Quillor.Bills

// The budgets page ("/finance/budgets"): the month switcher, three figures,
// the budget bars of every category row, and the categories with their
// budgets.
FocusScope {
    id: root
    property var params: ({})
    property var query: ({})
    property string path
    focus: true

    readonly property bool wide: root.width >= 720
    readonly property real sideMargin: root.wide ? 32 : 16

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyState {
        anchors.centerIn: parent
        visible: Budgets.state !== "ready"
        text: "Loading budgets"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: Budgets.state === "ready"
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: page
            x: Math.max(root.sideMargin, (scroller.width - 860) / 2)
            y: root.wide ? 20 : 8
            width: Math.min(860, scroller.width - 2 * root.sideMargin)
            spacing: 16

            FinanceSwitch {
                Layout.fillWidth: true
                visible: !root.wide
                current: "/finance/budgets"
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: "Budgets"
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
                        text: "Monthly budget per category, compared with your bills."
                        color: Theme.secondaryText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                }
                ActionButton {
                    kind: "primary"
                    iconName: "plus"
                    compact: !root.wide
                    text: "New category"
                    onClicked: BudgetDialogs.open("category")
                }
            }

            EmptyState {
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: Budgets.categories.length === 0
                iconName: "piggy-bank"
                title: "No categories yet"
                message: "Categories group your bills, like Housing or Subscriptions, and each can have a monthly budget."
                actionText: "Add suggested categories"
                onActionTriggered: Budgets.addSuggestedCategories()
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                IconAction {
                    iconName: "chevron-left"
                    name: "Previous month"
                    onClicked: Budgets.previousMonth()
                }
                Text {
                    textFormat: Text.PlainText
                    text: Budgets.monthName
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                IconAction {
                    iconName: "chevron-right"
                    name: "Next month"
                    onClicked: Budgets.nextMonth()
                }
                Item { Layout.fillWidth: true }
                ActionButton {
                    visible: !Budgets.isThisMonth
                    kind: "plain"
                    compact: true
                    text: "Back to this month"
                    onClicked: Budgets.thisMonth()
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 3
                columnSpacing: 10
                Repeater {
                    model: Budgets.figures
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: 1
                        implicitHeight: figure.implicitHeight + 28
                        radius: 14
                        color: Theme.surface
                        border.width: Theme.dark ? 1 : 0
                        border.color: Theme.separator
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.title + ": " + modelData.value
                        ColumnLayout {
                            id: figure
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 14
                            spacing: 4
                            Text {
                                textFormat: Text.PlainText
                                text: modelData.title
                                color: Theme.secondaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            Text {
                                textFormat: Text.PlainText
                                Layout.fillWidth: true
                                text: modelData.value
                                color: modelData.danger ? Theme.danger : Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                // Large amounts shrink to fit a narrow card rather than lose digits.
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 11
                            }
                            Text {
                                textFormat: Text.PlainText
                                visible: modelData.caption.length > 0
                                text: modelData.caption
                                color: Theme.tertiaryText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                visible: Budgets.bars.length > 0
                implicitHeight: barColumn.implicitHeight + 32
                radius: 16
                color: Theme.surface
                border.width: Theme.dark ? 1 : 0
                border.color: Theme.separator
                ColumnLayout {
                    id: barColumn
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    Repeater {
                        model: Budgets.bars
                        delegate: BudgetBar {
                            required property var modelData
                            Layout.fillWidth: true
                            bar: modelData
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                visible: Budgets.categories.length > 0
                text: "Categories"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Repeater {
                model: Budgets.categories
                delegate: Rectangle {
                    id: categoryRow
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: 52
                    radius: 12
                    color: Theme.surface
                    border.width: Theme.dark ? 1 : 0
                    border.color: Theme.separator
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 14
                        anchors.rightMargin: 8
                        spacing: 10
                        Rectangle {
                            implicitWidth: 12
                            implicitHeight: 12
                            radius: 6
                            color: categoryRow.modelData.color
                        }
                        ActionButton {
                            Layout.maximumWidth: implicitWidth
                            kind: "plain"
                            compact: true
                            text: categoryRow.modelData.name
                            onClicked: BudgetDialogs.open("category", { "id": categoryRow.modelData.categoryId })
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            textFormat: Text.PlainText
                            text: categoryRow.modelData.budget
                            color: Theme.secondaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                        IconAction {
                            id: menuButton
                            iconName: "ellipsis"
                            name: "Options for “" + categoryRow.modelData.name + "”"
                            onClicked: menu.popup(menuButton, 0, menuButton.height)
                            ActionMenu {
                                id: menu
                                ActionMenuItem {
                                    text: "Edit name, colour or budget"
                                    iconName: "pencil"
                                    onTriggered: BudgetDialogs.open("category", { "id": categoryRow.modelData.categoryId })
                                }
                                ActionMenuItem {
                                    text: "Delete"
                                    iconName: "trash-2"
                                    destructive: true
                                    onTriggered: BudgetDialogs.open("deleteCategory", { "id": categoryRow.modelData.categoryId })
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
