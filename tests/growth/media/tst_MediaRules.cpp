// The library's rules: reading pace (the even-pace cases, a leap year, the
// goal reached, a goal for another year), the dates a status change sets,
// tag normalisation, books finished, search and the four sorts, status
// counts and the library's tags.

#include "MediaRules.h"

#include "GrowthSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::media;
using records::Record;
namespace MF = quillor::growth::MediaField;

namespace {

// Increased on each item() call and never reset, so ids m1, m2, … stay distinct across all slots
// of the run.
int serial = 0;

// Starts from a book titled "Untitled" with fixed timestamps, lets fields override any of those
// keys, and parses the result strictly through the media schema.
Record item(const QVariantMap &fields)
{
    QVariantMap values { { "id", QStringLiteral("m%1").arg(++serial) }, { "kind", "book" }, { "title", "Untitled" },
                         { "createdAt", "2026-01-01T00:00:00.000Z" }, { "updatedAt", "2026-01-01T00:00:00.000Z" } };
    // QVariantMap::insert(map) replaces existing keys, so a caller's kind, title or updatedAt wins
    // over the default.
    values.insert(fields);
    return growth::GrowthSchemas::media().fromVariantStrict(values);
}

// Builds count books, all with status done and the same finishedOn date.
QList<Record> booksDone(int count, const QString &finishedOn)
{
    QList<Record> items;
    for (int i = 0; i < count; ++i)
        items.append(item({ { "status", "done" }, { "finishedOn", finishedOn } }));
    return items;
}

// Returns titles in list order, so comparisons against it check the order that select returns.
QStringList titles(const QList<Record> &items)
{
    QStringList result;
    for (const Record &i : items)
        result.append(i.text(MF::Title));
    return result;
}

} // namespace

class MediaRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pace_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("done");
        QTest::addColumn<QDate>("today");
        // The expected column holds -1 where the result has no expected value, matching
        // value_or(-1) in pace().
        QTest::addColumn<int>("expected"); // -1: none
        QTest::addColumn<QString>("pace");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("remaining");
        // 1 July of a non-leap year is day 182: floor(24 × 182 / 365) = 11.
        QTest::newRow("13 of 24: ahead") << 24 << 13 << QDate(2026, 7, 1) << 11 << "ahead" << 54 << 11;
        QTest::newRow("12 of 24: on track") << 24 << 12 << QDate(2026, 7, 1) << 11 << "onTrack" << 50 << 12;
        // Done within one of expected counts as on track (12 and 10 against 11). Two above is
        // ahead (13) and two below is behind (9, and 10 against 12 in the leap row).
        QTest::newRow("10 of 24: on track") << 24 << 10 << QDate(2026, 7, 1) << 11 << "onTrack" << 42 << 14;
        QTest::newRow("9 of 24: behind") << 24 << 9 << QDate(2026, 7, 1) << 11 << "behind" << 38 << 15;
        // Leap year: 1 July is day 183 of 366, floor(24 × 183 / 366) = 12.
        QTest::newRow("leap: 10 of 24 behind") << 24 << 10 << QDate(2028, 7, 1) << 12 << "behind" << 42 << 14;
        // 1 January is day 1: floor(12 × 1 / 365) = 0, so none done is on track and two done is
        // ahead.
        QTest::newRow("1 January, none yet") << 12 << 0 << QDate(2026, 1, 1) << 0 << "onTrack" << 0 << 12;
        QTest::newRow("1 January, two") << 12 << 2 << QDate(2026, 1, 1) << 0 << "ahead" << 17 << 10;
        // 1 February is day 32: floor(12 × 32 / 365) = 1. Thirteen of twelve caps percent at 100
        // and floors remaining at 0.
        QTest::newRow("beyond the target") << 12 << 13 << QDate(2026, 2, 1) << 1 << "ahead" << 100 << 0;
        // Today falls in 2025 while pace() asks about 2026, so there is no expected count and the
        // pace string is empty.
        QTest::newRow("another year") << 12 << 0 << QDate(2025, 12, 31) << -1 << "" << 0 << 12;
    }
    void pace()
    {
        QFETCH(int, target);
        QFETCH(int, done);
        QFETCH(QDate, today);
        QFETCH(int, expected);
        QFETCH(QString, pace);
        QFETCH(int, percent);
        QFETCH(int, remaining);
        // Rows dated 2025 are checked against goal year 2026, so today lies outside the goal's
        // year.
        const int year = today.year() == 2025 ? 2026 : today.year();
        QList<Record> items = booksDone(done, QStringLiteral("%1-01-01").arg(year));
        // Not counted: a film, a book still reading, a book done another year.
        items.append(item({ { "kind", "film" }, { "status", "done" }, { "finishedOn", QStringLiteral("%1-01-01").arg(year) } }));
        items.append(item({ { "status", "inProgress" }, { "startedOn", QStringLiteral("%1-01-01").arg(year) } }));
        items.append(item({ { "status", "done" }, { "finishedOn", QStringLiteral("%1-12-31").arg(year - 1) } }));
        const Pace result = MediaRules::pace(year, target, items, today);
        QCOMPARE(result.done, done);
        // value_or(-1) turns an absent expected value into the table's -1.
        QCOMPARE(result.expected.value_or(-1), expected);
        QCOMPARE(result.pace, pace);
        QCOMPARE(result.percent, percent);
        QCOMPARE(result.remaining, remaining);
    }

    void dateRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("finished");
        QTest::addColumn<QString>("newStarted");
        QTest::addColumn<QString>("newFinished");
        // Moving to inProgress sets the start to today only when it is empty, and clears any
        // finish date ("reading again").
        QTest::newRow("start reading") << "want" << "inProgress" << "" << "" << "2026-12-15" << "";
        QTest::newRow("keeps its start") << "want" << "inProgress" << "2026-11-01" << "" << "2026-11-01" << "";
        QTest::newRow("reading again") << "done" << "inProgress" << "2026-11-01" << "2026-11-20" << "2026-11-01" << "";
        // Moving to done sets the finish to today and pulls a start later than today back to
        // today: 2026-12-20 becomes 2026-12-15.
        QTest::newRow("done today") << "inProgress" << "done" << "2026-11-01" << "" << "2026-11-01" << "2026-12-15";
        QTest::newRow("started after today") << "inProgress" << "done" << "2026-12-20" << "" << "2026-12-15" << "2026-12-15";
        // Moving to abandoned keeps both dates. Moving back to want clears them, but want to want
        // changes nothing.
        QTest::newRow("keeps its finish") << "done" << "abandoned" << "2026-11-01" << "2026-11-20" << "2026-11-01" << "2026-11-20";
        QTest::newRow("want again") << "done" << "want" << "2026-11-01" << "2026-11-20" << "" << "";
        QTest::newRow("want to want") << "want" << "want" << "2026-11-01" << "" << "2026-11-01" << "";
    }
    void dateRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, started);
        QFETCH(QString, finished);
        QFETCH(QString, newStarted);
        QFETCH(QString, newFinished);
        // Today is passed in explicitly, so the expected dates do not depend on the clock.
        const MediaRules::Dates dates = MediaRules::datesFor(from, to, { started, finished }, QDate(2026, 12, 15));
        QCOMPARE(dates.startedOn, newStarted);
        QCOMPARE(dates.finishedOn, newFinished);
    }

    void tags()
    {
        // Whitespace and one leading # are stripped ("##double" keeps one #). Duplicates are
        // matched case-insensitively and the first spelling kept ("SciFi", not "scifi"). The
        // hyphen keeps "Sci-Fi" distinct. Empty or #-only tags are dropped, and a 40-character tag
        // is cut to 30.
        QCOMPARE(MediaRules::normaliseTags({ " #SciFi", "scifi", "Sci-Fi", "", "  #  ", "##double",
                                             QString(40, QLatin1Char('x')) }),
                 QStringList({ "SciFi", "Sci-Fi", "#double", QString(30, QLatin1Char('x')) }));
        const QList<Record> items { item({ { "tags", QStringList { "sci-fi", "Zen" } } }),
                                    item({ { "tags", QStringList { "Sci-Fi", "apple" } } }) };
        // Tags from all items are merged case-insensitively, keeping the first spelling met
        // ("sci-fi", not "Sci-Fi"), and sorted ignoring case: apple, sci-fi, Zen.
        QCOMPARE(MediaRules::allTags(items), QStringList({ "apple", "sci-fi", "Zen" }));
    }

    void searchAndSorts()
    {
        const QList<Record> items {
            item({ { "title", "Éclair stories" }, { "rating", 4 }, { "status", "done" }, { "finishedOn", "2026-03-01" },
                   { "updatedAt", "2026-01-03T00:00:00.000Z" }, { "tags", QStringList { "Food" } } }),
            item({ { "title", "apple pie" }, { "creator", "Jane Roe" }, { "updatedAt", "2026-01-05T00:00:00.000Z" },
                   { "highlights", QVariantList { QVariantMap { { "id", "h" }, { "text", "Butter matters" },
                                                                { "createdAt", "2026-01-01T00:00:00.000Z" } } } } }),
            item({ { "title", "Dune" }, { "kind", "film" }, { "rating", 4 }, { "status", "done" }, { "finishedOn", "2026-06-01" },
                   { "updatedAt", "2026-01-01T00:00:00.000Z" }, { "notes", "Seen in IMAX" } }),
            item({ { "title", "Zen" }, { "rating", 5 }, { "status", "abandoned" }, { "finishedOn", "2026-06-01" },
                   { "updatedAt", "2026-01-02T00:00:00.000Z" } }),
        };
        Filters filters;
        // The default order is newest updatedAt first: 01-05, 01-03, 01-02, 01-01.
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList({ "apple pie", "Éclair stories", "Zen", "Dune" }));
        filters.sort = QStringLiteral("title");
        // Title sorting ignores case and the accent, so "apple pie" comes first and "Éclair" sorts
        // after "Dune".
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList({ "apple pie", "Dune", "Éclair stories", "Zen" }));
        filters.sort = QStringLiteral("rating");
        // Highest rating first, with unrated "apple pie" last. The two 4-star items come out Dune
        // before Éclair.
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList({ "Zen", "Dune", "Éclair stories", "apple pie" }));
        filters.sort = QStringLiteral("finished");
        // Latest finishedOn first. Abandoned Zen's date counts, Dune precedes Zen on the same
        // date, and "apple pie", with no finish date, is last.
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList({ "Dune", "Zen", "Éclair stories", "apple pie" }));

        filters.sort = QStringLiteral("title");
        // Extra spaces and case are ignored. "butter" matches a highlight's text and "roe" the
        // creator, and only "apple pie" has either.
        filters.search = QStringLiteral("  BUTTER   roe ");
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList { "apple pie" });
        // Notes are searched too, without regard to case.
        filters.search = QStringLiteral("imax");
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList { "Dune" });
        filters.search.clear();
        // The tag filter ignores case: "food" matches "Food".
        filters.tag = QStringLiteral("food");
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList { "Éclair stories" });
        filters.tag.clear();
        filters.kind = QStringLiteral("book");
        filters.status = QStringLiteral("done");
        // Kind and status filters combine: Dune is done but a film, and Zen is a book but
        // abandoned.
        QCOMPARE(titles(MediaRules::select(items, filters)), QStringList { "Éclair stories" });
        QVERIFY(!filters.isDefault());
        QVERIFY(Filters().isDefault());

        // The books are Éclair (done), "apple pie" (no status set, counted as want) and Zen
        // (abandoned).
        const StatusCounts books = MediaRules::counts(items, QStringLiteral("book"));
        QCOMPARE(books.total, 3);
        QCOMPARE(books.done, 1);
        QCOMPARE(books.want, 1);
        QCOMPARE(books.abandoned, 1);
        // "all" counts every kind, so done film Dune joins Éclair.
        QCOMPARE(MediaRules::counts(items, QStringLiteral("all")).done, 2);
        // Four counts come back. Zen, abandoned with a June finish date, is not among them.
        QCOMPARE(MediaRules::finishedIn(items, 2026), QList<int>({ 1, 1, 0, 0 }));
    }

    void labels()
    {
        // The wording follows the kind: read for books, listen for podcasts, watching for series,
        // and a neutral label for "all".
        QCOMPARE(MediaRules::statusLabel("want", "book"), QStringLiteral("Want to read"));
        QCOMPARE(MediaRules::statusLabel("want", "podcast"), QStringLiteral("Want to listen"));
        QCOMPARE(MediaRules::statusLabel("inProgress", "series"), QStringLiteral("Watching"));
        QCOMPARE(MediaRules::statusLabel("inProgress", "all"), QStringLiteral("In progress"));
        QCOMPARE(MediaRules::locationPlaceholder("film"), QStringLiteral("Time (e.g. 1:12:30)"));
    }
};

QTEST_GUILESS_MAIN(MediaRulesTest)
#include "tst_MediaRules.moc"
