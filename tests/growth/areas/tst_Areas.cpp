// Life areas: the default areas seeded once per database (and again on a
// fresh one), never duplicated when another device's or a backup's areas are
// already there; saving areas, wheel scores and year themes.

#include "AreaStore.h"
#include "VisionPage.h"

#include "Formats.h"
#include "Settings.h"
#include "Toasts.h"

#include "Crypto.h"
#include "Error.h"
#include "GrowthSchemas.h"
#include "LocalDatabase.h"

#include <QCborValue>
#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::areas;
using records::Record;
namespace F = growth::LifeAreaField;

namespace {

// Members are built in the order they are declared. The temporary directory exists before the
// database file is placed in it, and the database is destroyed before the directory is removed.
// The clock is fixed to 15 December 2026, 09:00 UTC.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    // db is held by a pointer so a test can replace it with a new database file while keeping the
    // same clock, key and directory.
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);

    // Each call creates a new store over the same database and loads it with the key, as an unlock
    // would. This lets tests check what really persisted and whether seeding runs again.
    std::unique_ptr<AreaStore> loaded()
    {
        auto store = std::make_unique<AreaStore>(*db, clock);
        store->load(key);
        return store;
    }
};

// Keeps the records' order, so comparisons with the expected lists also check the order.
QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id());
    return ids;
}

// The eight default area ids in the order the seeding is expected to give them.
const QStringList defaultIds { "area-health",          "area-career",        "area-finance", "area-relationships",
                               "area-personal-growth", "area-fun-adventure", "area-home",    "area-contribution" };

} // namespace

class TestAreas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void seedsTheEightAreasOncePerDatabase()
    {
        Fixture f;
        auto store = f.loaded();
        // Health comes first, with its colour and icon, and Fun & adventure is sixth. The last
        // area's order field is 8.
        QCOMPARE(idsOf(store->areas()), defaultIds);
        const Record health = store->areas().constFirst();
        QCOMPARE(health.text(F::Name), QStringLiteral("Health"));
        QCOMPARE(health.text(F::Color), QStringLiteral("#30D158"));
        QCOMPARE(health.text(F::Icon), QStringLiteral("💪"));
        QCOMPARE(store->areas().at(5).text(F::Name), QStringLiteral("Fun & adventure"));
        QCOMPARE(store->areas().at(7).number(F::Order), 8.0);
        // Seeded silently: nothing for sync to send, the flag is set.
        QCOMPARE(f.db->pendingChangeCount(), 0);
        QVERIFY(f.db->readMeta("lifeAreasSeeded").value_or(QCborValue()).isTrue());

        // Later loads (unlocks) neither duplicate nor bring back a changed area.
        store->saveArea("area-home", { { "name", "  House  " } });
        store = f.loaded();
        QCOMPARE(store->areas().size(), 8);
        QCOMPARE(store->areas().at(6).text(F::Name), QStringLiteral("House"));
    }

    void seedsAgainOnAnErasedDatabase()
    {
        Fixture f;
        // A user area is saved to the first file. The database is then reset and reopened at a
        // different path. That new file has neither the seeded flag nor the Music area, so the
        // defaults are seeded again.
        f.loaded()->saveArea({}, { { "name", "Music" } });
        // Erasing the device starts a new database file.
        f.db.reset();
        f.db = std::make_unique<storage::LocalDatabase>(f.dir.filePath(QStringLiteral("data2")), f.clock);
        auto store = f.loaded();
        QCOMPARE(idsOf(store->areas()), defaultIds);
    }

    void areasFromAnotherDeviceOrABackupAreNotDuplicated()
    {
        // The first load on a joined device (or after a restore) finds the
        // areas already stored, without the flag: it only sets the flag.
        Fixture f;
        const QString now = f.clock.nowIso();
        // The area-health record is stored as another device would store it, with a different
        // name. Next to it is an area with a non-default id.
        const Record theirs = growth::GrowthSchemas::lifeArea().fromVariantStrict(
            { { "id", "area-health" }, { "name", "Body" }, { "order", 1 }, { "createdAt", now }, { "updatedAt", now } });
        const Record own = growth::GrowthSchemas::lifeArea().fromVariantStrict(
            { { "id", "b1c7e4a0-0000-4000-8000-000000000001" }, { "name", "Books" }, { "order", 2 },
              { "createdAt", now }, { "updatedAt", now } });
        {
            // The block's store is used only to clear the seeded defaults and import exactly these
            // two records. It is destroyed before the reload below.
            AreaStore store(*f.db, f.clock);
            store.load(f.key);
            store.clearAll();
            store.importData(AreaStore::Areas, { theirs, own });
        }
        f.db->deleteMeta({ QStringLiteral("lifeAreasSeeded") }); // the flag is this device's own
        auto store = f.loaded();
        // Only the two imported areas remain, in order, and the imported name Body is kept.
        // Seeding only sets the flag because areas already exist.
        QCOMPARE(idsOf(store->areas()), QStringList({ "area-health", "b1c7e4a0-0000-4000-8000-000000000001" }));
        QCOMPARE(store->areas().constFirst().text(F::Name), QStringLiteral("Body"));
        QVERIFY(f.db->readMeta("lifeAreasSeeded").value_or(QCborValue()).isTrue());
    }

    void saveArea()
    {
        Fixture f;
        auto store = f.loaded();
        // The name is trimmed. The empty icon is replaced with the default star and the colour is
        // the default. The order is 9, after the eight defaults, so the new area is listed last.
        const Record added = store->saveArea({}, { { "name", " Music " }, { "icon", "" }, { "vision", "A band" } });
        QCOMPARE(added.text(F::Name), QStringLiteral("Music"));
        QCOMPARE(added.text(F::Icon), QStringLiteral("⭐"));
        QCOMPARE(added.text(F::Color), QStringLiteral("#0A84FF"));
        QCOMPARE(added.number(F::Order), 9.0);
        QCOMPARE(store->areas().constLast().id(), added.id());

        // The clock is moved on so the update happens at a later time, while createdAt must stay
        // the time of the first save.
        f.clock.advanceMs(1000);
        // The order 0 passed in is ignored, and the area keeps its order of 9.
        const Record hidden = store->saveArea(added.id(), { { "archived", true }, { "order", 0 } });
        QVERIFY(hidden.boolean(F::Archived));
        QCOMPARE(hidden.number(F::Order), 9.0); // no screen reorders areas
        QCOMPARE(hidden.text(F::CreatedAt), added.text(F::CreatedAt));

        // A blank name, a 61-character name and a 3001-character vision are each rejected with a
        // Validation error. QFAIL catches a save that goes through anyway.
        for (const QVariantMap &bad : { QVariantMap { { "name", "   " } }, QVariantMap { { "name", QString(61, 'a') } },
                                        QVariantMap { { "vision", QString(3001, 'v') } } }) {
            try {
                store->saveArea(added.id(), bad);
                QFAIL("saved an invalid area");
            } catch (const Error &error) {
                QCOMPARE(error.kind(), Error::Kind::Validation);
            }
        }
        try {
            // An unknown id throws instead of creating a new area.
            store->saveArea("gone", { { "name", "X" } });
            QFAIL("saved a missing area");
        } catch (const Error &error) {
            QCOMPARE(error.message(), QStringLiteral("That area no longer exists."));
        }
    }

    void wheelScoresKeepTheMonthRecord()
    {
        Fixture f;
        auto store = f.loaded();
        // Ratings are kept as one record per month. Saving scores for two areas in December still
        // leaves one record. Saving Health again keeps the first save's createdAt and replaces its
        // note with an empty one.
        const Record first = store->saveWheelScore("2026-12", "area-health", 7, "  Running again ");
        f.clock.advanceMs(1000);
        store->saveWheelScore("2026-12", "area-career", 4, {});
        const Record month = store->saveWheelScore("2026-12", "area-health", 8, {});
        QCOMPARE(store->wheelRatings().size(), 1);
        QCOMPARE(month.text(growth::WheelRatingField::CreatedAt), first.text(growth::WheelRatingField::CreatedAt));
        QCOMPARE(store->score("2026-12", "area-health"), QVariantMap({ { "score", 8 }, { "note", "" } }));
        QCOMPARE(store->score("2026-12", "area-career").value("score").toInt(), 4);
        // A month with no rating gives an empty map, not a zero score.
        QVERIFY(store->score("2026-11", "area-health").isEmpty());
        // A new store reading from the database still sees the second Health score of 8.
        QCOMPARE(f.loaded()->score("2026-12", "area-health").value("score").toInt(), 8);
        // Scores of 0 and 11 are rejected, and so is month 13. The check after the loop shows that
        // a failed save leaves the stored 8 unchanged.
        for (int bad : { 0, 11 }) {
            try {
                store->saveWheelScore("2026-12", "area-health", bad, {});
                QFAIL("stored an out-of-range score");
            } catch (const Error &) {
            }
        }
        try {
            store->saveWheelScore("2026-13", "area-health", 5, {});
            QFAIL("stored month 13");
        } catch (const Error &) {
        }
        QCOMPARE(store->score("2026-12", "area-health").value("score").toInt(), 8);
    }

    void yearThemes()
    {
        Fixture f;
        auto store = f.loaded();
        // The theme is stored trimmed. Saving the same year again replaces it, so there is still
        // one record.
        QVERIFY(store->saveYearTheme("2026", "  Year of courage "));
        QCOMPARE(store->yearTheme("2026"), QStringLiteral("Year of courage"));
        QVERIFY(store->saveYearTheme("2026", "Health first"));
        QCOMPARE(store->yearThemes().size(), 1);
        // Blank text deletes the year's theme record, and the call returns false. With nothing
        // stored for 2027, an empty theme also returns false.
        QVERIFY(!store->saveYearTheme("2026", "   "));
        QVERIFY(store->yearThemes().isEmpty());
        QVERIFY(!store->saveYearTheme("2027", "")); // nothing to remove
        try {
            // An 81-character theme throws. The reload after it shows that the removal persisted
            // and that the failed save stored nothing.
            store->saveYearTheme("2026", QString(81, 't'));
            QFAIL("stored a theme over 80 characters");
        } catch (const Error &) {
        }
        QVERIFY(f.loaded()->yearThemes().isEmpty());
    }

    void visionPageWheel()
    {
        Fixture f;
        auto store = f.loaded();
        // The page's month comes from the fixed clock, so it opens on December 2026. It cannot
        // move forward because that is the current month.
        settings::Formats formats { f.clock, settings::Settings {} };
        Toasts toasts;
        VisionPage page(*store, formats, toasts);
        QCOMPARE(page.month(), QStringLiteral("2026-12"));
        QCOMPARE(page.monthTitle(), QStringLiteral("December 2026"));
        QVERIFY(!page.canShowNextMonth());
        QVERIFY(page.wheelShown());
        // Nothing scored: grid only, no polygons, every row at rest.
        QVariantMap chart = page.wheelChart();
        QCOMPARE(chart.value("rings").toList().size(), 5);
        QCOMPARE(chart.value("spokes").toList().size(), 8);
        QVERIFY(chart.value("current").toList().isEmpty());
        QVERIFY(chart.value("previous").toList().isEmpty());
        QCOMPARE(page.wheelRows().constFirst().toMap().value("scoreText").toString(), QStringLiteral("–"));

        // saveScore returns false for a score of 0. It also returns false when neither the score
        // nor the trimmed note changes. A new note with the same score is saved.
        QVERIFY(!page.saveScore("area-health", 0, {})); // never below 1
        QVERIFY(page.saveScore("area-health", 6, {}));
        QVERIFY(!page.saveScore("area-health", 6, "  ")); // same score, same trimmed note
        QVERIFY(page.saveScore("area-health", 6, "Better sleep"));
        store->saveWheelScore("2026-11", "area-health", 8, {});
        store->saveWheelScore("2026-11", "area-career", 3, {});
        // November's 8 for Health against December's 6 gives a delta of -2, and the row is marked
        // as not up.
        const QVariantMap health = page.wheelRows().constFirst().toMap();
        QCOMPARE(health.value("scoreText").toString(), QStringLiteral("6/10"));
        QCOMPARE(health.value("deltaText").toString(), QStringLiteral("-2"));
        QCOMPARE(health.value("deltaUp").toBool(), false);
        // Career has no score this month: no change shown.
        QCOMPARE(page.wheelRows().at(1).toMap().value("deltaText").toString(), QString());
        chart = page.wheelChart();
        // Once any area is scored, each polygon has a point for all eight areas. Only the scored
        // Health area gets a dot. Its y value is 150 - 106 × 0.6, since 6/10 gives 0.6.
        QCOMPARE(chart.value("current").toList().size(), 8);
        QCOMPARE(chart.value("previous").toList().size(), 8);
        const QVariantList dots = chart.value("dots").toList();
        QCOMPARE(dots.size(), 1);
        QCOMPARE(dots.constFirst().toMap().value("tip").toString(), QStringLiteral("Health: 6/10"));
        QCOMPARE(dots.constFirst().toMap().value("y").toDouble(), 150 - 106 * 0.6);

        // Fewer than three visible areas: no wheel.
        for (int i = 2; i < 8; ++i)
            store->saveArea(store->areas().at(i).id(), { { "archived", true } });
        QVERIFY(!page.wheelShown());
        QVERIFY(page.wheelChart().isEmpty());
        QCOMPARE(page.areas().size(), 8);

        // Going back to November makes a forward move possible. Two forward moves stop at December
        // and do not go past the current month.
        page.showPreviousMonth();
        QCOMPARE(page.month(), QStringLiteral("2026-11"));
        QVERIFY(page.canShowNextMonth());
        page.showNextMonth();
        page.showNextMonth(); // not past the current month
        QCOMPARE(page.month(), QStringLiteral("2026-12"));
    }
};

QTEST_GUILESS_MAIN(TestAreas)
#include "tst_Areas.moc"
