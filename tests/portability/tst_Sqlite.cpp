// The SQLite export and its import: every kind's table in the real sqlite3
// shell, a round trip that changes nothing, and a hostile or hand-edited
// database read value by value by its storage type.

#include "PortabilityTestSupport.h"

#include "BillSchemas.h"
#include "Catalogue.h"
#include "Error.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

namespace {

const QString Exported = QStringLiteral("2026-12-15T09:00:00.000Z");

// Runs SQL on a copy of the export, as a user in a SQL tool would, and
// answers the changed file.
QByteArray edited(const QByteArray &file, const QByteArray &statements)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("edit.sqlite");
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    out.close();
    {
        storage::Database db(path, storage::Database::Mode::ReadWriteCreate);
        db.exec(statements);
    }
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

QString readMessage(const QByteArray &bytes)
{
    return failureOf([&] { SqliteFile::read(bytes); }).message();
}

} // namespace

class SqliteTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theShellSeesEveryTable()
    {
        Fixture f;
        f.populate();
        QTemporaryDir dir;
        const QString path = dir.filePath(SqliteFile::fileName(f.formats.today()));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("quillor-2026-12-15.sqlite"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SqliteFile::write(f.all.snapshotAll(), Exported));
        file.close();

        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), { path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid;" });
        QVERIFY2(shell.waitForFinished(10000), "the sqlite3 shell did not answer (is it installed?)");
        QCOMPARE(shell.exitCode(), 0);
        const QStringList tables = QString::fromUtf8(shell.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(tables.size(), records::Catalogue::KindCount + 1);
        QCOMPARE(tables.first(), QStringLiteral("quillor_info"));
        QCOMPARE(tables.at(1), QStringLiteral("task_lists"));
        QCOMPARE(tables.last(), QStringLiteral("business_files"));

        shell.start(QStringLiteral("sqlite3"), { path, "SELECT title, typeof(\"order\") FROM tasks ORDER BY title; "
                                                       "SELECT amount_cents, typeof(amount_cents), paid, typeof(paid) FROM bills; "
                                                       "SELECT value FROM quillor_info WHERE key = 'exported_at';" });
        QVERIFY(shell.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()),
                 QStringLiteral("Call the plumber|real\nWater the plants|real\n120000.0|real|0|integer\n%1\n").arg(Exported));
    }

    void roundTripChangesNothing()
    {
        Fixture f;
        f.populate();
        const QByteArray file = SqliteFile::write(f.all.snapshotAll(), Exported);
        QVERIFY(file.startsWith("SQLite format 3"));
        const ParsedImport parsed = parse(file); // through the pipeline's sniffing
        QCOMPARE(Fixture::json(parsed.data), f.current());
        QCOMPARE(parsed.exportedAt, std::optional<QString>(Exported));
        QVERIFY(!parsed.settings);
        QVERIFY(planImport(f.all.snapshotAll(), parsed, ImportMode::Merge).isEmpty());
    }

    void handEditedRowsAreCheckedByStorageType()
    {
        Fixture f;
        f.populate();
        const QByteArray file = SqliteFile::write(f.all.snapshotAll(), Exported);
        const QString billId = f.finance.bills().first().id();

        // Text in a number column and text in a boolean column fail instead of
        // becoming 0 or false.
        ParsedImport parsed = SqliteFile::read(edited(file, "UPDATE bills SET amount_cents = 'lots';"));
        QVERIFY(parsed.data.value("bills").isEmpty());
        QCOMPARE(parsed.problems, QStringList { "Bills #1: amountCents is invalid." });
        parsed = SqliteFile::read(edited(file, "UPDATE bills SET paid = 'no';"));
        QCOMPARE(parsed.problems, QStringList { "Bills #1: paid is invalid." });
        // Any non-zero number is true.
        parsed = SqliteFile::read(edited(file, "UPDATE bills SET paid = 2.5, amount_cents = 99;"));
        QCOMPARE(parsed.data.value("bills").first().boolean(bills::Paid), true);
        QCOMPARE(parsed.data.value("bills").first().at(bills::AmountCents).kind(), records::Value::Kind::Int);

        // A row added without id or times is damaged; one with them is taken.
        parsed = SqliteFile::read(edited(file,
            "INSERT INTO tasks (title) VALUES ('No id');"
            "INSERT INTO tasks (id, title, created_at, updated_at, tags) VALUES "
            "('typed', 'Typed in a SQL tool', '2026-12-01T10:00:00.000Z', '2026-12-01T10:00:00.000Z', '[\"sql\"]');"));
        QCOMPARE(parsed.skipped.value("tasks"), 1);
        QCOMPARE(parsed.problems.size(), 1);
        QVERIFY(parsed.problems.first().startsWith("Tasks #3: "));
        const Record typed = parsed.data.value("tasks").last();
        QCOMPARE(typed.id(), QStringLiteral("typed"));
        QCOMPARE(typed.list(tasks::Tags).size(), 1);

        // A dropped table leaves the kind out: a replace removes its records.
        parsed = SqliteFile::read(edited(file, "DROP TABLE habits;"));
        QVERIFY(!parsed.data.contains("habits"));
        QCOMPARE(planImport(f.all.snapshotAll(), parsed, ImportMode::Replace).counts.value("habits").removed, 1);
        // A view is no table; unknown columns are ignored.
        parsed = SqliteFile::read(edited(file, "DROP TABLE bills; CREATE VIEW bills AS SELECT * FROM payments;"
                                               "ALTER TABLE tasks ADD COLUMN mood TEXT;"));
        QVERIFY(!parsed.data.contains("bills"));
        QCOMPARE(parsed.data.value("tasks").size(), 2);
        Q_UNUSED(billId)
        // Saved by a tool in WAL mode.
        parsed = SqliteFile::read(edited(file, "PRAGMA journal_mode = WAL; UPDATE tasks SET title = 'Edited' WHERE title = 'Call the plumber';"));
        QCOMPARE(parsed.data.value("tasks").size(), 2);
        QVERIFY(parsed.data.value("tasks").first().text(tasks::Title) == QStringLiteral("Edited")
                || parsed.data.value("tasks").last().text(tasks::Title) == QStringLiteral("Edited"));
    }

    void nullStaysNullWhereAFieldMayBeNull()
    {
        // A business expense with mixed rates has no single BTW rate: null,
        // not the default 21, after a trip through the SQL file.
        Fixture f;
        collections::CollectionStore *expenses = nullptr;
        for (const auto &store : f.generic) {
            if (store->kind().store == QLatin1String("bizExpenses"))
                expenses = store.get();
        }
        QVERIFY(expenses);
        expenses->create(QVariantMap { { "date", "2026-01-05" }, { "supplier", "Shop" }, { "amountCents", 12100 },
                                       { "btwCents", 1500 }, { "btwRate", QVariant::fromValue(nullptr) } });
        expenses->create(QVariantMap { { "date", "2026-01-06" }, { "amountCents", 1000 }, { "btwCents", 0 } });
        const QByteArray file = SqliteFile::write(f.all.snapshotAll(), Exported);
        const ParsedImport parsed = SqliteFile::read(file);
        QCOMPARE(Fixture::json(parsed.data), f.current());
        QVERIFY(parsed.data.value("bizExpenses").first().value(u"btwRate").isNull());
        QCOMPARE(parsed.data.value("bizExpenses").last().value(u"btwRate").toInt(), 21);
    }

    void foreignDatabasesAreRefused()
    {
        Fixture f;
        f.populate();
        const QByteArray file = SqliteFile::write(f.all.snapshotAll(), Exported);
        QCOMPARE(readMessage(edited(file, "DROP TABLE quillor_info;")),
                 QStringLiteral("This database wasn't exported from Quillor."));
        QCOMPARE(readMessage(edited(file, "UPDATE quillor_info SET value = '2' WHERE key = 'version';")),
                 QStringLiteral("This backup was made by a newer version of Quillor. Update the app first."));
        QByteArray garbage = QByteArray("SQLite format 3") + QByteArray(4096, '\x7f');
        QCOMPARE(readMessage(garbage), QStringLiteral("This file isn't a SQLite database."));
        // A file cut in half is no database either, or a damaged one.
        const QString half = readMessage(file.left(file.size() / 2));
        QVERIFY2(half == QStringLiteral("This file isn't a SQLite database.") || half == QStringLiteral("Could not read that file."),
                 qPrintable(half));
    }
};

QTEST_GUILESS_MAIN(SqliteTest)
#include "tst_Sqlite.moc"
