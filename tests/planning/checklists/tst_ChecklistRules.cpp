// Rules without a store: the run made from a template, progress, duration
// texts and the name of a copy.

#include "ChecklistRules.h"
#include "ChecklistSchemas.h"

#include <QTest>

using namespace quillor;
using namespace quillor::checklists;
using records::Record;

// Each slot calls ChecklistRules directly on records built through the strict schemas, with no
// store or clock involved.
class ChecklistRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runKeepsItemsWithTextAndDropsEmptyUntitledSections();
    void progressRoundsDown();
    void duration_data();
    void duration();
    void copyName_data();
    void copyName();
};

namespace {

// Builds a template through the strict schema with fixed id "t1", name, colour and timestamps.
// Only the sections vary from test to test.
Record templateWith(const QVariantList &sections)
{
    return ChecklistSchemas::checklistTemplate().fromVariantStrict({
        { "id", "t1" }, { "name", "Trip" }, { "color", "#0A84FF" }, { "sections", sections },
        { "createdAt", "2026-12-01T10:00:00.000Z" }, { "updatedAt", "2026-12-01T10:00:00.000Z" },
    });
}

// Item ids are the section id plus a counter starting at 1, so section "b" gets items "b1" and
// "b2".
QVariantMap sectionOf(const QString &id, const QString &title, const QStringList &texts)
{
    QVariantList items;
    int n = 0;
    for (const QString &text : texts)
        items.append(QVariantMap { { "id", id + QString::number(++n) }, { "text", text } });
    return { { "id", id }, { "title", title }, { "items", items } };
}

} // namespace

void ChecklistRulesTest::runKeepsItemsWithTextAndDropsEmptyUntitledSections()
{
    const Record source = templateWith({
        sectionOf("a", "Before leaving", { "", "   " }),
        sectionOf("b", "", { " Passport ", "Charger" }),
        sectionOf("c", "", { "" }),
        sectionOf("d", "Titled but empty", {}),
    });
    const QVariantMap run = ChecklistRules::runFromTemplate(source, 1765000000000, QDate(2026, 12, 13));
    const QVariantList sections = run.value("sections").toList();
    // The titled section keeps its heading even without items; the untitled
    // empty one goes.
    QCOMPARE(sections.size(), 3);
    // Section "a" keeps its title even though both of its items are blank and dropped.
    QCOMPARE(sections[0].toMap().value("title").toString(), QStringLiteral("Before leaving"));
    QVERIFY(sections[0].toMap().value("items").toList().isEmpty());
    const QVariantList items = sections[1].toMap().value("items").toList();
    QCOMPARE(items.size(), 2);
    // Item text is trimmed, " Passport " becoming "Passport", and the item keeps its template id
    // "b1".
    QCOMPARE(items[0].toMap().value("text").toString(), QStringLiteral("Passport"));
    QCOMPARE(items[0].toMap().value("id").toString(), QStringLiteral("b1"));
    QCOMPARE(items[0].toMap().value("done").toBool(), false);
    QCOMPARE(sections[2].toMap().value("title").toString(), QStringLiteral("Titled but empty"));
    QCOMPARE(run.value("templateId").toString(), QStringLiteral("t1"));
    QCOMPARE(run.value("color").toString(), QStringLiteral("#0A84FF"));
    QCOMPARE(run.value("scheduledFor").toString(), QStringLiteral("2026-12-13"));
    QCOMPARE(run.value("status").toString(), QStringLiteral("open"));

    // A heading over only blank items stays as a heading (the run page says
    // "No items in this section."); the untitled section keeps its two items.
    const Record edgeCase = templateWith({ sectionOf("a", "Before leaving", { " ", "" }),
                                           sectionOf("b", "", { "One", "Two" }) });
    const QVariantList edgeSections = ChecklistRules::runFromTemplate(edgeCase, 1, std::nullopt).value("sections").toList();
    QCOMPARE(edgeSections.size(), 2);
    QCOMPARE(edgeSections[1].toMap().value("items").toList().size(), 2);
    // With no scheduled date, the run's scheduledFor is null.
    QVERIFY(ChecklistRules::runFromTemplate(edgeCase, 1, std::nullopt).value("scheduledFor").isNull());
}

void ChecklistRulesTest::progressRoundsDown()
{
    const auto runWith = [](int done, int total) {
        QVariantList items;
        for (int i = 0; i < total; ++i)
            items.append(QVariantMap { { "id", QString::number(i) }, { "text", "x" }, { "done", i < done } });
        return ChecklistSchemas::run().fromVariantStrict({
            { "id", "r" }, { "name", "R" }, { "sections", QVariantList { QVariantMap { { "id", "s" }, { "items", items } } } },
            { "startedAt", "2026-12-01T10:00:00.000Z" }, { "createdAt", "2026-12-01T10:00:00.000Z" },
            { "updatedAt", "2026-12-01T10:00:00.000Z" },
        });
    };
    QCOMPARE(ChecklistRules::progress(runWith(2, 3)), (Progress { 2, 3 }));
    // Two of three is 66.67 percent, which is shown as 66 because the value rounds down.
    QCOMPARE(ChecklistRules::progress(runWith(2, 3)).percent(), 66);
    // Zero of zero gives 0 percent.
    QCOMPARE(ChecklistRules::progress(runWith(0, 0)).percent(), 0);
    QCOMPARE(ChecklistRules::progress(runWith(5, 5)).percent(), 100);
}

void ChecklistRulesTest::duration_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // Seconds round to the nearest minute: 29 s stays "under a minute" and 31 s becomes "1 min".
    // Up to 47 h 59 min the text is in hours and minutes. At 50 h (2.08 days) it switches to days,
    // and 84 h (3.5 days) rounds up to 4.
    QTest::newRow("29 s") << qint64(29) << "under a minute";
    QTest::newRow("31 s rounds to a minute") << qint64(31) << "1 min";
    QTest::newRow("59 min") << qint64(59 * 60) << "59 min";
    QTest::newRow("90 min") << qint64(90 * 60) << "1 h 30 min";
    QTest::newRow("2 h") << qint64(2 * 3600) << "2 h";
    QTest::newRow("47 h") << qint64(47 * 3600) << "47 h";
    QTest::newRow("47 h 59 min") << qint64(47 * 3600 + 59 * 60) << "47 h 59 min";
    QTest::newRow("50 h") << qint64(50 * 3600) << "2 days";
    QTest::newRow("84 h rounds up") << qint64(84 * 3600) << "4 days";
    // An end before the start reads as "under a minute".
    QTest::newRow("backwards") << qint64(-600) << "under a minute";
}

void ChecklistRulesTest::duration()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    const qint64 start = 1765800000000;
    QCOMPARE(ChecklistRules::duration(start, start + seconds * 1000), text);
    // With a start of zero, the text is "under a minute" whatever the end.
    QCOMPARE(ChecklistRules::duration(0, start), QStringLiteral("under a minute"));
}

void ChecklistRulesTest::copyName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("copy");
    QTest::newRow("short") << "Packing" << "Packing (copy)";
    const QString a120(120, QLatin1Char('a'));
    // 113 characters plus the 7 of " (copy)" give 120.
    QTest::newRow("120 characters") << a120 << QString(113, QLatin1Char('a')) + " (copy)";
    // An emoji (two UTF-16 units) straddling the cut is left out whole.
    const QString straddling = QString(112, QLatin1Char('b')) + QStringLiteral("🧳") + QStringLiteral("bbbbbb");
    // Cutting at 113 would split the emoji's surrogate pair, so the whole emoji goes: 112 + 7 =
    // 119.
    QTest::newRow("emoji across the cut") << straddling << QString(112, QLatin1Char('b')) + " (copy)";
    // An emoji ending exactly at the cut stays.
    const QString ending = QString(111, QLatin1Char('c')) + QStringLiteral("🧳") + QStringLiteral("ccccccc");
    // Here 111 characters plus the 2-unit emoji fill exactly 113, so the emoji stays.
    QTest::newRow("emoji ending at the cut") << ending << QString(111, QLatin1Char('c')) + QStringLiteral("🧳") + " (copy)";
}

void ChecklistRulesTest::copyName()
{
    QFETCH(QString, name);
    QFETCH(QString, copy);
    const QString made = ChecklistRules::copyName(name);
    QCOMPARE(made, copy);
    QVERIFY(made.size() <= ChecklistSchemas::NameLimit);
    // Index size − 8 is the last unit kept before " (copy)". It must not be a high surrogate,
    // since that would mean a pair was cut.
    QVERIFY(!made.at(made.size() - 8).isHighSurrogate());
}

QTEST_GUILESS_MAIN(ChecklistRulesTest)
#include "tst_ChecklistRules.moc"
