// The dashboard's layout rules and the page's texts: normalising a stored
// layout, move/hide/show/reset, the greeting's hour boundaries, the backup
// reminder's 30 days and snooze, the chips and the tasks widget's texts.

#include "DashboardRules.h"
#include "Settings.h"
#include "TodayRules.h"

#include <QCborArray>
#include <QCborMap>
#include <QTest>

using namespace quillor;
using namespace quillor::today;
using settings::DashboardLayout;
using settings::Settings;

namespace {

// The catalogue's widget ids, in catalogue order.
QStringList catalogueIds()
{
    QStringList ids;
    for (const WidgetInfo &info : DashboardRules::catalogue())
        ids.append(info.id);
    return ids;
}

// Wraps a raw dashboard value in a settings map and runs Settings::repair, so each test sees the
// normalised layout a stored value would load as.
DashboardLayout stored(const QCborValue &dashboard)
{
    return Settings::repair(QCborMap { { QStringLiteral("dashboard"), dashboard } }).dashboard;
}

// Builds a CBOR array of id strings for a stored order or hidden list.
QCborArray array(const QStringList &ids)
{
    QCborArray result;
    for (const QString &id : ids)
        result.append(id);
    return result;
}

// Parses an ISO timestamp with milliseconds. The trailing Z in the inputs makes it UTC.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs);
}

} // namespace

class TodayRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueMatchesTheSettings();
    void storedLayoutsAreNormalised();
    void layoutOperations();
    void greeting_data();
    void greeting();
    void backupReminder_data();
    void backupReminder();
    void chipsAndTaskTexts();
};

// The catalogue's order is the default layout's order. info returns nothing for an id outside the
// catalogue.
void TodayRulesTest::catalogueMatchesTheSettings()
{
    QCOMPARE(catalogueIds(), Settings::defaultDashboard().order);
    QCOMPARE(DashboardRules::info(u"goals")->title, QStringLiteral("Dreams & Goals"));
    QVERIFY(!DashboardRules::info(u"weather"));
}

void TodayRulesTest::storedLayoutsAreNormalised()
{
    // A foreign id is dropped, a duplicate kept at its first place, missing
    // ids appended in catalogue order; hidden keeps known ids once.
    const DashboardLayout layout = stored(QCborMap {
        { QStringLiteral("order"), array({ "bills", "weather", "tasks", "bills", "greeting" }) },
        { QStringLiteral("hidden"), array({ "tasks", "tasks", "weather" }) },
    });
    // For the stored order above this gives bills, tasks and greeting first, followed by every
    // other catalogue id in catalogue order.
    QStringList expected { "bills", "tasks", "greeting" };
    for (const QString &id : catalogueIds()) {
        if (!expected.contains(id))
            expected.append(id);
    }
    QCOMPARE(layout.order, expected);
    // The duplicate "tasks" collapses to one entry and the unknown "weather" is dropped.
    QCOMPARE(layout.hidden, QStringList { "tasks" });

    // Malformed values read as the default.
    for (const QCborValue &bad : { QCborValue(42), QCborValue(QStringLiteral("x")), QCborValue(QCborArray {}) }) {
        QCOMPARE(stored(bad), Settings::defaultDashboard());
    }
}

void TodayRulesTest::layoutOperations()
{
    const DashboardLayout start = Settings::defaultDashboard();
    QVERIFY(DashboardRules::isDefault(start));

    // Dropping "bills" on "greeting" puts it first; positions count hidden ids.
    DashboardLayout layout = DashboardRules::moved(start, "bills", "greeting");
    // The default order begins greeting, tasks, habits, bills. Bills moves from index 3 to
    // greeting's index 0, and the others shift down.
    QCOMPARE(layout.order.mid(0, 4), (QStringList { "bills", "greeting", "tasks", "habits" }));
    QVERIFY(!DashboardRules::isDefault(layout));
    // Moving bills onto habits places it at habits' index 3, which restores the default order.
    layout = DashboardRules::moved(layout, "bills", "habits");
    QCOMPARE(layout.order.mid(0, 4), (QStringList { "greeting", "tasks", "habits", "bills" }));
    QVERIFY(DashboardRules::isDefault(layout));
    // An unknown id, or a widget dropped on itself, leaves the layout unchanged.
    QCOMPARE(DashboardRules::moved(start, "weather", "tasks"), start);
    QCOMPARE(DashboardRules::moved(start, "tasks", "tasks"), start);

    // Hide appends (once); show takes out; the order is untouched.
    layout = DashboardRules::hidden(start, "habits");
    layout = DashboardRules::hidden(layout, "tasks");
    // Hiding habits a second time adds no duplicate, so hidden stays in the order the hides were
    // made.
    layout = DashboardRules::hidden(layout, "habits");
    QCOMPARE(layout.hidden, (QStringList { "tasks", "habits" }));
    QCOMPARE(layout.order, start.order);
    QVERIFY(!DashboardRules::isDefault(layout));
    // Visible skips tasks and habits but keeps the order, so greeting is followed by bills.
    QCOMPARE(DashboardRules::visible(layout).mid(0, 2), (QStringList { "greeting", "bills" }));
    // Hiding an unknown id changes nothing.
    QCOMPARE(DashboardRules::hidden(start, "weather"), start);
    layout = DashboardRules::shown(layout, "tasks");
    QCOMPARE(layout.hidden, QStringList { "habits" });

    // Every widget hidden: nothing visible.
    layout = start;
    for (const QString &id : catalogueIds())
        layout = DashboardRules::hidden(layout, id);
    QVERIFY(DashboardRules::visible(layout).isEmpty());
}

// Rows sit on each side of the 5, 12 and 18 o'clock boundaries. Night runs from 0 to 4. Names are
// trimmed, and a blank name drops the comma.
void TodayRulesTest::greeting_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("04") << 4 << "" << "Good night";
    QTest::newRow("05") << 5 << "" << "Good morning";
    QTest::newRow("11") << 11 << "  Anna " << "Good morning, Anna";
    QTest::newRow("12") << 12 << "Anna" << "Good afternoon, Anna";
    QTest::newRow("17") << 17 << "   " << "Good afternoon";
    QTest::newRow("18") << 18 << "" << "Good evening";
    QTest::newRow("23") << 23 << "" << "Good evening";
    QTest::newRow("00") << 0 << "" << "Good night";
}

void TodayRulesTest::greeting()
{
    QFETCH(int, hour);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(TodayRules::greeting(hour, name), expected);
}

// The rows bracket the 30-day threshold measured from the oldest record or the last backup. "30
// days less a minute" is 30 calendar days but not 30 whole days, so elapsed time decides.
void TodayRulesTest::backupReminder_data()
{
    QTest::addColumn<QString>("oldest");
    QTest::addColumn<QString>("lastBackup");
    QTest::addColumn<QString>("snoozedUntil");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("expected");
    const QString never = QStringLiteral("You haven't backed up your data yet. Your data only lives on this device.");
    // Now is 2026-12-15T09:00:00Z.
    QTest::newRow("no records") << "" << "" << "" << true << "";
    QTest::newRow("first record 29 days ago") << "2026-11-16T09:00:00.000Z" << "" << "" << true << "";
    QTest::newRow("30 days less a minute") << "2026-11-15T09:01:00.000Z" << "" << "" << true << "";
    QTest::newRow("first record 30 days ago") << "2026-11-15T09:00:00.000Z" << "" << "" << true << never;
    QTest::newRow("switched off") << "2026-01-01T00:00:00.000Z" << "" << "" << false << "";
    QTest::newRow("backup 29 days ago") << "2026-01-01T00:00:00.000Z" << "2026-11-16T09:00:00.000Z" << "" << true
                                        << "";
    // From 31 October 08:00 to 15 December 09:00 is 45 days and an hour, reported as 45 days.
    QTest::newRow("backup 45 days ago") << "2026-01-01T00:00:00.000Z" << "2026-10-31T08:00:00.000Z" << "" << true
                                        << "Your last backup was 45 days ago. Your data only lives on this device.";
    QTest::newRow("snoozed") << "2026-01-01T00:00:00.000Z" << "" << "2026-12-20T09:00:00.000Z" << true << "";
    // A snooze that ends exactly now is over, and the reminder shows.
    QTest::newRow("snooze over") << "2026-01-01T00:00:00.000Z" << "" << "2026-12-15T09:00:00.000Z" << true << never;
}

// Empty strings in a row leave that setting unset and the first record absent. value_or turns "no
// reminder" into an empty string to compare against.
void TodayRulesTest::backupReminder()
{
    QFETCH(QString, oldest);
    QFETCH(QString, lastBackup);
    QFETCH(QString, snoozedUntil);
    QFETCH(bool, on);
    QFETCH(QString, expected);
    Settings settings;
    settings.backupReminder = on;
    if (!lastBackup.isEmpty())
        settings.lastBackupAt = lastBackup;
    if (!snoozedUntil.isEmpty())
        settings.backupSnoozedUntil = snoozedUntil;
    std::optional<QDateTime> first;
    if (!oldest.isEmpty())
        first = QDateTime::fromString(oldest, Qt::ISODateWithMs);
    QCOMPARE(TodayRules::backupReminder(settings, first, at("2026-12-15T09:00:00.000Z")).value_or(QString()),
             expected);
}

void TodayRulesTest::chipsAndTaskTexts()
{
    // Renders each chip as "text -> link", with " !" added for danger chips.
    const auto texts = [](const QVariantList &chips) {
        QStringList result;
        for (const QVariant &chip : chips)
            result.append(chip.toMap().value("text").toString() + " -> " + chip.toMap().value("link").toString()
                          + (chip.toMap().value("danger").toBool() ? " !" : ""));
        return result;
    };
    DaySummary quiet;
    // With all counts zero, only one chip appears, and it points to today's tasks.
    QCOMPARE(texts(TodayRules::chips(quiet)), QStringList { "No tasks due today -> /tasks/today" });
    // As the chips show, the fields are overdue tasks, tasks due today, completed today, habits to
    // go, overdue bills and bills due this week. Zero counts produce no chip.
    DaySummary busy { 1, 2, 0, 1, 3, 1 };
    QCOMPARE(texts(TodayRules::chips(busy)), (QStringList {
        "1 overdue task -> /tasks/overdue !",
        "2 tasks today -> /tasks/today",
        "1 habit to go -> /habits",
        "3 overdue bills -> /finance/bills !",
        "1 bill due this week -> /finance/bills",
    }));

    QCOMPARE(TodayRules::tasksSubtitle(quiet), QStringLiteral("0 due today"));
    QCOMPARE(TodayRules::tasksEmptyText(quiet), QStringLiteral("Nothing due today."));
    DaySummary allDone { 0, 0, 2, 0, 0, 0 };
    QCOMPARE(TodayRules::tasksSubtitle(allDone), QStringLiteral("All done · 2 completed today"));
    QCOMPARE(TodayRules::tasksEmptyText(allDone), QStringLiteral("Everything for today is done. Nice work!"));
    DaySummary mixed { 7, 2, 1, 0, 0, 0 };
    QCOMPARE(TodayRules::tasksSubtitle(mixed), QStringLiteral("7 overdue · 2 due today · 1 done"));
    // With nine tasks, "+ 3 more" appears, while six give no text, so the widget lists six.
    QCOMPARE(TodayRules::tasksMoreText(9), QStringLiteral("+ 3 more"));
    // Seven overdue tasks overflow those six rows, so "more" links to the overdue view. With six
    // overdue it links to today instead.
    QCOMPARE(TodayRules::tasksMoreLink(mixed), QStringLiteral("/tasks/overdue"));
    QCOMPARE(TodayRules::tasksMoreText(6), QString());
    DaySummary fewOverdue { 6, 3, 0, 0, 0, 0 };
    QCOMPARE(TodayRules::tasksMoreLink(fewOverdue), QStringLiteral("/tasks/today"));
}

QTEST_APPLESS_MAIN(TodayRulesTest)
#include "tst_TodayRules.moc"
