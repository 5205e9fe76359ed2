// The palette's folded texts beside a store: folded while the store loads,
// kept in step with every edit without folding the untouched records again,
// emptied by a lock, and a search that keeps the best few with ties in
// locale order and the kind's adjustment.

#include "CollectionsTestSupport.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QTest>

using namespace quillor;
using namespace quillor::collections;
using namespace quillor::collections::testing;
using quillor::shell::SearchIndex;
using quillor::shell::SearchText;

namespace {

QStringList titlesOf(const std::vector<SearchIndex::Hit> &hits)
{
    QStringList titles;
    for (const SearchIndex::Hit &hit : hits)
        titles.append(hit.record.text(Title));
    return titles;
}

QByteArray rawNote(const QString &id, const QString &title, double order)
{
    return QStringLiteral(R"({"id":"%1","title":"%2","order":%3,"createdAt":"%4","updatedAt":"%4"})")
        .arg(id, title)
        .arg(order)
        .arg(stamp())
        .toUtf8();
}

SearchIndex::Texts byTitle(const Record &record)
{
    return { record.text(Title), QString() };
}

} // namespace

class SearchIndexTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Titles tie in the user's locale order; the test names one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void foldedWhileLoadingAndKeptInStep()
    {
        Fixture f;
        f.db->writeRecords(f.key, QStringLiteral("notes"),
                           {{"a", rawNote("a", "Élan plan", 1)}, {"b", rawNote("b", "Groceries", 2)}});
        CollectionStore store(*f.db, f.clock, noteKind());
        SearchIndex index(store, 0, byTitle);
        store.load(f.key);

        // Every text came from the load; the first keystroke folds nothing.
        QCOMPARE(index.size(), 2);
        QCOMPARE(titlesOf(index.search(SearchText::tokens(QStringLiteral("elan")), 5)), QStringList{"Élan plan"});
        QCOMPARE(index.foldCount(), 0);

        // An edit folds the edited record only, at once.
        store.update(QStringLiteral("b"), {{"title", "Plan groceries"}});
        QCOMPARE(index.foldCount(), 1);
        QCOMPARE(titlesOf(index.search(SearchText::tokens(QStringLiteral("plan")), 5)),
                 (QStringList{"Plan groceries", "Élan plan"}));
        // An insertion that moves the others along folds the new one only.
        store.put({note("c", "Another plan", 0)});
        QCOMPARE(index.foldCount(), 2);
        QCOMPARE(index.size(), 3);
        store.deleteRecords({QStringLiteral("a")});
        QCOMPARE(titlesOf(index.search(SearchText::tokens(QStringLiteral("elan")), 5)), QStringList());
        QCOMPARE(index.foldCount(), 2);

        // A lock empties the store, and with it every folded text.
        store.reset();
        QCOMPARE(index.size(), 0);
        QVERIFY(index.search(SearchText::tokens(QStringLiteral("plan")), 5).empty());
    }

    void keepsTheBestWithTiesInLocaleOrder()
    {
        Fixture f;
        CollectionStore store(*f.db, f.clock, noteKind());
        SearchIndex index(store, 0, byTitle);
        store.load(f.key);
        QList<Record> notes;
        const QStringList titles{"plan zebra", "Plan b", "plan Äpfel", "plan apple", "Plan done", "Plan c", "plan"};
        for (int i = 0; i < titles.size(); ++i)
            notes.append(note(QString::number(i), titles[i], i));
        store.put(notes);

        // All start with the token (5); "Plan done" loses half a point; the
        // rest tie and go by title in the locale's order (case and accents
        // weigh less than letters: "Äpfel" before "apple"); the seventh and
        // the sixth are dropped.
        const auto lowerDone = [](const Record &record) {
            return record.text(Title) == QLatin1String("Plan done") ? -0.5 : 0.0;
        };
        const auto hits = index.search(SearchText::tokens(QStringLiteral("plan")), 5, lowerDone);
        QCOMPARE(titlesOf(hits), (QStringList{"plan", "plan Äpfel", "plan apple", "Plan b", "Plan c"}));
        QCOMPARE(hits.front().score, 5.0);
        // With room for all, the lowered one comes last.
        const auto all = index.search(SearchText::tokens(QStringLiteral("plan")), 10, lowerDone);
        QCOMPARE(all.size(), size_t(7));
        QCOMPARE(all.back().record.text(Title), QStringLiteral("Plan done"));
        QCOMPARE(all.back().score, 4.5);
        // No tokens, no results.
        QVERIFY(index.search(SearchText::tokens(QStringLiteral("   ")), 5).empty());
    }

    void textsReadingAnotherKindFollowIt()
    {
        // Two kinds in one store: a record of the first is searched under the
        // title of the second-kind record with the same id.
        Fixture f;
        CollectionKind labels = noteKind();
        // Any store the database knows; the schema is the test's own.
        labels.store = QStringLiteral("deadlines");
        CombinedStore store(*f.db, f.clock, {noteKind(), labels});
        SearchIndex index(
            store, 0,
            [](const SearchIndex::Kinds &kinds) {
                QHash<QString, QString> labelOf;
                for (const Record &label : *kinds[1])
                    labelOf.insert(label.text(Id), label.text(Title));
                return [labelOf](const Record &record) {
                    return SearchIndex::Texts{record.text(Title), labelOf.value(record.text(Id))};
                };
            },
            {1});
        store.load(f.key);
        store.importData(1, {note("a", "Red")});
        store.importData(0, {note("a", "Apples")});
        QCOMPARE(titlesOf(index.search(SearchText::tokens(QStringLiteral("red")), 5)), QStringList{"Apples"});
        store.importData(1, {note("a", "Green")});
        QVERIFY(index.search(SearchText::tokens(QStringLiteral("red")), 5).empty());
        QCOMPARE(index.search(SearchText::tokens(QStringLiteral("green")), 5).front().score, 1.0);
    }
};

QTEST_GUILESS_MAIN(SearchIndexTest)
#include "tst_SearchIndex.moc"
