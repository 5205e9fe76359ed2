// The education arithmetic: hours typed as text, cycles around the start
// year, the progress of a year and a cycle (an even pace, "behind" beyond
// 10 % of the target, leap years, a period not begun), the defaults in
// effect without saved settings, hours per category, and the reminder date
// and expiry state of a course.

#include "EducationRules.h"

#include "GrowthSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::education;
using records::Record;

namespace {

// Builds a valid activity record through the schema's strict reader; the id is the date followed
// by the hours, so each call in these tests gets a distinct id.
Record activity(const QString &date, double hours, const QString &category = {})
{
    return growth::GrowthSchemas::activity().fromVariantStrict({ { "id", date + QString::number(hours) },
                                                                 { "activity", "Webinar" },
                                                                 { "date", date },
                                                                 { "hours", hours },
                                                                 { "category", category },
                                                                 { "createdAt", "2026-01-01T00:00:00.000Z" },
                                                                 { "updatedAt", "2026-01-01T00:00:00.000Z" } });
}

// A certification course with the given status and expiry; the notice period defaults to 60 days.
Record course(const QString &status, const QVariant &expiry, int days = 60)
{
    return growth::GrowthSchemas::course().fromVariantStrict({ { "id", "c1" },
                                                               { "title", "Scrum Master" },
                                                               { "kind", "certification" },
                                                               { "status", status },
                                                               { "expiryDate", expiry },
                                                               { "remindDaysBefore", days },
                                                               { "createdAt", "2026-01-01T00:00:00.000Z" },
                                                               { "updatedAt", "2026-01-01T00:00:00.000Z" } });
}

// Settings with just the cycle and targets filled in; the yearly and cycle targets default to 40
// and 120 h.
PeSettings settings(int start, int years, double yearly = 40, double cycle = 120)
{
    PeSettings s;
    s.cycleStartYear = start;
    s.cycleYears = years;
    s.yearlyTargetHours = yearly;
    s.cycleTargetHours = cycle;
    return s;
}

} // namespace

class EducationRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hoursFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("hours"); // -1: none
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("point") << "1.25" << 1.25;
        QTest::newRow("clock") << "1:30" << 1.5;
        // Twenty minutes is a third of an hour; surrounding spaces are ignored.
        QTest::newRow("clock thirds") << " 0:20 " << 20 / 60.0;
        QTest::newRow("whole") << "90" << 90.0;
        QTest::newRow("four digits") << "1000" << 1000.0;
        QTest::newRow("zero") << "0:00" << 0.0;
        // Up to four whole-hour digits are read, so 1000 passes and 10000 does not.
        QTest::newRow("five digits") << "10000" << -1.0;
        QTest::newRow("minutes 75") << "1:75" << -1.0;
        // Minutes must have two digits.
        QTest::newRow("one minute digit") << "1:5" << -1.0;
        // At most two decimals are read.
        QTest::newRow("three decimals") << "1,255" << -1.0;
        QTest::newRow("negative") << "-2" << -1.0;
        QTest::newRow("words") << "two" << -1.0;
        QTest::newRow("blank") << "   " << -1.0;
        QTest::newRow("trailing separator") << "3," << -1.0;
    }
    void hoursFromText()
    {
        QFETCH(QString, text);
        QFETCH(double, hours);
        const std::optional<double> read = EducationRules::hoursFromText(text);
        // A negative expected value marks text that must give no hours at all.
        if (hours < 0) {
            QVERIFY2(!read, qPrintable(text));
        } else {
            QVERIFY2(read, qPrintable(text));
            QCOMPARE(*read, hours);
        }
    }

    void cycles_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("label");
        // Start 2025 with three-year cycles: 2027 is still in the first cycle and 2028 begins the
        // next.
        QTest::newRow("first cycle's last year") << 2025 << 3 << 2027 << "2025–2027";
        QTest::newRow("next cycle") << 2025 << 3 << 2028 << "2028–2030";
        // Years before the start are placed in cycles counted backwards: 2024 falls in 2022–2024,
        // and 2019, six years back, in 2019–2021.
        QTest::newRow("year before the start") << 2025 << 3 << 2024 << "2022–2024";
        QTest::newRow("long before") << 2025 << 3 << 2019 << "2019–2021";
        QTest::newRow("start year") << 2025 << 3 << 2025 << "2025–2027";
        // A one-year cycle is labelled with its single year.
        QTest::newRow("one-year cycle") << 2025 << 1 << 2026 << "2026";
        // From 2020 in five-year steps, 2026 lies in the second cycle, 2025–2029.
        QTest::newRow("five years") << 2020 << 5 << 2026 << "2025–2029";
    }
    void cycles()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, year);
        QFETCH(QString, label);
        QCOMPARE(EducationRules::cycleLabel(EducationRules::cycleOf(settings(start, length), year)), label);
    }

    void progressPart_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("behind");
        QTest::addColumn<bool>("reached");
        // 182 of 365 days: 40 × 182 / 365 = 19.945…
        QTest::newRow("1 July, 15 h: behind") << QDate(2026, 7, 1) << 15.0 << 40.0 * 182 / 365 << true << false;
        QTest::newRow("1 July, 16 h: on track") << QDate(2026, 7, 1) << 16.0 << 40.0 * 182 / 365 << false << false;
        // Leap year: 183 of 366 days is exactly half; 4 h short is not more than 10 %.
        QTest::newRow("leap 1 July, 16 h: on the line") << QDate(2028, 7, 1) << 16.0 << 20.0 << false << false;
        QTest::newRow("leap 1 July, 15,99 h: behind") << QDate(2028, 7, 1) << 15.99 << 20.0 << true << false;
        // 29 February is day 60 of a leap year: 40 × 60 / 366 ≈ 6.56 h expected, and nothing
        // logged is more than 4 h short.
        QTest::newRow("29 February, nothing yet") << QDate(2028, 2, 29) << 0.0 << 40.0 * 60 / 366 << true << false;
        QTest::newRow("last day, reached") << QDate(2026, 12, 31) << 40.0 << 40.0 << false << true;
        // After the year ends the whole 40 h is expected, yet being 1 h short is not flagged as
        // behind.
        QTest::newRow("after the year") << QDate(2027, 3, 1) << 39.0 << 40.0 << false << false;
        // Before the year begins nothing is expected and nothing is behind.
        QTest::newRow("before the year") << QDate(2025, 12, 31) << 0.0 << 0.0 << false << false;
    }
    void progressPart()
    {
        QFETCH(QDate, today);
        QFETCH(double, hours);
        QFETCH(double, expected);
        QFETCH(bool, behind);
        QFETCH(bool, reached);
        // Dates after 2027 are checked against the leap year 2028; the others against 2026, so the
        // last two rows fall before and after it.
        const int year = today.year() > 2027 ? 2028 : 2026;
        const ProgressPart part
            = EducationRules::progressPart(QStringLiteral("y"), hours, 40, QDate(year, 1, 1), QDate(year, 12, 31), today);
        QVERIFY2(qAbs(part.expected - expected) < 1e-9, qPrintable(QString::number(part.expected)));
        QCOMPARE(part.behind, behind);
        QCOMPARE(part.reached, reached);
        // The ratio is the hours over the target, capped at 1.
        QCOMPARE(part.ratio, std::min(1.0, hours / 40));
    }

    void progressOfYearAndCycle()
    {
        // The 2026 activities total 15.75 h; adding the 2025 one gives 45.75 h for 2025–2027,
        // while the 2024 one lies outside both.
        const QList<Record> log { activity("2025-03-01", 30), activity("2026-02-01", 10.25),
                                  activity("2026-11-30", 5.5), activity("2024-06-01", 99) };
        EducationRules::Progress progress
            = EducationRules::progress(log, settings(2025, 3), QDate(2026, 12, 15));
        QVERIFY(progress.year && progress.cycle);
        QCOMPARE(progress.year->label, QStringLiteral("2026"));
        QCOMPARE(progress.year->hours, 15.75);
        QCOMPARE(progress.cycle->label, QStringLiteral("2025–2027"));
        QCOMPARE(progress.cycle->hours, 45.75);
        QCOMPARE(progress.cycle->first, QDate(2025, 1, 1));
        QCOMPARE(progress.cycle->last, QDate(2027, 12, 31));

        // A target of 0 turns its part off.
        progress = EducationRules::progress(log, settings(2025, 3, 0, 120), QDate(2026, 12, 15));
        QVERIFY(!progress.year && progress.cycle);
        progress = EducationRules::progress(log, settings(2025, 3, 40, 0), QDate(2026, 12, 15));
        QVERIFY(progress.year && !progress.cycle);

        // A cycle that begins next year: nothing expected yet.
        progress = EducationRules::progress(log, settings(2027, 3), QDate(2026, 12, 15));
        QCOMPARE(progress.cycle->label, QStringLiteral("2024–2026"));
        progress = EducationRules::progress({}, settings(2027, 1), QDate(2026, 6, 1));
        QCOMPARE(progress.cycle->label, QStringLiteral("2026"));
    }

    void defaultsWithoutSavedSettings()
    {
        // Nothing logged: this year starts the cycle, with the default targets.
        PeSettings s = EducationRules::settings(Record(), {}, QDate(2026, 12, 15));
        QCOMPARE(s.cycleStartYear, 2026);
        QCOMPARE(s.yearlyTargetHours, 40.0);
        QCOMPARE(s.cycleTargetHours, 120.0);
        QCOMPARE(s.cycleYears, 3);
        QCOMPARE(s.categories,
                 QStringList({ "Technical", "Professional skills", "Ethics", "Other" }));
        QVERIFY(!s.stored);

        // With last year's hours logged, 1 January does not start a new
        // cycle: the cycle runs from the oldest activity's year and keeps them.
        const QList<Record> log { activity("2026-05-01", 12), activity("2025-09-01", 8) };
        // On 1 January 2027 the oldest activity is from 2025, so the cycle starts then and covers
        // both, 12 + 8 = 20 h.
        s = EducationRules::settings(Record(), log, QDate(2027, 1, 1));
        QCOMPARE(s.cycleStartYear, 2025);
        const EducationRules::Progress progress = EducationRules::progress(log, s, QDate(2027, 1, 1));
        QCOMPARE(progress.cycle->label, QStringLiteral("2025–2027"));
        QCOMPARE(progress.cycle->hours, 20.0);

        // Saved settings win.
        const Record stored = growth::GrowthSchemas::careerSettings().fromVariantStrict(
            { { "id", "pe" }, { "cycleStartYear", 2020 }, { "cycleYears", 5 }, { "yearlyTargetHours", 0 },
              { "categories", QStringList { "Audit" } }, { "createdAt", "2026-01-01T00:00:00.000Z" },
              { "updatedAt", "2026-01-01T00:00:00.000Z" } });
        // The saved yearly target of 0 is kept, while the cycle target, which is not in the
        // record, falls back to 120 h.
        s = EducationRules::settings(stored, log, QDate(2027, 1, 1));
        QVERIFY(s.stored);
        QCOMPARE(s.cycleStartYear, 2020);
        QCOMPARE(s.cycleYears, 5);
        QCOMPARE(s.yearlyTargetHours, 0.0);
        QCOMPARE(s.cycleTargetHours, 120.0);
        QCOMPARE(s.categories, QStringList { "Audit" });
    }

    void hoursPerCategory()
    {
        const QList<Record> log { activity("2026-01-01", 1, "Ethics"), activity("2026-01-02", 2, ""),
                                  activity("2026-01-03", 3.5, "Technical"), activity("2026-01-04", 0.5, "Ethics"),
                                  activity("2026-01-05", 1.5, "Other") };
        // Technical 3.5, Uncategorised 2, Ethics 1 + 0.5 = 1.5, Other 1.5; a blank category is
        // named "Uncategorised".
        const QList<CategoryHours> sums = EducationRules::hoursPerCategory(log);
        QCOMPARE(sums.size(), 4);
        QCOMPARE(sums[0].name, QStringLiteral("Technical"));
        QCOMPARE(sums[1].name, QStringLiteral("Uncategorised"));
        QCOMPARE(sums[1].hours, 2.0);
        // Equal hours: by name.
        QCOMPARE(sums[2].name, QStringLiteral("Ethics"));
        QCOMPARE(sums[2].hours, 1.5);
        QCOMPARE(sums[3].name, QStringLiteral("Other"));
        QCOMPARE(EducationRules::totalHours(log), 8.5);
    }

    void courseReminderAndExpiry_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("state");
        // Expiry 2026-09-30 with 60 days' notice puts the reminder on 2026-08-01; before it the
        // state is "ok", from it through the expiry day "soon", after that "expired".
        QTest::newRow("before the reminder") << "completed" << QDate(2026, 7, 31) << "ok";
        QTest::newRow("reminder day") << "completed" << QDate(2026, 8, 1) << "soon";
        QTest::newRow("expiry day") << "in_progress" << QDate(2026, 9, 30) << "soon";
        QTest::newRow("day after") << "planned" << QDate(2026, 10, 1) << "expired";
        // A dropped course has no expiry state, whatever the date.
        QTest::newRow("dropped") << "dropped" << QDate(2026, 10, 1) << "";
    }
    void courseReminderAndExpiry()
    {
        QFETCH(QString, status);
        QFETCH(QDate, today);
        QFETCH(QString, state);
        const Record c = course(status, "2026-09-30");
        QCOMPARE(EducationRules::expiryState(c, today), state);
        // Dropped courses get no reminder date and no reminder title.
        if (status == QLatin1String("dropped")) {
            QVERIFY(!EducationRules::reminderDate(c));
            QCOMPARE(EducationRules::reminderTitle(c), QString());
        } else {
            QCOMPARE(*EducationRules::reminderDate(c), QDate(2026, 8, 1));
            QCOMPARE(EducationRules::reminderTitle(c), QStringLiteral("Renew Scrum Master"));
            QCOMPARE(EducationRules::reminderNotes(c), QStringLiteral("Certification expires on 2026-09-30"));
        }
    }

    void noExpiryNoReminder()
    {
        // No expiry date gives neither a reminder nor an expiry state.
        const Record c = course("completed", QVariant::fromValue(nullptr));
        QVERIFY(!EducationRules::reminderDate(c));
        QCOMPARE(EducationRules::expiryState(c, QDate(2026, 1, 1)), QString());
        // 0 days' notice: the reminder is on the expiry date itself.
        QCOMPARE(*EducationRules::reminderDate(course("completed", "2027-01-31", 0)), QDate(2027, 1, 31));
    }
};

// No application object with a GUI is created, since these rules need none.
QTEST_GUILESS_MAIN(EducationRulesTest)
#include "tst_EducationRules.moc"
