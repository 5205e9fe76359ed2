// The travel store: a new trip's default checklist, the date checks and
// stale ids, templates cleaned on save, and deleting a trip or a booking
// together with the bookings' files as one transaction over both stores,
// undone whole.

#include "TravelStore.h"

#include "HouseholdSchemas.h"
#include "TravelRules.h"
#include "VaultStore.h"

#include "Crypto.h"
#include "Database.h"
#include "Error.h"
#include "FailureOf.h"
#include "LocalDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillor;
using namespace quillor::travel;
using namespace quillor::household;
using quillor::testing::failureOf;
using records::Record;

namespace {

// Tests the travel store together with the vault store that holds booking files. Both stores share
// one local database in a temporary directory. Triggers are added through a raw connection to make
// deletes or inserts on a chosen table abort, which shows that deleting a trip or booking, and
// undoing it, succeeds or fails as a whole across both stores. reloaded() builds fresh stores from
// the same file, so the tests can check what is on disk and not just in memory. The other tests
// cover a new trip's default checklist, date checks, stale ids and the cleaning of templates on
// save.
struct Fixture {
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("correct horse"), 1000).key;
    std::unique_ptr<storage::LocalDatabase> db
        = std::make_unique<storage::LocalDatabase>(dir.filePath(QStringLiteral("data")), clock);
    vault::VaultStore files { *db, clock };
    TravelStore store { *db, clock, files, vault::VaultStore::Attachments };

    Fixture()
    {
        // The files store is loaded before the travel store, the same order reloaded() uses.
        files.load(key);
        store.load(key);
    }
    struct Disk {
        std::unique_ptr<vault::VaultStore> files;
        std::unique_ptr<TravelStore> travel;
    };
    Disk reloaded()
    {
        Disk disk;
        disk.files = std::make_unique<vault::VaultStore>(*db, clock);
        disk.files->load(key);
        disk.travel = std::make_unique<TravelStore>(*db, clock, *disk.files, vault::VaultStore::Attachments);
        disk.travel->load(key);
        return disk;
    }
    // The trigger always has the name "fail_delete", so only one table can fail at a time until
    // letDeletesThrough() drops it. The table name is quoted because it is spliced into the SQL
    // text.
    void failDeletesOf(const QByteArray &table)
    {
        storage::Database(db->filePath(), storage::Database::Mode::ReadWriteCreate)
            .exec("CREATE TRIGGER fail_delete BEFORE DELETE ON \"" + table
                + "\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    }
    void letDeletesThrough()
    {
        storage::Database(db->filePath(), storage::Database::Mode::ReadWriteCreate).exec("DROP TRIGGER fail_delete");
    }
    Record bookingWithTicket(const QString &tripId, const QString &title)
    {
        // The ticket is stored through the vault store first, and the booking then refers to it by
        // id.
        const Record ticket = files.attachBytes(title + QStringLiteral(".pdf"), "application/pdf", "%PDF-1.4");
        return store.saveBooking({}, { { "tripId", tripId }, { "kind", "flight" }, { "title", title },
                                         { "date", "2026-06-10" }, { "attachmentIds", QStringList { ticket.id() } } });
    }
};

} // namespace

class TravelStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tripsAndBookings();
    void templates();
    void deleteTripWithTicketsIsOneTransaction();
    void deleteBookingWithItsFiles();
};

void TravelStoreTest::tripsAndBookings()
{
    Fixture f;
    // The name and destination are saved trimmed.
    const Record trip = f.store.createTrip(
        { { "name", " Lisbon " }, { "destination", " Portugal " }, { "startDate", "2026-06-10" }, { "endDate", "2026-06-14" } });
    QCOMPARE(trip.text(TripField::Name), QStringLiteral("Lisbon"));
    // A new trip gets a five-item checklist, with the passport check first. The packing list
    // starts empty.
    QCOMPARE(trip.list(TripField::Checklist).size(), 5);
    QCOMPARE(trip.list(TripField::Checklist).first().toRecord().text(TripItemField::Text),
        QStringLiteral("Check passport or ID is valid"));
    QVERIFY(trip.list(TripField::Packing).isEmpty());
    QCOMPARE(failureOf([&] {
        f.store.createTrip({ { "name", "Back to front" }, { "startDate", "2026-06-10" }, { "endDate", "2026-06-09" } });
    }).message(),
        QStringLiteral("The trip ends before it starts."));
    // Updates are checked against the stored start date: an end on 2026-06-01 is before the start
    // on 2026-06-10.
    QCOMPARE(failureOf([&] { f.store.updateTrip(trip.id(), { { "endDate", "2026-06-01" } }); }).message(),
        QStringLiteral("The trip ends before it starts."));
    QCOMPARE(failureOf([&] { f.store.updateTrip("gone", { { "name", "x" } }); }).message(),
        QStringLiteral("That trip no longer exists."));
    QCOMPARE(failureOf([&] {
        // A booking is refused when its trip id matches no trip.
        f.store.saveBooking({}, { { "tripId", "gone" }, { "kind", "flight" }, { "title", "KL1691" }, { "date", "2026-06-10" } });
    }).message(),
        QStringLiteral("That trip no longer exists."));
    QCOMPARE(failureOf([&] {
        // A booking's own end date is checked against its date, with a message of its own.
        f.store.saveBooking({}, { { "tripId", trip.id() }, { "kind", "hotel" }, { "title", "Casa" }, { "date", "2026-06-10" },
                                  { "endDate", "2026-06-09" } });
    }).message(),
        QStringLiteral("It ends before it starts."));
    QCOMPARE(failureOf([&] { f.store.updateBooking("gone", { { "title", "x" } }); }).message(),
        QStringLiteral("That booking no longer exists."));
    // The title and confirmation are trimmed.
    const Record hotel = f.store.saveBooking({}, { { "tripId", trip.id() }, { "kind", "hotel" }, { "title", " Casa " },
        { "date", "2026-06-10" }, { "time", "15:00" }, { "confirmation", " AB12 " } });
    QCOMPARE(hotel.text(BookingField::Title), QStringLiteral("Casa"));
    QCOMPARE(hotel.text(BookingField::Confirmation), QStringLiteral("AB12"));
}

void TravelStoreTest::templates()
{
    Fixture f;
    // The item made only of spaces is dropped, and the others are trimmed.
    const Record t = f.store.saveTemplate({}, " Beach ",
        { QVariantMap { { "text", " Sunscreen " }, { "section", " Essentials " } }, QVariantMap { { "text", "  " } },
            QVariantMap { { "text", "Towel" } } });
    QCOMPARE(t.text(PackingTemplateField::Name), QStringLiteral("Beach"));
    const QList<TravelRules::TemplateItem> items = TravelRules::templateItems(t);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.first().text, QStringLiteral("Sunscreen"));
    QCOMPARE(items.first().section, QStringLiteral("Essentials"));
    // Each saved item is given an id.
    QVERIFY(!t.list(PackingTemplateField::Items).first().toRecord().text(TemplateItemField::Id).isEmpty());
}

void TravelStoreTest::deleteTripWithTicketsIsOneTransaction()
{
    Fixture f;
    const QString trip = f.store.createTrip({ { "name", "Lisbon" }, { "startDate", "2026-06-10" }, { "endDate", "2026-06-14" } }).id();
    const QString other = f.store.createTrip({ { "name", "Rome" }, { "startDate", "2026-09-10" }, { "endDate", "2026-09-14" } }).id();
    f.bookingWithTicket(trip, "Out");
    f.bookingWithTicket(trip, "Back");
    f.bookingWithTicket(other, "Rome flight");
    // Each of the three bookings has one ticket. The third booking belongs to the other trip and
    // must survive the delete.
    QCOMPARE(f.files.attachments().size(), 3);

    // The trip's row fails last: its bookings and their tickets stay too,
    // in memory and on disk.
    f.failDeletesOf("trips");
    // The trip's delete aborts, and with it the earlier deletes of its bookings and tickets are
    // rolled back.
    QCOMPARE(failureOf([&] { f.store.deleteTrip(trip); }).kind(), Error::Kind::Storage);
    QCOMPARE(f.store.bookingsOf(trip).size(), 2);
    QCOMPARE(f.files.attachments().size(), 3);
    {
        const Fixture::Disk disk = f.reloaded();
        QCOMPARE(disk.travel->bookingsOf(trip).size(), 2);
        QCOMPARE(disk.files->attachments().size(), 3);
        QVERIFY(!disk.travel->findTrip(trip).isNull());
    }
    f.letDeletesThrough();

    const TravelStore::Removed removed = f.store.deleteTrip(trip);
    QVERIFY(f.store.findTrip(trip).isNull());
    QCOMPARE(f.store.bookings().size(), 1);
    // Only the other trip's booking and ticket are left.
    QCOMPARE(f.files.attachments().size(), 1);

    // The undo fails as a whole, then succeeds as a whole.
    f.failDeletesOf("trips");
    // The restoring insert into trips is made to fail. With the delete trigger back as well, both
    // are dropped before the retry.
    storage::Database(f.db->filePath(), storage::Database::Mode::ReadWriteCreate)
        .exec("CREATE TRIGGER fail_insert BEFORE INSERT ON \"trips\" BEGIN SELECT RAISE(ABORT, 'disk says no'); END;");
    QCOMPARE(failureOf([&] { f.store.undo(removed); }).kind(), Error::Kind::Storage);
    // The failed undo put nothing back, neither bookings nor files.
    QCOMPARE(f.files.attachments().size(), 1);
    QCOMPARE(f.store.bookings().size(), 1);
    storage::Database(f.db->filePath(), storage::Database::Mode::ReadWriteCreate).exec("DROP TRIGGER fail_insert");
    f.letDeletesThrough();
    f.store.undo(removed);
    // After the successful undo, a reload shows both bookings, all three tickets and the trip with
    // its name.
    const Fixture::Disk disk = f.reloaded();
    QCOMPARE(disk.travel->bookingsOf(trip).size(), 2);
    QCOMPARE(disk.files->attachments().size(), 3);
    QCOMPARE(disk.travel->findTrip(trip).text(TripField::Name), QStringLiteral("Lisbon"));
}

void TravelStoreTest::deleteBookingWithItsFiles()
{
    Fixture f;
    const QString trip = f.store.createTrip({ { "name", "Lisbon" }, { "startDate", "2026-06-10" }, { "endDate", "2026-06-14" } }).id();
    const Record out = f.bookingWithTicket(trip, "Out");
    // The booking's own row fails to delete, so its ticket must stay on disk too.
    f.failDeletesOf("tripBookings");
    QCOMPARE(failureOf([&] { f.store.deleteBooking(out.id()); }).kind(), Error::Kind::Storage);
    QCOMPARE(f.reloaded().files->attachments().size(), 1);
    f.letDeletesThrough();
    const TravelStore::Removed removed = f.store.deleteBooking(out.id());
    QVERIFY(f.files.attachments().isEmpty());
    QVERIFY(f.store.bookings().isEmpty());
    f.store.undo(removed);
    // The restored booking is equal to the record first saved, and its ticket is back with it.
    QCOMPARE(f.store.findBooking(out.id()), out);
    QCOMPARE(f.files.attachments().size(), 1);
    // A second delete of an id that no booking has fails with a message, not a storage error.
    QCOMPARE(failureOf([&] { f.store.deleteBooking("gone"); }).message(), QStringLiteral("That booking no longer exists."));
}

QTEST_GUILESS_MAIN(TravelStoreTest)
#include "tst_TravelStore.moc"
