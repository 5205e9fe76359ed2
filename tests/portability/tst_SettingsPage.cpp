// The settings page's rules and data actions: the name and custom colour
// checks, "Clear all data" emptying only the personal kinds it names (and
// their dependants) with an exact undo, and resetting the settings with undo.

#include "PortabilityTestSupport.h"

#include "Catalogue.h"
#include "SampleData.h"
#include "SettingsPage.h"
#include "Toasts.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

namespace {

// A linear search of the fixture's generic stores by the store name of their kind. It returns null
// if none matches, so callers verify the pointer before use.
collections::CollectionStore *genericStore(Fixture &f, const QString &storeName)
{
    for (const auto &store : f.generic) {
        if (store->kind().store == storeName)
            return store.get();
    }
    return nullptr;
}

// Presses "Undo" on the toast that says `message`.
bool undo(Toasts &toasts, const QString &message)
{
    // Only the first toast whose message matches exactly has its action run, found by its id. The
    // result is false if no such toast is listed, for example after it was dismissed.
    for (int row = 0; row < toasts.rowCount(); ++row) {
        const QModelIndex index = toasts.index(row, 0);
        if (toasts.data(index, Toasts::MessageRole).toString() == message) {
            toasts.runAction(toasts.data(index, Toasts::IdRole).toInt());
            return true;
        }
    }
    return false;
}

} // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty name is accepted, since saving it removes the name. The last row shows that
    // surrounding spaces are trimmed before the 40-character limit is applied.
    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("ordinary") << QStringLiteral("Sanne") << true;
        QTest::newRow("forty") << QString(40, QLatin1Char('a')) << true;
        QTest::newRow("forty-one") << QString(41, QLatin1Char('a')) << false;
        QTest::newRow("forty with spaces around") << QStringLiteral("  ") + QString(40, QLatin1Char('a')) + QStringLiteral(" ")
                                                  << true;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // nameError returns an empty string for an accepted name.
        const QString error = SettingsPage::nameError(name);
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(error, QStringLiteral("Keep it to 40 characters or fewer."));
    }

    // Accepted text has exactly six hex digits, with at most one leading hash and optional
    // surrounding spaces. It is saved in upper case with a single hash; anything else normalises
    // to an empty string.
    void customColourRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("saved");
        QTest::newRow("with hash") << QStringLiteral("#0a84ff") << QStringLiteral("#0A84FF");
        QTest::newRow("without hash") << QStringLiteral("ff9f0a") << QStringLiteral("#FF9F0A");
        QTest::newRow("padded") << QStringLiteral(" #123abc ") << QStringLiteral("#123ABC");
        QTest::newRow("five digits") << QStringLiteral("#12345") << QString();
        QTest::newRow("seven digits") << QStringLiteral("1234567") << QString();
        QTest::newRow("not hex") << QStringLiteral("#12345G") << QString();
        QTest::newRow("two hashes") << QStringLiteral("##123456") << QString();
        QTest::newRow("named colour") << QStringLiteral("red") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void customColourRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, saved);
        QCOMPARE(SettingsPage::normalColour(text), saved);
        // colourError is empty exactly when normalColour accepts the text.
        QCOMPARE(SettingsPage::colourError(text).isEmpty(), !saved.isEmpty());
        if (saved.isEmpty())
            QCOMPARE(SettingsPage::colourError(text), QStringLiteral("Use 6 hex digits, like #0A84FF."));
    }

    void savingTheNameToastsAndRefusesTooLong()
    {
        Fixture f;
        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);
        // The name is trimmed before saving, and saveName returns an empty string on success.
        QCOMPARE(page.saveName(QStringLiteral("  Sanne ")), QString());
        QCOMPARE(f.settings.settings().displayName, QStringLiteral("Sanne"));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Hello, Sanne! Name saved"));
        // A name that is too long returns the error and leaves the stored name unchanged.
        QCOMPARE(page.saveName(QString(41, QLatin1Char('x'))), QStringLiteral("Keep it to 40 characters or fewer."));
        QCOMPARE(f.settings.settings().displayName, QStringLiteral("Sanne"));
        // Saving an empty name clears the stored name and produces a different toast.
        QCOMPARE(page.saveName(QString()), QString());
        QCOMPARE(f.settings.settings().displayName, QString());
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Name removed"));
    }

    void clearAllDataEmptiesOnlyTheNamedKindsAndUndoIsExact()
    {
        Fixture f;
        f.populate();
        // Two of these kinds are not cleared. They show that the clear leaves business and vault
        // records alone.
        collections::CollectionStore *notes = genericStore(f, QStringLiteral("notes"));
        collections::CollectionStore *clients = genericStore(f, QStringLiteral("bizClients"));
        collections::CollectionStore *vault = genericStore(f, QStringLiteral("vaultItems"));
        QVERIFY(notes && clients && vault);
        notes->create({ { "title", "Groceries" } });
        const records::Record client = clients->create({ { "name", "Bakkerij De Molen" } });
        const records::Record passport = vault->create({ { "kind", "id" }, { "title", "Passport" } });
        // The settings are changed first, so the checks below prove that clearing leaves them as
        // they were.
        f.settings.update(QVariantMap { { "theme", "dark" }, { "displayName", "Sanne" } });
        const settings::Settings settingsBefore = f.settings.settings();
        // A snapshot of every kind's records, compared whole after the clear and after the undo.
        const auto before = f.current();

        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);
        QVERIFY(page.canClear());
        // The counts come from the fixture's populated records.
        QVERIFY(page.clearDescription().startsWith(QStringLiteral("All 2 tasks, 1 lists, 1 habits, 0 goals")));
        QVERIFY(page.countsText().endsWith(QStringLiteral("1 bills and 0 vehicles stored on this device.")));

        page.clearAllData();
        QCOMPARE(toasts.lastMessage(), QStringLiteral("All data cleared"));
        for (const QString &kind : SettingsPage::clearedKinds())
            QVERIFY2(f.all.records(kind).isEmpty(), qPrintable(kind));
        // Once every cleared kind is empty, there is nothing left to clear.
        QVERIFY(!page.canClear());
        // The business and vault records stay, and so do the settings.
        QCOMPARE(f.all.records(QStringLiteral("bizClients")).size(), 1);
        QCOMPARE(f.all.records(QStringLiteral("bizClients")).first().toJson(), client.toJson());
        QCOMPARE(f.all.records(QStringLiteral("vaultItems")).first().toJson(), passport.toJson());
        QCOMPARE(f.settings.settings(), settingsBefore);
        // The expected state is the snapshot without the cleared kinds, so every other kind must
        // be exactly as before.
        auto withoutCleared = before;
        for (const QString &kind : SettingsPage::clearedKinds())
            withoutCleared.remove(kind);
        QCOMPARE(f.current(), withoutCleared);

        // Undo writes every cleared record back under its old id.
        QVERIFY(undo(toasts, QStringLiteral("All data cleared")));
        QCOMPARE(f.current(), before);
        QCOMPARE(f.settings.settings(), settingsBefore);
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Data restored"));
    }


    // Every record of the bundled set passes its kind's schema, every link
    // between sample records points at a record of the set, and every kind
    // the toast counts gets some records.
    void sampleDataIsValidAndCoherent()
    {
        Fixture f;
        // The sample set is built against the fixture's today, clock and existing records.
        const RecordsByKind sample
            = SampleData::build(SampleData::bundled(), f.formats.todayDate(), f.clock, f.all);
        for (auto it = sample.begin(); it != sample.end(); ++it) {
            const records::Schema schema = records::Catalogue::schema(it.key());
            for (const records::Record &record : *it) {
                records::Issue issue;
                // validate returns a null result on failure and fills issue, whose path and
                // message become the failure text.
                QVERIFY2(!schema.validate(record, &issue).isNull(),
                         qPrintable(it.key() + QLatin1Char(' ') + issue.path + QLatin1String(": ") + issue.message));
            }
        }
        const QString toast = SettingsPage::sampleToast(sample);
        // No counted kind may be zero, either in the middle of the toast or as its first count.
        QVERIFY2(!toast.contains(QStringLiteral(" 0 ")) && !toast.startsWith(QStringLiteral("Added 0 ")),
                 qPrintable(toast));

        const auto idsOf = [&sample](const QString &kind) {
            QSet<QString> ids;
            for (const records::Record &record : sample.value(kind))
                ids.insert(record.id());
            return ids;
        };
        // Each entry names a kind, its field that holds another record's id, and the kind that id
        // must belong to.
        const struct {
            const char *kind;
            const char *field;
            const char *target;
        } links[] = {
            { "tasks", "listId", "lists" },
            { "payments", "billId", "bills" },
            { "vehicleLogs", "vehicleId", "vehicles" },
            { "vehicleReminders", "vehicleId", "vehicles" },
            { "tripBookings", "tripId", "trips" },
            { "bizInvoices", "clientId", "bizClients" },
            { "notes", "folderId", "noteFolders" },
            { "goals", "dreamId", "dreams" },
        };
        for (const auto &link : links) {
            const QSet<QString> targets = idsOf(QLatin1String(link.target));
            for (const records::Record &record : sample.value(QLatin1String(link.kind))) {
                const QString id = record.value(QString::fromLatin1(link.field)).toString();
                // An empty id means the record is unlinked and is allowed. Any other id must
                // belong to a sample record of the target kind.
                QVERIFY2(id.isEmpty() || targets.contains(id), link.kind);
            }
        }
        // Bills point at the existing categories by name.
        QSet<QString> categories;
        // The categories come from the existing store, not from the sample, so bills have to match
        // records that were already there.
        for (const records::Record &category : f.all.records(QStringLiteral("categories")))
            categories.insert(category.id());
        for (const records::Record &bill : sample.value(QStringLiteral("bills")))
            QVERIFY(categories.contains(bill.value(u"categoryId").toString()));

        // Dated from today: the journal holds past days only, and the
        // relative dates follow another today.
        for (const records::Record &entry : sample.value(QStringLiteral("journal")))
            QVERIFY(entry.id() < QStringLiteral("2026-12-15"));
        // Built again with a different today: the first task's due date becomes that day, and the
        // reading goal's id becomes its year.
        const RecordsByKind later = SampleData::build(SampleData::bundled(), QDate(2031, 3, 2), f.clock, f.all);
        QCOMPARE(later.value(QStringLiteral("tasks")).first().value(u"dueDate").toString(), QStringLiteral("2031-03-02"));
        QCOMPARE(later.value(QStringLiteral("readingGoals")).first().id(), QStringLiteral("2031"));
    }

    // Every row must make build throw: an unresolvable reference, an unknown placeholder, an
    // unknown kind, a record that fails its schema, or a top level that is not an object.
    void sampleDataPlaceholderFaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unknown key") << QByteArray("{\"tasks\":[{\"title\":\"A\",\"listId\":\"@nowhere\"}]}");
        QTest::newRow("unknown placeholder") << QByteArray("{\"tasks\":[{\"title\":\"A\",\"dueDate\":\"$soon\"}]}");
        QTest::newRow("unknown kind") << QByteArray("{\"gadgets\":[{\"name\":\"A\"}]}");
        QTest::newRow("invalid record") << QByteArray("{\"tasks\":[{\"title\":\"\"}]}");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }
    void sampleDataPlaceholderFaults()
    {
        QFETCH(QByteArray, json);
        Fixture f;
        // failureOf captures the thrown error. The check below treats a message of "nothing
        // thrown" as a call that did not throw.
        const Error failure = failureOf([&] { SampleData::build(json, f.formats.todayDate(), f.clock, f.all); });
        QVERIFY(failure.message() != QLatin1String("nothing thrown"));
    }

    // The samples never overwrite the person's records: a journal day they
    // wrote is kept, and issued invoices continue the year's numbers.
    void sampleDataKeepsOwnRecords()
    {
        Fixture f;
        collections::CollectionStore *journal = genericStore(f, QStringLiteral("journal"));
        collections::CollectionStore *invoices = genericStore(f, QStringLiteral("bizInvoices"));
        QVERIFY(journal && invoices);
        // A journal entry's id is its day. A sample entry for the same day must not replace this
        // one.
        const records::Record mine = journal->create({ { "id", "2026-12-14" }, { "text", "My own day" } });
        // With sequence 4 already used, two sample invoices are numbered 5 and 6, and the third
        // gets no number.
        invoices->create({ { "number", "2026-004" }, { "year", 2026 }, { "sequence", 4 }, { "status", "paid" },
                           { "issueDate", "2026-03-01" }, { "dueDate", "2026-03-31" } });
        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);
        page.addSampleData(SampleData::bundled());
        QVERIFY(toasts.lastMessage().startsWith(QStringLiteral("Added ")));
        QCOMPARE(journal->find(QStringLiteral("2026-12-14")).toJson(), mine.toJson());
        QStringList numbers;
        for (const records::Record &invoice : invoices->items())
            numbers.append(invoice.value(u"number").toString());
        // Sorting puts the empty number first, which makes the comparison independent of store
        // order.
        numbers.sort();
        QCOMPARE(numbers, (QStringList { QString(), QStringLiteral("2026-004"), QStringLiteral("2026-005"),
                                         QStringLiteral("2026-006") }));
    }

    // Undo removes exactly the added records: a sample record edited or
    // deleted in between is no problem, and the person's own edit stays.
    void sampleDataUndoRemovesOnlyTheSamples()
    {
        Fixture f;
        f.populate();
        const auto before = f.current();
        // Tasks are counted from items(0) of the task store, the same call used below.
        const int tasksBefore = int(f.tasks.items(0).size());
        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);
        // loadingSampleChanged fires once when loading starts and once when it ends, so two
        // emissions also show that no second load ran.
        QSignalSpy busy(&page, &SettingsPage::loadingSampleChanged);
        // The load runs asynchronously: loadingSample is true right after the call and is then
        // polled until false.
        page.loadSampleData();
        QVERIFY(page.loadingSample());
        // This second call comes while the first load is still running. The spy count and the
        // seven added tasks show it had no effect.
        page.loadSampleData(); // ignored while running
        QTRY_VERIFY(!page.loadingSample());
        QCOMPARE(busy.size(), 2);
        const QString added = toasts.lastMessage();
        QVERIFY2(added.startsWith(QStringLiteral("Added 7 tasks, 3 lists, 8 bills, 4 habits, 3 goals, 3 journal entries, ")),
                 qPrintable(added));
        QVERIFY(added.endsWith(QStringLiteral(", 3 invoices and 3 dreams")));
        QCOMPARE(f.tasks.items(0).size(), tasksBefore + 7);

        // An unrelated edit, an edit of a sample and a deleted sample.
        QString ownId;
        // Finds a task that existed before the samples, so that its edit can be checked after the
        // undo.
        for (const records::Record &task : f.tasks.items(0)) {
            if (task.value(u"title").toString() == QLatin1String("Call the plumber"))
                ownId = task.id();
        }
        f.tasks.updateTask(ownId, { { "title", "Call the plumber today" } });
        collections::CollectionStore *notes = genericStore(f, QStringLiteral("notes"));
        // The first note is edited and the last one deleted before the undo runs.
        notes->update(notes->items().first().id(), { { "title", "Rates for next year" } });
        notes->deleteRecords({ notes->items().last().id() });

        QVERIFY(undo(toasts, added));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Sample data removed"));
        auto expected = before;
        auto now = f.current();
        // Tasks are compared apart from other kinds, because the own task was edited and its bytes
        // differ. Only its size and the kept title are checked.
        const QByteArrayList tasksNow = now.take(QStringLiteral("tasks"));
        const QByteArrayList tasksThen = expected.take(QStringLiteral("tasks"));
        // Every other kind matches the snapshot, so the edited and deleted sample notes left
        // nothing behind.
        QCOMPARE(now, expected);
        QCOMPARE(tasksNow.size(), tasksThen.size());
        QCOMPARE(f.tasks.find(0, ownId).value(u"title").toString(), QStringLiteral("Call the plumber today"));
    }

    // All kinds are written in one transaction: a failing table leaves
    // every store, in memory and on disk, as it was.
    void sampleDataIsAllOrNothing()
    {
        Fixture f;
        f.populate();
        const auto before = f.current();
        // Makes writes to the bizInvoices table fail, so the transaction breaks partway through
        // the kinds.
        f.failWritesOf("bizInvoices");
        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);
        page.addSampleData(SampleData::bundled());
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Could not load sample data."));
        // The in-memory stores are unchanged, even for kinds that would have been written before
        // the failing table.
        QCOMPARE(f.current(), before);
        // Reads the tasks table straight from the database with the fixture's key, to show that
        // nothing reached disk either.
        QCOMPARE(f.db->readAllRecords(f.key, QStringLiteral("tasks")).records.size(),
                 qsizetype(before.value(QStringLiteral("tasks")).size()));
        // Restores writes for that table after the test.
        f.healWrites("bizInvoices");
    }

    void resetSettingsAndUndo()
    {
        Fixture f;
        f.populate();
        // Many fields change at once, so the reset and the undo must each handle every one of
        // them.
        f.settings.update(QVariantMap { { "theme", "dark" }, { "accent", "#123ABC" }, { "timeZone", "Asia/Tokyo" },
                                        { "currency", "USD" }, { "autoLockMinutes", 60 }, { "mealsEnabled", false },
                                        { "displayName", "Sanne" } });
        const settings::Settings changed = f.settings.settings();
        const auto data = f.current();
        Toasts toasts;
        SettingsPage page(f.all, f.settings, f.formats, f.clock, toasts);

        page.resetSettings();
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Settings reset"));
        // Reset sets every field back to a default-constructed Settings.
        QCOMPARE(f.settings.settings(), settings::Settings());
        // Resetting the settings leaves all records untouched.
        QCOMPARE(f.current(), data);

        QVERIFY(undo(toasts, QStringLiteral("Settings reset")));
        QCOMPARE(f.settings.settings(), changed);
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Settings restored"));
        QCOMPARE(f.current(), data);
    }
};

QTEST_GUILESS_MAIN(SettingsPageTest)
#include "tst_SettingsPage.moc"
