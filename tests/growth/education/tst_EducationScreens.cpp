// The education log and the courses in the real application, offscreen,
// driven like a user: hours logged through the dialog (its checks first),
// the year's spreadsheet and the PDF report saved (nothing when the save
// dialog is cancelled), an activity deleted and restored; a certification
// with an expiry date puts a renewal task tagged "career" in the Inbox,
// and dropping it takes the task away. Screenshots of both tabs, light and
// dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "EducationModule.h"
#include "EducationPage.h"
#include "EducationStore.h"
#include "GrowthSchemas.h"
#include "Router.h"
#include "SettingsStore.h"
#include "TaskSchemas.h"
#include "TaskStore.h"
#include "Theme.h"
#include "Toasts.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::education;
namespace AF = quillor::growth::ActivityField;
namespace CF = quillor::growth::CourseField;

namespace {

// Waits for the page's save dialog, cancels it (a real dialog cannot be
// driven offscreen), then hands the page the file a user would have chosen.
QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    // The search is depth-first and checks the item before its children, so the first match in
    // pre-order is returned; null comes back only when nothing in the subtree carries the name.
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

bool chooseFile(UiHarness &ui, const char *dialogName, const QString &purpose, const QString &path)
{
    // The page is found by object name from the window's root item, then the dialog as a QObject
    // child of it; if either lookup fails, the warning records which one was missing and the
    // function returns false.
    QQuickItem *page = findNamed(ui.window()->contentItem(), QStringLiteral("educationPage"));
    QObject *dialog = page ? page->findChild<QObject *>(QLatin1String(dialogName)) : nullptr;
    // The dialog must report itself visible within 3000 ms; otherwise the click that should have
    // opened it is taken as failed.
    if (!dialog || !QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 3000)) {
        qWarning("the file dialog %s did not open (page %d, dialog %d)", dialogName, page != nullptr, dialog != nullptr);
        return false;
    }
    // The dialog is closed through its own close method, and the wait that follows keeps the next
    // step from running while it still shows.
    QMetaObject::invokeMethod(dialog, "close");
    if (!QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 3000))
        return false;
    // An empty path stands for a cancelled dialog: it is closed, nothing is handed to the page,
    // and true is returned so the caller can check that neither a file nor a toast followed.
    if (path.isEmpty())
        return true;
    // fileChosen is invoked by name with two QVariant arguments, the purpose ("csv" or "pdf") and
    // a local file URL; the result only says whether a matching method was found and called.
    return QMetaObject::invokeMethod(page, "fileChosen", Q_ARG(QVariant, purpose),
                                     Q_ARG(QVariant, QUrl::fromLocalFile(path)));
}

QByteArray contents(const QString &path)
{
    // A file that cannot be opened yields an empty byte array, so a missing export fails the
    // comparison instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class EducationScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The activity dialog is first sent through its validation messages, and only the third submit
    // reaches the store; the saved record is then exported twice, deleted and brought back by
    // undo.
    void logHoursSaveSpreadsheetAndReport()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1400);
        EducationStore &store = ui.context().educationStore();
        ui.go(QStringLiteral("/career/education"));
        QVERIFY(ui.waitFor(QStringLiteral("Log your learning hours")));
        // The defaults already give both cards.
        QVERIFY(ui.find(QStringLiteral("0 h of 40 h")));
        QVERIFY(ui.find(QStringLiteral("0 h of 120 h")));
        QVERIFY(ui.named(QStringLiteral("cycleCard")));

        QVERIFY(ui.click(QStringLiteral("Log an activity")));
        QVERIFY(ui.waitFor(QStringLiteral("Log education activity")));
        // Submitting the empty form shows the description message and the hours hint together.
        QVERIFY(ui.click(QStringLiteral("Log activity")));
        QVERIFY(ui.waitFor(QStringLiteral("Describe the activity.")));
        QVERIFY(ui.find(QStringLiteral("Enter the hours, like 1,5 or 1:30.")));
        QVERIFY(ui.typeInto(QStringLiteral("Activity"), QStringLiteral("IFRS <b>update</b> webinar")));
        QVERIFY(ui.typeInto(QStringLiteral("Provider"), QStringLiteral("NBA")));
        // "0:00" parses to zero hours, which the dialog refuses with the same hint, and the store
        // stays empty.
        QVERIFY(ui.typeInto(QStringLiteral("Hours"), QStringLiteral("0:00")));
        QVERIFY(ui.click(QStringLiteral("Log activity")));
        QVERIFY(ui.waitFor(QStringLiteral("Enter the hours, like 1,5 or 1:30.")));
        QVERIFY(store.activities().isEmpty());
        QQuickItem *hours = ui.named(QStringLiteral("activityHours"));
        QVERIFY(hours);
        // The rejected "0:00" is replaced through the text property rather than typed in; "1:30"
        // is hours and minutes, so it is stored as 1.5.
        hours->setProperty("text", QStringLiteral("1:30"));
        QVERIFY(ui.click(QStringLiteral("Log activity")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Activity logged")), QStringLiteral("Activity logged"));
        QCOMPARE(store.activities().size(), 1);
        const records::Record logged = store.activities().first();
        QCOMPARE(logged.number(AF::Hours), 1.5);
        // Neither a date nor a category was entered, so both values come from the dialog's
        // defaults.
        QCOMPARE(logged.text(AF::Date), QStringLiteral("2026-12-15"));
        QCOMPARE(logged.text(AF::Category), QStringLiteral("Technical"));

        QVERIFY(ui.waitUntilGone(QStringLiteral("Log education activity")));
        QVERIFY(ui.waitFor(QStringLiteral("IFRS <b>update</b> webinar")));
        // The row shows the date as day-month-year while the store keeps ISO form, and hours use a
        // decimal comma, so 1.5 appears as "1,5 h".
        QVERIFY(ui.find(QStringLiteral("15-12-2026 · NBA · Technical")));
        QVERIFY(ui.find(QStringLiteral("1,5 h · 1 activity")));
        QVERIFY(ui.find(QStringLiteral("1,5 h of 40 h")));
        QVERIFY(ui.find(QStringLiteral("Technical · 1,5 h")));
        // Clearing the toasts here lets the cancel check below expect an empty last message
        // instead of "Activity logged".
        ui.dismissToasts();

        // The spreadsheet: cancelled first (nothing happens), then saved.
        QTemporaryDir out;
        const QString csv = out.filePath(QStringLiteral("pe-log-2026-2026-12-15.csv"));
        QVERIFY(ui.click(QStringLiteral("CSV")));
        // This first attempt cancels the dialog; after 100 ms there is still no toast and no file.
        QVERIFY(chooseFile(ui, "csvFileDialog", QStringLiteral("csv"), QString()));
        QTest::qWait(100);
        QCOMPARE(ui.context().toasts().lastMessage(), QString());
        QVERIFY(!QFile::exists(csv));
        QVERIFY(ui.click(QStringLiteral("CSV")));
        QVERIFY(chooseFile(ui, "csvFileDialog", QStringLiteral("csv"), csv));
        QCOMPARE(ui.toastSaid(QStringLiteral("Spreadsheet saved to your downloads")),
                 QStringLiteral("Spreadsheet saved to your downloads"));
        // The CSV starts with a byte-order mark, separates fields with semicolons, ends each line
        // with CRLF and writes hours with two decimals and a comma (1.5 becomes "1,50"); the
        // certificate and notes columns are empty.
        QCOMPARE(contents(csv),
                 QByteArray("\xEF\xBB\xBF" "Date;Activity;Provider;Category;Hours;Certificate;Notes\r\n"
                            "2026-12-15;IFRS <b>update</b> webinar;NBA;Technical;1,50;;\r\n"));

        // The report, printed to a PDF file.
        const QString pdf = out.filePath(QStringLiteral("pe-log-2026.pdf"));
        QVERIFY(ui.click(QStringLiteral("PDF")));
        QVERIFY(chooseFile(ui, "pdfFileDialog", QStringLiteral("pdf"), pdf));
        QCOMPARE(ui.toastSaid(QStringLiteral("Report saved as PDF")), QStringLiteral("Report saved as PDF"));
        // Only the PDF signature at the start of the file is checked.
        QVERIFY(contents(pdf).startsWith("%PDF-"));

        // Deleted with its confirmation, then restored.
        QVERIFY(ui.click(QStringLiteral("Options for “IFRS <b>update</b> webinar”")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete")));
        // This Delete is the menu entry and opens the confirmation; the Delete clicked after the
        // warning text is the confirmation's own button.
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete “IFRS <b>update</b> webinar”?")));
        QVERIFY(ui.find(QStringLiteral("Attached files are deleted too. You can undo right after.")));
        QVERIFY(ui.click(QStringLiteral("Delete")));
        QCOMPARE(ui.toastSaid(QStringLiteral("“IFRS <b>update</b> webinar” deleted")),
                 QStringLiteral("“IFRS <b>update</b> webinar” deleted"));
        QVERIFY(store.activities().isEmpty());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Delete “IFRS <b>update</b> webinar”?")));
        QVERIFY(ui.waitFor(QStringLiteral("Log your learning hours")));
        // Undo in the deletion toast restores the record, and the whole record is compared with
        // the logged one, so its id and every field come back unchanged.
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Restored")), QStringLiteral("Restored"));
        QCOMPARE(store.activities().first(), logged);
    }

    // An emptied yearly target is saved as 0 and removes the year card; a cycle length out of
    // range keeps the dialog open; one category is added with Return and another removed.
    void targetsTurnTheYearCardOff()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1400);
        ui.go(QStringLiteral("/career/education"));
        QVERIFY(ui.waitFor(QStringLiteral("0 h of 40 h")));
        QVERIFY(ui.click(QStringLiteral("PE targets and categories")));
        QVERIFY(ui.waitFor(QStringLiteral("PE targets")));
        // In a new vault the first cycle year shows as 2026.
        QCOMPARE(ui.fieldText(QStringLiteral("First cycle started in")), QStringLiteral("2026"));
        QQuickItem *yearly = ui.named(QStringLiteral("yearlyTarget"));
        QVERIFY(yearly);
        // The field is emptied through its text property, and an empty yearly target is what gets
        // stored as 0.0 below.
        yearly->setProperty("text", QString());
        // After this entry, Save fails with the range message and the dialog stays open, so
        // cycleYears is set directly to 1 before the next Save.
        QVERIFY(ui.typeInto(QStringLiteral("Cycle length (years)"), QStringLiteral("5")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QVERIFY(ui.waitFor(QStringLiteral("A cycle is 1 to 10 years.")));
        ui.named(QStringLiteral("cycleYears"))->setProperty("text", QStringLiteral("1"));
        QVERIFY(ui.typeInto(QStringLiteral("New category"), QStringLiteral("tax law")));
        // Return in the new-category field adds the typed name to the list.
        ui.press(Qt::Key_Return);
        QVERIFY(ui.waitFor(QStringLiteral("tax law")));
        QVERIFY(ui.click(QStringLiteral("Remove category Ethics")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("PE targets saved")), QStringLiteral("PE targets saved"));
        const PeSettings saved = ui.context().educationStore().settings();
        QCOMPARE(saved.yearlyTargetHours, 0.0);
        QCOMPARE(saved.cycleYears, 1);
        // Ethics is gone, and "tax law" is added at the end in the lower case it was typed in.
        QCOMPARE(saved.categories, QStringList({ "Technical", "Professional skills", "Other", "tax law" }));
        QVERIFY(ui.waitUntilGone(QStringLiteral("0 h of 40 h")));
        // With the year target at 0, only the cycle card is left, labelled with its start year.
        QVERIFY(ui.find(QStringLiteral("Cycle · 2026")));
    }

    // A certification with an expiry date is added through the course dialog; the empty name and a
    // link without a scheme are refused first, and then the store creates a renewal task.
    void certificationReminderComesAndGoes()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 1400);
        EducationStore &store = ui.context().educationStore();
        tasks::TaskStore &tasks = ui.context().taskStore();
        ui.go(QStringLiteral("/career/courses"));
        QVERIFY(ui.waitFor(QStringLiteral("Courses and certificates")));
        QVERIFY(ui.click(QStringLiteral("Add one")));
        QVERIFY(ui.waitFor(QStringLiteral("New course or certification")));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QVERIFY(ui.waitFor(QStringLiteral("Give it a name.")));
        QVERIFY(ui.click(QStringLiteral("Certification")));
        QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("Scrum Master")));
        QVERIFY(ui.typeInto(QStringLiteral("Link"), QStringLiteral("www.scrum.org")));
        // The expiry date is set by invoking the picker's picked method with an ISO date instead
        // of driving the picker itself.
        QVERIFY(QMetaObject::invokeMethod(ui.named(QStringLiteral("courseExpires")), "picked",
                                          Q_ARG(QString, QStringLiteral("2027-01-31"))));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QVERIFY(ui.waitFor(QStringLiteral("Links start with https:// or http://")));
        ui.named(QStringLiteral("courseLink"))->setProperty("text", QStringLiteral("https://www.scrum.org"));
        QVERIFY(ui.click(QStringLiteral("Add")));
        QCOMPARE(ui.toastSaid(QStringLiteral("“Scrum Master” added")), QStringLiteral("“Scrum Master” added"));
        const records::Record course = store.courses().first();
        QCOMPARE(course.text(CF::Kind), QStringLiteral("certification"));
        const records::Record task = tasks.findTask(course.text(CF::ReminderTaskId));
        QCOMPARE(task.text(tasks::Title), QStringLiteral("Renew Scrum Master"));
        // No lead time was given, and the due date falls 60 days before the expiry: 2027-01-31
        // minus 60 days is 2026-12-02.
        QCOMPARE(task.text(tasks::DueDate), QStringLiteral("2026-12-02"));
        QCOMPARE(task.variant(tasks::Tags).toStringList(), QStringList { "career" });
        // Reminder date passed: the card warns.
        QVERIFY(ui.waitUntilGone(QStringLiteral("New course or certification")));
        QVERIFY(ui.waitFor(QStringLiteral("Expires 31-01-2027")));
        QVERIFY(ui.find(QStringLiteral("Certification · Planned")));

        // Completed shows 100 % whatever the slider said; dropped removes the task.
        QVERIFY(ui.click(QStringLiteral("Options for “Scrum Master”")));
        QVERIFY(ui.waitFor(QStringLiteral("Edit")));
        QVERIFY(ui.click(QStringLiteral("Edit")));
        QVERIFY(ui.waitFor(QStringLiteral("Remind me (days before)")));
        // The status is switched by invoking the chosen method; "completed" makes the dialog show
        // 100% whatever the progress was.
        QVERIFY(QMetaObject::invokeMethod(ui.named(QStringLiteral("courseStatus")), "chosen",
                                          Q_ARG(QString, QStringLiteral("completed"))));
        QVERIFY(ui.waitFor(QStringLiteral("Progress: 100%")));
        QVERIFY(QMetaObject::invokeMethod(ui.named(QStringLiteral("courseStatus")), "chosen",
                                          Q_ARG(QString, QStringLiteral("dropped"))));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Saved")), QStringLiteral("Saved"));
        QVERIFY(ui.waitUntilGone(QStringLiteral("Remind me (days before)")));
        // Dropping the certification deletes its open task and clears the task id kept on the
        // course.
        QVERIFY(tasks.findTask(task.id()).isNull());
        QVERIFY(store.courses().first().at(CF::ReminderTaskId).isEmptyValue());
        // The date stays on the card, no longer as a warning.
        QVERIFY(ui.waitFor(QStringLiteral("Certification · Dropped")));
        // The first card in the page's course model is read as a map; an empty state and an empty
        // expiryTone mean the card has no warning styling.
        const QVariantMap card = ui.context().educationModule().page().courseCards().first().toMap();
        QCOMPARE(card.value("state").toString(), QString());
        QCOMPARE(card.value("expiryTone").toString(), QString());
    }

    void switchedOff()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // With careerEnabled set to false, the route shows the switched-off message instead of the
        // courses.
        ui.context().settings().update(QVariantMap { { "careerEnabled", false } });
        ui.go(QStringLiteral("/career/courses"));
        QVERIFY(ui.waitFor(QStringLiteral("Career is switched off")));
    }

    // The harness adds the rows, which give each run its dark and width values.
    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // Widths above 700 count as wide and get a 1100-high window, while narrower ones get 1900;
        // the same split also names the screenshots.
        ui.resize(width, width > 700 ? 1100 : 1900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        EducationStore &store = ui.context().educationStore();
        // The four activities span two years and three categories, and one has notes and no
        // provider.
        const QList<QVariantMap> log {
            { { "activity", "IFRS 18 update webinar" }, { "provider", "NBA" }, { "date", "2026-11-20" }, { "hours", 2 }, { "category", "Technical" } },
            { { "activity", "Ethics in audit" }, { "provider", "Online academy" }, { "date", "2026-09-03" }, { "hours", 4 }, { "category", "Ethics" } },
            { { "activity", "Reading: data analytics for accountants" }, { "date", "2026-05-14" }, { "hours", 6.5 }, { "category", "Professional skills" }, { "notes", "Chapters 1 to 5" } },
            { { "activity", "Excel power query course" }, { "provider", "Big Four" }, { "date", "2025-10-01" }, { "hours", 8 }, { "category", "Technical" } },
        };
        // An empty id makes each saveActivity call create a new record.
        for (const QVariantMap &fields : log)
            store.saveActivity(QString(), fields);
        // Two completed certifications with different expiry dates, one course in progress at 45%
        // and one planned course fill the courses tab.
        store.saveCourse({}, { { "title", "Power BI Data Analyst" }, { "kind", "certification" }, { "provider", "Microsoft" },
                               { "status", "completed" }, { "expiryDate", "2027-01-31" } });
        store.saveCourse({}, { { "title", "Scrum Master" }, { "kind", "certification" }, { "status", "completed" },
                               { "expiryDate", "2026-11-30" } });
        store.saveCourse({}, { { "title", "Python for finance" }, { "provider", "Online academy" },
                               { "status", "in_progress" }, { "progress", 45 } });
        store.saveCourse({}, { { "title", "Negotiation skills" }, { "status", "planned" } });
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/career/education"));
        QVERIFY(ui.waitFor(QStringLiteral("IFRS 18 update webinar")));
        // Toasts are cleared before the capture so none cover the page.
        ui.dismissToasts();
        QVERIFY(!ui.screenshot(QStringLiteral("career-education-") + suffix).isEmpty());
        ui.go(QStringLiteral("/career/courses"));
        QVERIFY(ui.waitFor(QStringLiteral("Python for finance")));
        QVERIFY(!ui.screenshot(QStringLiteral("career-courses-") + suffix).isEmpty());
        // The dialog screenshots are taken for one variant only: light and wide.
        if (!dark && width > 700) {
            QVERIFY(ui.click(QStringLiteral("Options for “Python for finance”")));
            QVERIFY(ui.waitFor(QStringLiteral("Edit")));
            QVERIFY(ui.click(QStringLiteral("Edit")));
            QVERIFY(ui.waitFor(QStringLiteral("Remind me (days before)")));
            QVERIFY(!ui.screenshot(QStringLiteral("career-course-dialog")).isEmpty());
            // Escape closes the dialog without saving, and the wait makes sure it is gone before
            // navigating.
            ui.press(Qt::Key_Escape);
            QVERIFY(ui.waitUntilGone(QStringLiteral("Remind me (days before)")));
            ui.go(QStringLiteral("/career/education"));
            QVERIFY(ui.click(QStringLiteral("PE targets and categories")));
            QVERIFY(ui.waitFor(QStringLiteral("Hours per cycle")));
            QVERIFY(!ui.screenshot(QStringLiteral("career-targets-dialog")).isEmpty());
            ui.press(Qt::Key_Escape);
            QVERIFY(ui.waitUntilGone(QStringLiteral("Hours per cycle")));
            QVERIFY(ui.click(QStringLiteral("Log activity")));
            QVERIFY(ui.waitFor(QStringLiteral("Log education activity")));
            QVERIFY(!ui.screenshot(QStringLiteral("career-activity-dialog")).isEmpty());
        }
    }
};

QTEST_MAIN(EducationScreensTest)
#include "tst_EducationScreens.moc"
