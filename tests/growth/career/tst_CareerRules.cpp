// The job search's arithmetic: the dates a stage change fills in, where a
// dropped card lands, the reminder's title and notes, the statistics of a
// job search and the next actions due.

#include "CareerRules.h"

#include "GrowthSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::career;
using records::Record;

namespace {

// Fixed day handed to every rule as today, so filled-in dates, the twelve-month window and the due
// window are the same on every run.
const QDate today(2026, 12, 15);

// Builds an application record from a small default set plus the test's own fields, so each test
// states only the fields it cares about.
Record application(const QVariantMap &fields)
{
    QVariantMap values { { "id", "a" }, { "company", "Canal Analytics" }, { "createdAt", "2026-01-01T00:00:00.000Z" },
                         { "updatedAt", "2026-01-01T00:00:00.000Z" } };
    // QVariantMap::insert(map) replaces keys already present, so a test's "id" or "company" wins
    // over the default; tests that pass several records in one list override "id" to keep them
    // apart.
    values.insert(fields);
    return growth::GrowthSchemas::application().fromVariantStrict(values);
}

} // namespace

class CareerRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stageDates_data()
    {
        QTest::addColumn<QString>("applied");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("newApplied");
        QTest::addColumn<QString>("newResponse");
        // Each row gives the old applied date, the old reply date, the target stage and the
        // expected dates. An empty string parses to an invalid QDate, which prints as an empty
        // string, so empty means no date on both sides. A date already set is never replaced;
        // saved and withdrawn fill nothing, applied fills only the applied date, and interview or
        // rejected also fill an empty reply date with today.
        QTest::newRow("saved to interview fills both") << "" << "" << "interview" << "2026-12-15" << "2026-12-15";
        QTest::newRow("back to saved keeps both") << "2026-12-01" << "2026-12-05" << "saved" << "2026-12-01" << "2026-12-05";
        QTest::newRow("applied: no reply yet") << "" << "" << "applied" << "2026-12-15" << "";
        QTest::newRow("withdrawn: nothing new") << "" << "" << "withdrawn" << "" << "";
        QTest::newRow("saved stays empty") << "" << "" << "saved" << "" << "";
        QTest::newRow("rejected after applying") << "2026-11-01" << "" << "rejected" << "2026-11-01" << "2026-12-15";
        QTest::newRow("offer keeps an earlier reply") << "2026-11-01" << "2026-11-20" << "offer" << "2026-11-01"
                                                     << "2026-11-20";
    }
    void stageDates()
    {
        QFETCH(QString, applied);
        QFETCH(QString, response);
        QFETCH(QString, stage);
        QFETCH(QString, newApplied);
        QFETCH(QString, newResponse);
        const StageDates dates = CareerRules::stageDates(QDate::fromString(applied, Qt::ISODate),
                                                         QDate::fromString(response, Qt::ISODate), stage, today);
        QCOMPARE(dates.applied.toString(Qt::ISODate), newApplied);
        QCOMPARE(dates.response.toString(Qt::ISODate), newResponse);
    }

    void dropOrder_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("orders");
        QTest::addColumn<QString>("before");
        QTest::addColumn<double>("expected");
        // Before the first card the result is one less (5 gives 4). Between two cards it is their
        // midpoint (2 and 3 give 2.5). Dropped on the column itself, or before an id the column
        // lacks, it is one more than the last card (3 gives 4, -1 gives 0).
        QTest::newRow("before a first card of order 5") << QStringList { "x", "y" } << QList<double> { 5, 9 } << "x" << 4.0;
        QTest::newRow("between 2 and 3") << QStringList { "x", "y" } << QList<double> { 2, 3 } << "y" << 2.5;
        QTest::newRow("on the column: after the last") << QStringList { "x", "y" } << QList<double> { 2, 3 } << ""
                                                       << 4.0;
        QTest::newRow("an id not in the column: at the end") << QStringList { "x" } << QList<double> { -1 } << "gone"
                                                             << 0.0;
        // With no cards to place against, the card keeps the order passed as the last argument of
        // dropOrder, 7 here.
        QTest::newRow("empty column keeps its own order") << QStringList {} << QList<double> {} << "" << 7.0;
    }
    void dropOrder()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, orders);
        QFETCH(QString, before);
        QFETCH(double, expected);
        QCOMPARE(CareerRules::dropOrder(ids, orders, before, 7), expected);
    }

    void reminderTexts()
    {
        // The title trims the next action and appends the company in parentheses. With no action
        // it falls back to a follow-up wording, and rejected or withdrawn applications get an
        // empty title even when an action is set.
        QCOMPARE(CareerRules::reminderTitle(application({ { "nextAction", "  Send thank-you email " } })),
                 QStringLiteral("Send thank-you email (Canal Analytics)"));
        QCOMPARE(CareerRules::reminderTitle(application({ { "nextAction", "" } })),
                 QStringLiteral("Follow up with Canal Analytics"));
        QCOMPARE(CareerRules::reminderTitle(application({ { "nextAction", "Call" }, { "stage", "rejected" } })), QString());
        QCOMPARE(CareerRules::reminderTitle(application({ { "stage", "withdrawn" } })), QString());
        // The notes name the role before the company when a role is set, and only the company
        // otherwise.
        QCOMPARE(CareerRules::reminderNotes(application({ { "role", "Data Analyst" } })),
                 QStringLiteral("Job application: Data Analyst at Canal Analytics"));
        QCOMPARE(CareerRules::reminderNotes(application({})), QStringLiteral("Job application: Canal Analytics"));
    }

    void statistics()
    {
        // Three applied: one replied after 4 days, one rejected without a
        // reply date, one waiting; one saved without a date.
        const QList<Record> applications {
            application({ { "id", "1" }, { "stage", "interview" }, { "appliedDate", "2026-12-01" },
                          { "responseDate", "2026-12-05" } }),
            application({ { "id", "2" }, { "stage", "rejected" }, { "appliedDate", "2026-10-10" } }),
            application({ { "id", "3" }, { "stage", "applied" }, { "appliedDate", "2026-01-31" } }),
            application({ { "id", "4" }, { "stage", "saved" } }),
            // Before the twelve months: counted as applied, not in a bar.
            application({ { "id", "5" }, { "stage", "applied" }, { "appliedDate", "2025-12-31" } }),
        };
        const ApplicationStats stats = CareerRules::statistics(applications.mid(0, 4), today);
        // Applied counts records with an applied date, so the saved one without a date is left
        // out.
        QCOMPARE(stats.applied, 3);
        // A reply is a reply date or a rejection: record 1 has a date, and record 2 was rejected
        // without one. The rate is 2 of 3, about 0.667, checked as 67.
        QCOMPARE(stats.responded, 2);
        QCOMPARE(qRound(*stats.responseRate * 100), 67);
        // Only record 1 has both dates, four days apart, so the average is 4.
        QCOMPARE(*stats.averageDaysToReply, 4.0);
        QCOMPARE(stats.months.first(), QDate(2026, 1, 1));
        QCOMPARE(stats.months.last(), QDate(2026, 12, 1));
        // One bar per month by applied date: January from record 3, October from record 2 and
        // December from record 1.
        QCOMPARE(stats.perMonth, (QList<int> { 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1 }));

        const ApplicationStats withOld = CareerRules::statistics(applications, today);
        QCOMPARE(withOld.applied, 4);
        QCOMPARE(withOld.perMonth, stats.perMonth);

        // A reply dated before applying counts as 0 days; nothing applied: no rate.
        const ApplicationStats early = CareerRules::statistics(
            { application({ { "appliedDate", "2026-12-10" }, { "responseDate", "2026-12-08" } }) }, today);
        QCOMPARE(*early.averageDaysToReply, 0.0);
        // With no applied date anywhere, both optional results stay unset instead of holding 0.
        const ApplicationStats none = CareerRules::statistics({ application({}) }, today);
        QVERIFY(!none.responseRate);
        QVERIFY(!none.averageDaysToReply);
    }

    void nextActionsDue()
    {
        // Due means any date up to seven days after today, past dates included. The seven-day one
        // is due and the eight-day one is not. The withdrawn one is skipped although its date
        // falls inside, and one without a date is never due.
        const QList<Record> due = CareerRules::nextActionsDue(
            {
                application({ { "id", "late" }, { "nextActionDate", "2026-12-22" } }),
                application({ { "id", "past" }, { "nextActionDate", "2026-12-01" } }),
                application({ { "id", "far" }, { "nextActionDate", "2026-12-23" } }),
                application({ { "id", "closed" }, { "stage", "withdrawn" }, { "nextActionDate", "2026-12-16" } }),
                application({ { "id", "undated" }, { "nextAction", "Call" } }),
            },
            today);
        QStringList ids;
        for (const Record &record : due)
            ids << record.id();
        // The result is sorted by date, earliest first, whatever the input order.
        QCOMPARE(ids, (QStringList { "past", "late" }));
    }

    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // Under 1024 bytes the count is shown as is. Below a megabyte the size is whole kilobytes,
        // rounded: 1536 / 1024 = 1.5 gives 2, and 1048575 bytes rounds to 1024 KB without
        // switching units. From a megabyte on it is shown with one decimal.
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("kilobytes rounded") << qint64(1536) << "2 KB";
        QTest::newRow("just under a megabyte") << qint64(1024 * 1024 - 1) << "1024 KB";
        QTest::newRow("megabytes") << qint64(10 * 1024 * 1024) << "10.0 MB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CareerRules::sizeText(bytes), text);
    }
};

QTEST_GUILESS_MAIN(CareerRulesTest)
#include "tst_CareerRules.moc"
