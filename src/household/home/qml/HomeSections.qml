import QtQuick
import Quillor.Core
import Quillor.Ui

// The section switch at the top of every home page.
SegmentedControl {
    id: root
    property string current: "/home"
    accessibleName: "Home sections"
    options: [{ value: "/home", label: "Overview" }, { value: "/home/maintenance", label: "Upkeep" },
              { value: "/home/appliances", label: "Appliances" }, { value: "/home/meters", label: "Meters" },
              { value: "/home/contracts", label: "Contracts" }]
    value: root.current
    onPicked: value => Router.navigate(value)
}
