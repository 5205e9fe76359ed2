// The settings page's rules and data actions: the name and custom colour
// checks, "Clear all data" emptying only the personal kinds it names (and
// their dependants) with an exact undo, and resetting the settings with undo.

#include "PortabilityTestSupport.h"

#include "SettingsPage.h"
#include "Toasts.h"

#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

namespace {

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
        const QString error = SettingsPage::nameError(name);
        QCOMPARE(error.isEmpty(), accepted);
        if (!accepted)
            QCOMPARE(error, QStringLiteral("Keep it to 40 characters or fewer."));
    }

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
        QCOMPARE(SettingsPage::colourError(text).isEmpty(), !saved.isEmpty());
        if (saved.isEmpty())
            QCOMPARE(SettingsPage::colourError(text), QStringLiteral("Use 6 hex digits, like #0A84FF."));
    }

    void savingTheNameToastsAndRefusesTooLong()
    {
        Fixture f;
        Toasts toasts;
        SettingsPage page(f.all, f.settings, toasts);
        QCOMPARE(page.saveName(QStringLiteral("  Sanne ")), QString());
        QCOMPARE(f.settings.settings().displayName, QStringLiteral("Sanne"));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Hello, Sanne! Name saved"));
        QCOMPARE(page.saveName(QString(41, QLatin1Char('x'))), QStringLiteral("Keep it to 40 characters or fewer."));
        QCOMPARE(f.settings.settings().displayName, QStringLiteral("Sanne"));
        QCOMPARE(page.saveName(QString()), QString());
        QCOMPARE(f.settings.settings().displayName, QString());
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Name removed"));
    }

    void clearAllDataEmptiesOnlyTheNamedKindsAndUndoIsExact()
    {
        Fixture f;
        f.populate();
        collections::CollectionStore *notes = genericStore(f, QStringLiteral("notes"));
        collections::CollectionStore *clients = genericStore(f, QStringLiteral("bizClients"));
        collections::CollectionStore *vault = genericStore(f, QStringLiteral("vaultItems"));
        QVERIFY(notes && clients && vault);
        notes->create({ { "title", "Groceries" } });
        const records::Record client = clients->create({ { "name", "Bakkerij De Molen" } });
        const records::Record passport = vault->create({ { "kind", "id" }, { "title", "Passport" } });
        f.settings.update(QVariantMap { { "theme", "dark" }, { "displayName", "Sanne" } });
        const settings::Settings settingsBefore = f.settings.settings();
        const auto before = f.current();

        Toasts toasts;
        SettingsPage page(f.all, f.settings, toasts);
        QVERIFY(page.canClear());
        QVERIFY(page.clearDescription().startsWith(QStringLiteral("All 2 tasks, 1 lists, 1 habits, 0 goals")));
        QVERIFY(page.countsText().endsWith(QStringLiteral("1 bills and 0 vehicles stored on this device.")));

        page.clearAllData();
        QCOMPARE(toasts.lastMessage(), QStringLiteral("All data cleared"));
        for (const QString &kind : SettingsPage::clearedKinds())
            QVERIFY2(f.all.records(kind).isEmpty(), qPrintable(kind));
        QVERIFY(!page.canClear());
        // The business and vault records stay, and so do the settings.
        QCOMPARE(f.all.records(QStringLiteral("bizClients")).size(), 1);
        QCOMPARE(f.all.records(QStringLiteral("bizClients")).first().toJson(), client.toJson());
        QCOMPARE(f.all.records(QStringLiteral("vaultItems")).first().toJson(), passport.toJson());
        QCOMPARE(f.settings.settings(), settingsBefore);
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

    void resetSettingsAndUndo()
    {
        Fixture f;
        f.populate();
        f.settings.update(QVariantMap { { "theme", "dark" }, { "accent", "#123ABC" }, { "timeZone", "Asia/Tokyo" },
                                        { "currency", "USD" }, { "autoLockMinutes", 60 }, { "mealsEnabled", false },
                                        { "displayName", "Sanne" } });
        const settings::Settings changed = f.settings.settings();
        const auto data = f.current();
        Toasts toasts;
        SettingsPage page(f.all, f.settings, toasts);

        page.resetSettings();
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Settings reset"));
        QCOMPARE(f.settings.settings(), settings::Settings());
        QCOMPARE(f.current(), data);

        QVERIFY(undo(toasts, QStringLiteral("Settings reset")));
        QCOMPARE(f.settings.settings(), changed);
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Settings restored"));
        QCOMPARE(f.current(), data);
    }
};

QTEST_GUILESS_MAIN(SettingsPageTest)
#include "tst_SettingsPage.moc"
