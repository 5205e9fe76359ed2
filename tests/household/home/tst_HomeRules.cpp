// The home's rules: job steps at month ends, due and warranty wordings,
// contract states around the last day to cancel, and the upcoming list's
// order and dates (an appliance is placed by the warranty date its row
// shows).

#include "HomeRules.h"
#include "HouseholdSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::home;
using namespace quillor::household;
using records::Record;

namespace {

// Fixed day for every rule call, so relative wordings and windows are measured from 2026-12-15 and
// not from the real clock.
const QString today = QStringLiteral("2026-12-15");
// Date formatter handed to the rules; the angle brackets show in an expected string exactly where
// a rule gives up on a relative phrase and prints the formatted date.
const auto plain = [](const QString &date) { return "<" + date + ">"; };

// Adds an id and fixed creation and update stamps before the strict schema conversion, so each
// record helper below lists only its own fields; the map is a by-value parameter, so the caller's
// map is left as it was.
QVariantMap stamped(QVariantMap values, const QString &id)
{
    values.insert("id", id);
    values.insert("createdAt", "2026-12-01T10:00:00.000Z");
    values.insert("updatedAt", "2026-12-01T10:00:00.000Z");
    return values;
}

Record job(const QString &id, const QString &nextDue, bool done = false)
{
    return HouseholdSchemas::maintenance().fromVariantStrict(
        stamped({ { "title", "Job " + id }, { "nextDue", nextDue }, { "done", done } }, id));
}

// A null end variant leaves endDate out of the map entirely, which the "runs on" row expects to
// read as an open contract; notice and reminder both default to 30 days.
Record contract(const QString &id, const QVariant &end, int notice = 30, int remind = 30)
{
    QVariantMap values { { "provider", "Provider " + id }, { "kind", "energy" }, { "noticeDays", notice },
        { "remindDays", remind } };
    if (!end.isNull())
        values.insert("endDate", end);
    return HouseholdSchemas::contract().fromVariantStrict(stamped(values, id));
}

// An empty warranty end or vault item id leaves that field out, so an appliance built with neither
// has no warranty date at all.
Record appliance(const QString &id, const QString &warrantyEnd, const QString &vaultItemId = {})
{
    QVariantMap values { { "name", "Appliance " + id } };
    if (!warrantyEnd.isEmpty())
        values.insert("warrantyEnd", warrantyEnd);
    if (!vaultItemId.isEmpty())
        values.insert("vaultItemId", vaultItemId);
    return HouseholdSchemas::appliance().fromVariantStrict(stamped(values, id));
}

} // namespace

class HomeRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void wordings();
    void contractStates_data();
    void contractStates();
    void upcomingOrderAndWindow();
    void upcomingUsesTheWarrantyTheRowShows();
};

// Month and year steps that overshoot the target month are clamped to its last day: 31 Jan plus 1
// month gives 28 Feb, or 29 Feb in 2028, 31 Aug plus 3 months gives 30 Nov, and 29 Feb plus 1 year
// gives 28 Feb 2029; week steps are plain multiples of 7 days and cross the year end.
void HomeRulesTest::steps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("every");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("next");
    QTest::newRow("31 Jan + 1 month") << "2027-01-31" << 1 << "month" << "2027-02-28";
    QTest::newRow("31 Jan + 1 month, leap year") << "2028-01-31" << 1 << "month" << "2028-02-29";
    QTest::newRow("31 Aug + 3 months") << "2026-08-31" << 3 << "month" << "2026-11-30";
    QTest::newRow("29 Feb + 1 year") << "2028-02-29" << 1 << "year" << "2029-02-28";
    QTest::newRow("2 weeks") << "2026-12-15" << 2 << "week" << "2026-12-29";
    QTest::newRow("week over the year end") << "2026-12-28" << 1 << "week" << "2027-01-04";
    QTest::newRow("12 months") << "2026-12-15" << 12 << "month" << "2027-12-15";
}

void HomeRulesTest::steps()
{
    QFETCH(QString, from);
    QFETCH(int, every);
    QFETCH(QString, unit);
    // QTEST compares stepDate's result with the row's "next" column by name.
    QTEST(HomeRules::stepDate(from, every, unit), "next");
}

void HomeRulesTest::wordings()
{
    // A count of 0 means no repeat, 1 drops the number ("Every year"), and larger counts put the
    // unit in the plural.
    QCOMPARE(HomeRules::repeatText(0, "month"), QStringLiteral("Doesn't repeat"));
    QCOMPARE(HomeRules::repeatText(1, "year"), QStringLiteral("Every year"));
    QCOMPARE(HomeRules::repeatText(3, "month"), QStringLiteral("Every 3 months"));

    // Against 2026-12-15: 12 Dec is 3 days back, 27 Dec is 12 days ahead, and 1 Feb 2027 is 48
    // days ahead, far enough that only the formatted date is shown.
    const QList<QPair<QString, QString>> jobs {
        { "2026-12-12", "Overdue by 3 days" }, { "2026-12-14", "Overdue by 1 day" }, { "2026-12-15", "Due today" },
        { "2026-12-16", "Due tomorrow" }, { "2026-12-27", "Due in 12 days" }, { "2027-02-01", "Due <2027-02-01>" },
    };
    for (const auto &[due, text] : jobs)
        QCOMPARE(HomeRules::jobDueText(job("j", due), today, plain), text);

    // 29 Jan 2027 is 16 days to the end of December plus 29, so 45, and still worded relatively; 1
    // Mar 2027, 76 days ahead, switches to "until" with the formatted date; an empty date yields
    // an empty string.
    QCOMPARE(HomeRules::warrantyText("2027-01-29", today, plain), QStringLiteral("Warranty ends in 45 days"));
    QCOMPARE(HomeRules::warrantyText("2026-12-15", today, plain), QStringLiteral("Warranty ends today"));
    QCOMPARE(HomeRules::warrantyText("2026-12-16", today, plain), QStringLiteral("Warranty ends tomorrow"));
    QCOMPARE(HomeRules::warrantyText("2026-12-13", today, plain), QStringLiteral("Warranty ended 2 days ago"));
    QCOMPARE(HomeRules::warrantyText("2027-03-01", today, plain), QStringLiteral("Warranty until <2027-03-01>"));
    QCOMPARE(HomeRules::warrantyText("", today, plain), QString());
}

// The last day to cancel is the end date minus the notice days; with 30 days' notice, an end of
// 2027-01-14 puts it on today, 2027-01-15 leaves 1 day, 2027-02-13 leaves 30 days, the first day
// inside the reminder, and 2027-02-14 leaves 31, so the row is "running" and shows the last day,
// 2027-01-15.
void HomeRulesTest::contractStates_data()
{
    QTest::addColumn<QVariant>("end");
    QTest::addColumn<int>("notice");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tone");
    QTest::newRow("runs on") << QVariant() << 30 << "open" << "Runs on · 30 days' notice" << "muted";
    QTest::newRow("ended yesterday") << QVariant("2026-12-14") << 30 << "ended" << "Ended <2026-12-14>" << "muted";
    // 2027-01-10 minus 30 days is 11 Dec, already past, yet the contract has not ended, so it gets
    // a state of its own.
    QTest::newRow("notice passed") << QVariant("2027-01-10") << 30 << "noticePassed"
                                   << "Notice date passed · ends <2027-01-10>" << "warning";
    QTest::newRow("last day is today") << QVariant("2027-01-14") << 30 << "remind" << "Cancel today at the latest"
                                       << "warning";
    QTest::newRow("one day left") << QVariant("2027-01-15") << 30 << "remind" << "Cancel within 1 day" << "danger";
    QTest::newRow("reminder starts") << QVariant("2027-02-13") << 30 << "remind" << "Cancel within 30 days"
                                     << "danger";
    QTest::newRow("before the reminder") << QVariant("2027-02-14") << 30 << "running" << "Cancel by <2027-01-15>"
                                         << "muted";
    // With no notice, the last day to cancel is the end date itself, so a contract ending today is
    // still in the remind state with the "today" wording.
    QTest::newRow("ends today without notice") << QVariant("2026-12-15") << 0 << "remind"
                                               << "Cancel today at the latest" << "warning";
}

void HomeRulesTest::contractStates()
{
    QFETCH(QVariant, end);
    QFETCH(int, notice);
    const HomeRules::ContractStatus status = HomeRules::contractStatus(contract("c", end, notice), today, plain);
    QTEST(status.state, "state");
    QTEST(status.text, "text");
    QTEST(status.tone, "tone");
    // isActive is checked on the same rows: every state except "ended" counts as active, including
    // "open" and "noticePassed".
    QCOMPARE(HomeRules::isActive(contract("c", end, notice), today), status.state != QLatin1String("ended"));
}

void HomeRulesTest::upcomingOrderAndWindow()
{
    // The done job, though due tomorrow, must stay out of the list, while the overdue job from a
    // month back must stay in.
    const QList<Record> jobs { job("later", "2026-12-20"), job("overdue", "2026-11-01"), job("done", "2026-12-16", true),
        job("far", "2027-01-10") };
    // Contract c ends 2027-01-19 with 30 days' notice, so its last day to cancel is 2026-12-20;
    // for quiet it is 2027-05-02, beyond its 30-day reminder.
    const QList<Record> contracts { contract("c", "2027-01-19"), contract("quiet", "2027-06-01") };
    // The appliance whose warranty ended on 1 Dec must be left out, unlike the overdue job, and
    // the one without a warranty date is never listed.
    const QList<Record> appliances { appliance("a", "2026-12-20"), appliance("ended", "2026-12-01"),
        appliance("none", {}) };
    // Flattens each entry to kind:id@date, so order, membership and the date each entry is placed
    // by all show in one comparison.
    const auto kindsAndIds = [](const QList<HomeRules::Upcoming> &list) {
        QStringList out;
        for (const auto &u : list)
            out.append(u.kind + ":" + u.record.id() + "@" + u.date);
        return out;
    };
    // Entries are sorted by date; the contract is dated by its last day to cancel, not by its end,
    // and on the shared 2026-12-20 the expected order is job, contract, appliance.
    QCOMPARE(kindsAndIds(HomeRules::upcoming(jobs, contracts, appliances, today, 30, {})),
        (QStringList { "job:overdue@2026-11-01", "job:later@2026-12-20", "contract:c@2026-12-20",
            "appliance:a@2026-12-20", "job:far@2027-01-10" }));
    // The navigation's window of 14 days leaves out the job in 26 days; the
    // contract's own reminder decides, not the window.
    QCOMPARE(kindsAndIds(HomeRules::upcoming(jobs, contracts, appliances, today, 14, {})),
        (QStringList { "job:overdue@2026-11-01", "job:later@2026-12-20", "contract:c@2026-12-20",
            "appliance:a@2026-12-20" }));
}

void HomeRulesTest::upcomingUsesTheWarrantyTheRowShows()
{
    // Vault expiry lookup keyed by vault item id; a date it returns is used in place of the
    // appliance's own warranty end.
    const HomeRules::VaultExpiry vault = [](const QString &id) {
        if (id == QLatin1String("extended"))
            return QStringLiteral("2028-06-01");
        if (id == QLatin1String("shortened"))
            return QStringLiteral("2026-12-22");
        return QString(); // missing item or no expiry: the appliance's own date
    };
    // a's vault date of 2028-06-01 moves it out of the 30-day window, b's vault date of 2026-12-22
    // brings it in at 7 days, and c's unknown item falls back to its own 2026-12-21, so c sorts
    // before b.
    const QList<Record> appliances { appliance("a", "2026-12-20", "extended"), appliance("b", "2029-01-01", "shortened"),
        appliance("c", "2026-12-21", "gone") };
    QStringList listed;
    for (const auto &u : HomeRules::upcoming({}, {}, appliances, today, 30, vault))
        listed.append(u.record.id() + "@" + u.date);
    QCOMPARE(listed, (QStringList { "c@2026-12-21", "b@2026-12-22" }));
    // warrantyDate resolves the date for a single appliance in the same way, so the row and the
    // list agree.
    QCOMPARE(HomeRules::warrantyDate(appliances.at(0), vault), QStringLiteral("2028-06-01"));
}

QTEST_GUILESS_MAIN(HomeRulesTest)
#include "tst_HomeRules.moc"
