#pragma once

// The stores of the database and the schema version that added each one.
//
// Every record kind has its own record store; `meta` (plain key/value rows)
// and `changes` (the change log) complete the schema. Schema versions only
// ever add stores, so opening an older database adds the missing, empty
// stores and touches nothing else. The catalogue of record kinds keeps its
// own list and checks that it matches this one.

#include <QLatin1StringView>
#include <QStringList>
#include <QStringView>

#include <array>

namespace quillor::storage {

inline constexpr int SchemaVersion = 16;

inline constexpr QLatin1StringView MetaStore { "meta" };
inline constexpr QLatin1StringView ChangesStore { "changes" };

struct StoreIntroduction {
    QLatin1StringView name;
    int version; // the schema version that added the store
};

// Every store, in the order the schema versions add them.
inline constexpr std::array<StoreIntroduction, 51> StoreHistory { {
    { QLatin1StringView("meta"), 1 },
    { QLatin1StringView("lists"), 1 },
    { QLatin1StringView("tasks"), 1 },
    { QLatin1StringView("bills"), 2 },
    { QLatin1StringView("payments"), 2 },
    { QLatin1StringView("categories"), 2 },
    { QLatin1StringView("habits"), 3 },
    { QLatin1StringView("journal"), 4 },
    { QLatin1StringView("goals"), 4 },
    { QLatin1StringView("notes"), 4 },
    { QLatin1StringView("noteFolders"), 4 },
    { QLatin1StringView("changes"), 5 },
    { QLatin1StringView("deadlines"), 6 },
    { QLatin1StringView("media"), 7 },
    { QLatin1StringView("readingGoals"), 7 },
    { QLatin1StringView("checklistTemplates"), 8 },
    { QLatin1StringView("checklistRuns"), 8 },
    { QLatin1StringView("vehicles"), 9 },
    { QLatin1StringView("vehicleLogs"), 9 },
    { QLatin1StringView("vehicleReminders"), 9 },
    { QLatin1StringView("bizProfile"), 10 },
    { QLatin1StringView("bizClients"), 10 },
    { QLatin1StringView("bizTimeEntries"), 10 },
    { QLatin1StringView("bizInvoices"), 10 },
    { QLatin1StringView("bizExpenses"), 10 },
    { QLatin1StringView("bizFiles"), 10 },
    { QLatin1StringView("recipes"), 11 },
    { QLatin1StringView("mealPlan"), 11 },
    { QLatin1StringView("groceryItems"), 11 },
    { QLatin1StringView("careerApplications"), 12 },
    { QLatin1StringView("peActivities"), 12 },
    { QLatin1StringView("courses"), 12 },
    { QLatin1StringView("careerFiles"), 12 },
    { QLatin1StringView("careerSettings"), 12 },
    { QLatin1StringView("attachments"), 13 },
    { QLatin1StringView("vaultItems"), 13 },
    { QLatin1StringView("homeMaintenance"), 13 },
    { QLatin1StringView("homeAppliances"), 13 },
    { QLatin1StringView("meters"), 13 },
    { QLatin1StringView("meterReadings"), 13 },
    { QLatin1StringView("homeContracts"), 13 },
    { QLatin1StringView("trips"), 14 },
    { QLatin1StringView("tripBookings"), 14 },
    { QLatin1StringView("packingTemplates"), 14 },
    { QLatin1StringView("wishItems"), 15 },
    { QLatin1StringView("lifeAreas"), 16 },
    { QLatin1StringView("dreams"), 16 },
    { QLatin1StringView("wheelRatings"), 16 },
    { QLatin1StringView("goalCheckins"), 16 },
    { QLatin1StringView("futureLetters"), 16 },
    { QLatin1StringView("yearThemes"), 16 },
} };

// The 49 record stores in their fixed order: the order every walk over all
// record stores uses (marking everything changed, re-encrypting, the full
// readable copy of sync, rolling back a failed set-up). Without `meta` and
// `changes`.
const QStringList &recordStoreNames();

bool isRecordStore(const QString &name);

// The record address: store name, a colon and the record id. It keys the
// change entry and is the associated data of the record's encryption.
QString recordAddress(QStringView store, QStringView id);

} // namespace quillor::storage
