// The time list model: weeks newest first with their totals, the store
// order inside a week, and refreshes that keep the view in place (one row
// inserted or removed, data changed in place) instead of resetting it.

#include "BooksTestSupport.h"

#include "TimeList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::business;
using namespace quillor::business::testing;

// The slots build a TimeList over a Fixture store and compare rows through their roles as strings.
// QAbstractItemModelTester checks every emitted signal against the model contract.
class TimeListTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weeksNewestFirstWithTotals();
    void refreshMovesOnlyWhatChanged();
    void runningEntryFollowsTheClock();
};

namespace {

QString role(const TimeList &list, int row, TimeList::Role role)
{
    return list.data(list.index(row), role).toString();
}

// Collects one role over all rows, in view order.
QStringList column(const TimeList &list, TimeList::Role which)
{
    QStringList values;
    for (int row = 0; row < list.rowCount(); ++row)
        values.append(role(list, row, which));
    return values;
}

} // namespace

void TimeListTest::weeksNewestFirstWithTotals()
{
    Fixture f; // weeks start on Monday by default
    const QString molen = f.client(QStringLiteral("Bakkerij De Molen")).id();
    // 7 December is a Monday and 13 December the Sunday of the same week, so both fall under week
    // 2026-12-07: 90 + 30 = 120 minutes, shown as "2:00 h".
    f.hours(molen, QStringLiteral("2026-12-07"), 90, QStringLiteral("Website"));   // Monday
    f.hours({}, QStringLiteral("2026-12-13"), 30);                                   // Sunday, same week
    f.hours(molen, QStringLiteral("2026-12-14"), 45);                                 // next Monday
    // 600 minutes in the previous week, shown as "10:00", with "Not billable" added to its detail.
    f.store.saveTimeEntry({}, { { "date", "2026-11-30" }, { "minutes", 600 }, { "billable", false },
                                { "description", "Admin" } });
    // Rows name the client as it is now.
    f.store.saveClient(molen, { { "name", "De Molen" } });
    // The name function is called when a row is displayed, so the client's new name shows; an
    // empty client id gives "No client".
    TimeList list(f.store, [&](const QString &id) {
        return id.isEmpty() ? QStringLiteral("No client") : f.store.findClient(id).text(ClientField::Name);
    });
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.refresh();

    QCOMPARE(list.count(), 4);
    // Weeks come newest first. Inside week 2026-12-07 the Sunday entry precedes the Monday one,
    // following the store's order.
    QCOMPARE(column(list, TimeList::WeekRole), (QStringList { "2026-12-14", "2026-12-07", "2026-12-07", "2026-11-30" }));
    QCOMPARE(column(list, TimeList::MinutesRole), (QStringList { "0:45", "0:30", "1:30", "10:00" }));
    QCOMPARE(list.weekTotal(QStringLiteral("2026-12-07")), QStringLiteral("2:00 h"));
    QCOMPARE(list.weekTotal(QStringLiteral("2026-11-30")), QStringLiteral("10:00 h"));
    QCOMPARE(list.weekHeading(QStringLiteral("2026-12-07")),
             QStringLiteral("Week of ") + f.formats.date(QStringLiteral("2026-12-07")));
    // Entries saved without a description show as "Work".
    QCOMPARE(column(list, TimeList::TitleRole), (QStringList { "Work", "Work", "Website", "Admin" }));
    const QString mon = f.formats.date(QStringLiteral("2026-12-07"));
    QCOMPARE(role(list, 2, TimeList::DetailRole), mon + QStringLiteral(" · De Molen · Website"));
    QCOMPARE(role(list, 1, TimeList::DetailRole), f.formats.date(QStringLiteral("2026-12-13")) + QStringLiteral(" · No client"));
    QCOMPARE(role(list, 3, TimeList::DetailRole),
             f.formats.date(QStringLiteral("2026-11-30")) + QStringLiteral(" · No client · Not billable"));
}

void TimeListTest::refreshMovesOnlyWhatChanged()
{
    Fixture f;
    // Twenty entries, 1 to 20 November, of 11 to 30 minutes each.
    for (int day = 1; day <= 20; ++day)
        f.hours({}, QDate(2026, 11, day).toString(Qt::ISODate), 10 + day);
    TimeList list(f.store, [](const QString &) { return QStringLiteral("No client"); });
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    list.refresh();
    QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);

    // An edit changes data in place.
    const QString tenth = f.store.timeEntries().at(10).id();
    // 99 minutes displays as 1:39, changed in place with one dataChanged and no reset.
    f.store.saveTimeEntry(tenth, { { "minutes", 99 } });
    list.refresh();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(changed.size(), 1);
    QVERIFY(column(list, TimeList::MinutesRole).contains(QStringLiteral("1:39")));

    // One entry added in the middle: one row inserted where it belongs.
    f.hours({}, QStringLiteral("2026-11-10"), 7);
    list.refresh();
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries parent, first and last, so argument 1 is the first inserted row.
    const int at = inserted.first().at(1).toInt();
    QCOMPARE(role(list, at, TimeList::MinutesRole), QStringLiteral("0:07"));
    QCOMPARE(list.count(), 21);

    // One removed: that row only.
    const QString gone = f.store.timeEntries().first().id();
    f.store.deleteTimeEntry(gone);
    list.refresh();
    QCOMPARE(removed.size(), 1);
    // The store's first entry is the model's first row, so its removal reports row 0 and the count
    // drops back to 20.
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QVERIFY(!column(list, TimeList::IdRole).contains(gone));
    QCOMPARE(resets.size(), 0);

    // Anything else starts over.
    f.store.deleteTimeEntry(f.store.timeEntries().first().id());
    f.store.deleteTimeEntry(f.store.timeEntries().last().id());
    list.refresh();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(list.count(), 18);
}

void TimeListTest::runningEntryFollowsTheClock()
{
    Fixture f;
    f.hours({}, QStringLiteral("2026-12-14"), 60);
    // The timer is dated 15 December, in the same week as the 14 December entry, so its running
    // minutes add to that week's total.
    f.store.startTimer({}, {}, QStringLiteral("Homepage"), QDate(2026, 12, 15));
    TimeList list(f.store, [](const QString &) { return QStringLiteral("No client"); });
    list.refresh();
    QCOMPARE(role(list, 0, TimeList::TitleRole), QStringLiteral("Homepage"));
    QVERIFY(list.data(list.index(0), TimeList::RunningRole).toBool());
    QVERIFY(role(list, 0, TimeList::DetailRole).endsWith(QStringLiteral(" · Running")));
    QCOMPARE(list.weekTotal(QStringLiteral("2026-12-14")), QStringLiteral("1:00 h"));

    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy totals(&list, &TimeList::totalsChanged);
    // Advances 25 minutes 30 seconds. Minutes show whole, so "0:25", and the week grows from 60 to
    // 85 minutes, "1:25 h".
    f.clock.advanceMs(25 * 60 * 1000 + 30 * 1000);
    // refreshLive must emit exactly one dataChanged, spanning row 0 to row 0, and one
    // totalsChanged, as checked below.
    list.refreshLive();
    // Only the running row's minutes, and the totals.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 0);
    QCOMPARE(role(list, 0, TimeList::MinutesRole), QStringLiteral("0:25"));
    QCOMPARE(totals.size(), 1);
    QCOMPARE(list.weekTotal(QStringLiteral("2026-12-14")), QStringLiteral("1:25 h"));
}

QTEST_GUILESS_MAIN(TimeListTest)
#include "tst_TimeList.moc"
