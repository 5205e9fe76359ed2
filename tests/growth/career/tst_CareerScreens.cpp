// The job search in the real application, offscreen, driven like a user:
// an application added through the dialog (its check first), dragged to
// Interview with the keyboard, given a next action (a task tagged career
// appears in the Inbox), rejected through its menu (the task goes) and
// deleted with undo; the stats panel; the Today card of a career that only
// has a course; the switched-off page. Screenshots of the board, light and
// dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "CareerStore.h"
#include "EducationStore.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "SettingsStore.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Theme.h"

#include <QQuickItem>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
namespace AP = quillor::growth::ApplicationField;

namespace {

// Collects the tasks whose tags are exactly the single tag career; the tests treat these as the
// applications' reminders.
QList<records::Record> careerTasks(UiHarness &ui)
{
    QList<records::Record> found;
    for (const records::Record &task : ui.context().taskStore().tasks()) {
        const records::ValueList tags = task.list(tasks::Tags);
        // A task with career among other tags is not counted.
        if (tags.size() == 1 && tags.first().toString() == QLatin1String("career"))
            found << task;
    }
    return found;
}

} // namespace

class CareerScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applicationThroughItsStages()
    {
        UiHarness ui;
        // Every test starts on a new, empty vault, so the board, the tasks and the settings hold
        // only what the test itself adds.
        QVERIFY(ui.startWithNewVault());
        // Wide enough for all six columns: clicks do not scroll the board.
        ui.resize(2000, 1100);
        career::CareerStore &store = ui.context().careerStore();
        ui.go(QStringLiteral("/career"));
        // On an empty board the page shows its prompt and the plain subtitle, and the stats toggle
        // is not offered.
        QVERIFY(ui.waitFor(QStringLiteral("Track your job search")));
        QVERIFY(ui.find(QStringLiteral("Job applications, education and courses")));
        QVERIFY(!ui.find(QStringLiteral("Show stats")));

        QVERIFY(ui.click(QStringLiteral("Add an application")));
        QVERIFY(ui.waitFor(QStringLiteral("Track where you applied, who you spoke to and what to do next.")));
        // Submitting before a company is typed shows the check's message in the dialog and stores
        // nothing.
        QVERIFY(ui.click(QStringLiteral("Add application")));
        QVERIFY(ui.waitFor(QStringLiteral("Enter the company name.")));
        QVERIFY(store.applications().isEmpty());
        // The company holds literal angle-bracket tags. Every later expectation spells them out,
        // so the name must come through toasts, card names and task titles exactly as typed.
        QVERIFY(ui.typeInto(QStringLiteral("Company"), QStringLiteral("Canal <b>Analytics</b>")));
        QVERIFY(ui.typeInto(QStringLiteral("Role"), QStringLiteral("Data Analyst")));
        QVERIFY(ui.click(QStringLiteral("Add application")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Application at Canal <b>Analytics</b> added")),
                 QStringLiteral("Application at Canal <b>Analytics</b> added"));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Track where you applied, who you spoke to and what to do next.")));
        // The subtitle counts open applications, and one added through this dialog starts in
        // Saved.
        QVERIFY(ui.waitFor(QStringLiteral("1 open application")));
        QCOMPARE(store.applications().size(), 1);
        const QString id = store.applications().first().id();
        QCOMPARE(store.applications().first().text(AP::Stage), QStringLiteral("saved"));

        // Picked up with Space, carried two columns on with the arrows,
        // dropped with Space.
        const QString cardName = QStringLiteral("card:Canal <b>Analytics</b>");
        QTRY_VERIFY(ui.named(cardName));
        QQuickItem *card = ui.named(cardName);
        // The card must hold active focus for Space and the arrows to reach it. QTRY_VERIFY waits
        // for the focus to settle before any key is sent.
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        ui.press(Qt::Key_Space);
        QVERIFY(ui.waitFor(QStringLiteral("Over Saved. Space to drop, arrows to move, Escape to cancel.")));
        // Columns run Saved, Applied, Interview from the left, so two presses carry the drop
        // target from Saved to Interview.
        ui.press(Qt::Key_Right);
        ui.press(Qt::Key_Right);
        QVERIFY(ui.waitFor(QStringLiteral("Over Interview. Space to drop, arrows to move, Escape to cancel.")));
        ui.press(Qt::Key_Space);
        QCOMPARE(ui.toastSaid(QStringLiteral("Canal <b>Analytics</b> moved to Interview")),
                 QStringLiteral("Canal <b>Analytics</b> moved to Interview"));
        QCOMPARE(store.findApplication(id).text(AP::Stage), QStringLiteral("interview"));
        // The move to Interview filled the empty applied date with today, and the card shows it in
        // day-month-year form.
        QCOMPARE(store.findApplication(id).text(AP::AppliedDate), QStringLiteral("2026-12-15"));
        QVERIFY(ui.waitFor(QStringLiteral("Applied 15-12-2026")));

        // A next action with a date puts a task tagged career in the Inbox.
        QTRY_VERIFY(ui.named(cardName));
        card = ui.named(cardName);
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        ui.press(Qt::Key_Return);
        QVERIFY(ui.waitFor(QStringLiteral("Next action")));
        // The open dialog is recognised by its field label and the role entered earlier.
        QVERIFY(ui.waitFor(QStringLiteral("Data Analyst")));
        QVERIFY(ui.typeInto(QStringLiteral("Next action"), QStringLiteral("Send thank-you email")));
        QQuickItem *date = ui.named(QStringLiteral("nextActionDate"));
        QVERIFY(date);
        // The date field is set by invoking its picked method with an ISO date, instead of
        // clicking through a calendar.
        QVERIFY(QMetaObject::invokeMethod(date, "picked", Q_ARG(QString, QStringLiteral("2026-12-18"))));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Application saved")), QStringLiteral("Application saved"));
        // Saving with an action and a date created exactly one career task. It is titled with the
        // action and the company in parentheses, and it is due on the action's date.
        QCOMPARE(careerTasks(ui).size(), 1);
        const records::Record task = careerTasks(ui).first();
        QCOMPARE(task.text(tasks::Title), QStringLiteral("Send thank-you email (Canal <b>Analytics</b>)"));
        QCOMPARE(task.text(tasks::DueDate), QStringLiteral("2026-12-18"));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Next action")));
        // The reminder belongs to no list, so it is looked for in the Inbox.
        ui.go(QStringLiteral("/tasks/inbox"));
        QVERIFY(ui.waitFor(QStringLiteral("Send thank-you email (Canal <b>Analytics</b>)")));

        // Rejected through the card's menu: the open task goes.
        ui.go(QStringLiteral("/career"));
        // The card's next-step line uses the app's own relative-day text, so the expectation holds
        // however far the date is from today.
        QVERIFY(ui.waitFor(QStringLiteral("Send thank-you email · ") + ui.context().formats().relativeDay("2026-12-18")));
        QVERIFY(ui.click(QStringLiteral("Options for Canal <b>Analytics</b>")));
        QVERIFY(ui.waitFor(QStringLiteral("Move to Rejected")));
        // The menu leaves out the stage the card is already in.
        QVERIFY(!ui.find(QStringLiteral("Move to Interview")));
        QVERIFY(ui.click(QStringLiteral("Move to Rejected")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Canal <b>Analytics</b> moved to Rejected")),
                 QStringLiteral("Canal <b>Analytics</b> moved to Rejected"));
        // Rejecting deletes the open reminder task itself, not only the application's link to it.
        QVERIFY(careerTasks(ui).isEmpty());
        QVERIFY(ui.context().taskStore().findTask(task.id()).isNull());
        // A rejected application no longer counts as open, though its card stays on the board for
        // the steps below.
        QVERIFY(ui.waitFor(QStringLiteral("0 open applications")));

        // The stats: one sent, one reply (the rejection counts), no reply date gap.
        QVERIFY(ui.click(QStringLiteral("Show stats")));
        QVERIFY(ui.waitFor(QStringLiteral("applications sent")));
        QVERIFY(ui.find(QStringLiteral("100%")));
        QVERIFY(ui.find(QStringLiteral("1 of 1 replied")));
        QVERIFY(ui.click(QStringLiteral("Hide stats")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("applications sent")));

        // Deleted with its confirmation, then restored.
        ui.dismissToasts();
        QVERIFY(ui.click(QStringLiteral("Options for Canal <b>Analytics</b>")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete")));
        // The first Delete is the menu item; the second is the confirm button of the question that
        // follows.
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete “Canal <b>Analytics</b>”?")));
        QVERIFY(ui.find(QStringLiteral("Its interviews, attached files and open reminder are deleted too.")));
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Application at Canal <b>Analytics</b> deleted")),
                 QStringLiteral("Application at Canal <b>Analytics</b> deleted"));
        // The application is gone as soon as the delete is confirmed, and Undo in the toast brings
        // it back.
        QVERIFY(store.applications().isEmpty());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “Canal <b>Analytics</b>”?")));
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Application restored")), QStringLiteral("Application restored"));
        QCOMPARE(store.applications().size(), 1);
    }

    void todayCardAndSwitchedOffPage()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1600);
        // Only a course: the career card still shows, with this year's hours.
        ui.context().educationStore().saveCourse(QString(), { { "title", "Power BI Data Analyst" } });
        ui.go(QStringLiteral("/"));
        QVERIFY(ui.waitFor(QStringLiteral("Open Career")));
        QVERIFY(ui.find(QStringLiteral("PE hours 2026")));
        // With nothing logged this year, the card shows 0 of a 40-hour target, marked behind.
        QVERIFY(ui.find(QStringLiteral("0 h of 40 h · behind")));
        ui.dismissToasts();
        // Toasts are cleared so none covers the card in the screenshot. A screenshot counts as
        // taken when it returns a non-empty result.
        QVERIFY(!ui.screenshot(QStringLiteral("career-today-card")).isEmpty());

        // updateOrError returns an empty string when the setting was stored. The Today card then
        // goes away without restarting the app.
        QCOMPARE(ui.context().settings().updateOrError({ { "careerEnabled", false } }), QString());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Open Career")));
        // The route still opens, but it shows the switched-off page and a way to Settings instead
        // of the board.
        ui.go(QStringLiteral("/career"));
        QVERIFY(ui.waitFor(QStringLiteral("Career is switched off")));
        QVERIFY(ui.find(QStringLiteral(
            "Turn it back on under Settings › Modules. Your applications, education log and courses are kept.")));
        QVERIFY(ui.find(QStringLiteral("Open Settings")));
    }

    // Rows come from the harness and carry the dark and width columns fetched below.
    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Any width above 700 counts as the wide layout. It gets a taller window and the "wide"
        // suffix, and only the wide layout captures the dialog.
        ui.resize(width, width > 700 ? 1400 : 900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        career::CareerStore &store = ui.context().careerStore();
        // Seven applications spread over every stage but withdrawn, with dates, next actions and
        // one interview, so each kind of card text appears in the screenshots.
        const QList<QVariantMap> board {
            { { "company", "Canal Analytics" }, { "role", "Senior Data Analyst" }, { "location", "Amsterdam (hybrid)" },
              { "stage", "interview" }, { "appliedDate", "2026-11-20" }, { "responseDate", "2026-11-27" },
              { "nextAction", "Send thank-you email" }, { "nextActionDate", "2026-12-16" },
              { "interviews", QVariantList { QVariantMap { { "id", "i1" }, { "date", "2026-12-02" }, { "round", "First round" },
                                                          { "interviewers", "Anna de Vries" }, { "questions", "" },
                                                          { "notes", "" } } } } },
            { { "company", "Rijksmuseum" }, { "role", "BI Developer" }, { "location", "Amsterdam" }, { "stage", "applied" },
              { "appliedDate", "2026-12-03" }, { "nextActionDate", "2026-12-10" } },
            { { "company", "Bol" }, { "role", "Analytics Engineer" }, { "location", "Utrecht" }, { "stage", "applied" },
              { "appliedDate", "2026-10-14" } },
            { { "company", "Adyen" }, { "role", "Data Scientist" }, { "stage", "saved" } },
            { { "company", "Mollie" }, { "role", "Finance Analyst" }, { "stage", "saved" }, { "location", "Remote" } },
            { { "company", "ING" }, { "role", "Risk Analyst" }, { "stage", "rejected" }, { "appliedDate", "2026-09-01" },
              { "responseDate", "2026-09-20" } },
            { { "company", "Picnic" }, { "role", "Ops Analyst" }, { "stage", "offer" }, { "appliedDate", "2026-08-11" },
              { "responseDate", "2026-08-15" } },
        };
        // Created directly through the store rather than through the dialog.
        for (const QVariantMap &fields : board)
            store.createApplication(fields);
        ui.go(QStringLiteral("/career"));
        QVERIFY(ui.waitFor(QStringLiteral("Canal Analytics")));
        QVERIFY(ui.click(QStringLiteral("Show stats")));
        QVERIFY(ui.waitFor(QStringLiteral("applications sent")));
        ui.dismissToasts();
        // Gives names such as career-applications-dark-wide.
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        QVERIFY(!ui.screenshot(QStringLiteral("career-applications-") + suffix).isEmpty());
        if (width > 700) {
            // The Saved column's own add button opens the dialog. Add interview then adds an
            // interview entry, and its questions field is awaited before the capture.
            QVERIFY(ui.click(QStringLiteral("Add application to Saved")));
            QVERIFY(ui.waitFor(QStringLiteral("Track where you applied, who you spoke to and what to do next.")));
            QVERIFY(ui.click(QStringLiteral("Add interview")));
            QVERIFY(ui.waitFor(QStringLiteral("Questions they asked")));
            QVERIFY(!ui.screenshot(QStringLiteral("career-application-dialog-") + suffix).isEmpty());
        }
    }
};

QTEST_MAIN(CareerScreensTest)
#include "tst_CareerScreens.moc"
