import QtQuick
import QtQuick.Layouts
import Quillor.Core
import Quillor.Ui

// "Plan": WOOP and the SMART check, all optional.
EditDialog {
    id: root
    property string goalId

    title: "Plan"
    description: "All optional. WOOP turns your main obstacle into an if-then plan."
    preferredWidth: 600

    function openFor(goalId) {
        root.goalId = goalId
        const form = Goals.planForm(goalId)
        const woop = form.woop || {}
        const smart = form.smart || {}
        wish.text = woop.wish || ""
        outcome.text = woop.outcome || ""
        obstacle.text = woop.obstacle || ""
        plan.text = woop.plan || ""
        specific.text = smart.specific || ""
        measurable.text = smart.measurable || ""
        achievable.text = smart.achievable || ""
        relevant.text = smart.relevant || ""
        timeBound.text = smart.timeBound || ""
        root.alert = ""
        root.open()
    }

    onSubmitted: {
        const problem = Goals.savePlan(root.goalId,
            { "wish": wish.text, "outcome": outcome.text, "obstacle": obstacle.text, "plan": plan.text },
            { "specific": specific.text, "measurable": measurable.text, "achievable": achievable.text,
              "relevant": relevant.text, "timeBound": timeBound.text })
        if (problem.length === 0)
            root.close()
    }

    component PlanField: FormField {
        Layout.fillWidth: true
        maximumLength: 500
    }

    PlanField { id: wish; label: "Wish"; hint: "What do you want?" }
    PlanField { id: outcome; label: "Best outcome"; hint: "How will it feel when it's done?" }
    PlanField {
        id: obstacle
        objectName: "planObstacle"
        label: "Main obstacle (inside you)"
        hint: "It becomes the “If …” part."
        placeholderText: "I feel too tired after work"
    }
    PlanField {
        id: plan
        objectName: "planPlan"
        label: "Plan"
        hint: "It becomes “…then I will …”."
        placeholderText: "put my running shoes on and go for 10 minutes"
    }
    Text {
        textFormat: Text.PlainText
        text: "SMART check"
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    PlanField { id: specific; label: "Specific"; hint: text.length === 0 ? "What exactly will be different?" : "" }
    PlanField { id: measurable; label: "Measurable"; hint: text.length === 0 ? "How will you know you got there?" : "" }
    PlanField { id: achievable; label: "Achievable"; hint: text.length === 0 ? "Why is this realistic for you?" : "" }
    PlanField { id: relevant; label: "Relevant"; hint: text.length === 0 ? "Why does it matter now?" : "" }
    PlanField { id: timeBound; label: "Time-bound"; hint: text.length === 0 ? "By when?" : "" }
}
