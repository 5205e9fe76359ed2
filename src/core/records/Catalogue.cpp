/*
 * Holds the fixed table of record kinds and hands it out as lists of KindInfo built on first use:
 * kinds() in table order, importOrder() sorted by each row's import position, and find() as a
 * linear lookup by store name. Each kind's storePosition is its row index, and that same index
 * picks its slot in a process-wide schema array guarded by a read-write lock. registerSchema()
 * writes a slot and schema() copies one out, so schemas may be registered and read from different
 * threads. A name not in the table changes no slot and reads back as a null Schema.
 */
#include "Catalogue.h"

#include <QReadWriteLock>

#include <algorithm>
#include <array>

namespace quillor::records {

namespace {

// One kind as raw UTF-16 literals; kinds() turns each into QStrings once, so the table itself
// stays constexpr with no run-time construction.
struct Row
{
    const char16_t *storeName;
    const char16_t *label;
    const char16_t *singular;
    const char16_t *tableName;
    // The importPosition values in the table run from 0 to 48 with none repeated, so the sort in
    // importOrder() has exactly one result; a repeated value would leave those rows' order to
    // std::sort, which is not stable.
    int importPosition;
};

// In the fixed order of the record stores; the last column is the place in
// the import order.
constexpr std::array<Row, Catalogue::KindCount> Rows{{
    {u"lists", u"task lists", u"task list", u"task_lists", 0},
    {u"tasks", u"tasks", u"task", u"tasks", 1},
    {u"bills", u"bills", u"bill", u"bills", 3},
    {u"payments", u"payments", u"payment", u"payments", 4},
    {u"categories", u"categories", u"category", u"categories", 2},
    {u"habits", u"habits", u"habit", u"habits", 5},
    {u"journal", u"journal entries", u"journal entry", u"journal_entries", 13},
    {u"goals", u"goals", u"goal", u"goals", 8},
    {u"notes", u"notes", u"note", u"notes", 15},
    {u"noteFolders", u"note folders", u"note folder", u"note_folders", 14},
    {u"deadlines", u"deadlines", u"deadline", u"deadlines", 16},
    {u"media", u"reading & media items", u"reading & media item", u"media", 17},
    {u"readingGoals", u"reading goals", u"reading goal", u"reading_goals", 18},
    {u"checklistTemplates", u"checklist templates", u"checklist template", u"checklist_templates", 19},
    {u"checklistRuns", u"checklist runs", u"checklist run", u"checklist_runs", 20},
    {u"vehicles", u"vehicles", u"vehicle", u"vehicles", 21},
    {u"vehicleLogs", u"fuel and charging entries", u"fuel or charging entry", u"vehicle_energy_log", 22},
    {u"vehicleReminders", u"vehicle reminders", u"vehicle reminder", u"vehicle_reminders", 23},
    {u"bizProfile", u"business profiles", u"business profile", u"business_profile", 43},
    {u"bizClients", u"clients", u"client", u"business_clients", 44},
    {u"bizTimeEntries", u"time entries", u"time entry", u"business_time_entries", 45},
    {u"bizInvoices", u"invoices", u"invoice", u"business_invoices", 46},
    {u"bizExpenses", u"business expenses", u"business expense", u"business_expenses", 47},
    {u"bizFiles", u"attachments", u"attachment", u"business_files", 48},
    {u"recipes", u"recipes", u"recipe", u"recipes", 24},
    {u"mealPlan", u"planned meals", u"planned meal", u"meal_plan", 25},
    {u"groceryItems", u"shopping list items", u"shopping list item", u"shopping_list", 26},
    {u"careerApplications", u"job applications", u"job application", u"job_applications", 38},
    {u"peActivities", u"education activities", u"education activity", u"pe_activities", 39},
    {u"courses", u"courses", u"course", u"courses", 40},
    {u"careerFiles", u"career files", u"career file", u"career_files", 41},
    {u"careerSettings", u"career settings", u"career settings", u"career_settings", 42},
    {u"attachments", u"attached files", u"attached file", u"attachments", 27},
    {u"vaultItems", u"vault items", u"vault item", u"vault_items", 28},
    {u"homeMaintenance", u"maintenance jobs", u"maintenance job", u"home_maintenance", 30},
    {u"homeAppliances", u"appliances", u"appliance", u"home_appliances", 29},
    {u"meters", u"meters", u"meter", u"meters", 31},
    {u"meterReadings", u"meter readings", u"meter reading", u"meter_readings", 32},
    {u"homeContracts", u"contracts", u"contract", u"home_contracts", 33},
    {u"trips", u"trips", u"trip", u"trips", 34},
    {u"tripBookings", u"bookings", u"booking", u"trip_bookings", 35},
    {u"packingTemplates", u"packing templates", u"packing template", u"packing_templates", 36},
    {u"wishItems", u"wishes", u"wish", u"wishlist", 37},
    {u"lifeAreas", u"life areas", u"life area", u"life_areas", 6},
    {u"dreams", u"dreams", u"dream", u"dreams", 7},
    {u"wheelRatings", u"Wheel of Life months", u"Wheel of Life month", u"wheel_of_life", 10},
    {u"goalCheckins", u"goal check-ins", u"goal check-in", u"goal_checkins", 9},
    {u"futureLetters", u"letters to your future self", u"letter to your future self", u"future_letters", 11},
    {u"yearThemes", u"yearly themes", u"yearly theme", u"year_themes", 12},
}};

// One schema slot per table row, in the same order, so Rows[i] and schemas[i] describe the same
// kind; the single lock covers every slot at once.
struct Slots
{
    QReadWriteLock lock;
    std::array<Schema, Catalogue::KindCount> schemas;
};

Slots &schemaSlots()
{
    // Built on first call under the language's thread-safe initialisation of function-local
    // statics, so the first registerSchema() or schema() from any thread gets the same lock and
    // array.
    static Slots slots;
    return slots;
}

} // namespace

const QList<KindInfo> &Catalogue::kinds()
{
    // Built once on first call; the storePosition given to each KindInfo is the row index i, which
    // is exactly what registerSchema() and schema() use to index the slots.
    static const QList<KindInfo> kinds = [] {
        QList<KindInfo> list;
        for (int i = 0; i < KindCount; ++i) {
            const Row &row = Rows[i];
            list.append({QString::fromUtf16(row.storeName), QString::fromUtf16(row.label),
                         QString::fromUtf16(row.singular), QString::fromUtf16(row.tableName), i,
                         row.importPosition});
        }
        return list;
    }();
    return kinds;
}

const QList<KindInfo> &Catalogue::importOrder()
{
    static const QList<KindInfo> ordered = [] {
        // Starts from a copy of kinds(), so storePosition still names each kind's row. Example:
        // tasks (1), then categories (2), then bills (3), although bills comes before categories
        // in the table.
        QList<KindInfo> list = kinds();
        std::sort(list.begin(), list.end(), [](const KindInfo &a, const KindInfo &b) {
            return a.importPosition < b.importPosition;
        });
        return list;
    }();
    return ordered;
}

QStringList Catalogue::storeNames()
{
    // A fresh list on every call, in table order: "lists" first, "yearThemes" last.
    QStringList names;
    for (const KindInfo &kind : kinds())
        names.append(kind.storeName);
    return names;
}

const KindInfo *Catalogue::find(QStringView storeName)
{
    // Linear search over the 49 entries; the returned pointer points into the static list from
    // kinds(), which lives until program end, so callers may keep it.
    for (const KindInfo &kind : kinds()) {
        if (kind.storeName == storeName)
            return &kind;
    }
    return nullptr;
}

bool Catalogue::registerSchema(QStringView storeName, const Schema &schema)
{
    const KindInfo *kind = find(storeName);
    if (!kind)
        return false;
    Slots &slots = schemaSlots();
    QWriteLocker locker(&slots.lock);
    // Replaces whatever the slot held; every other slot is left untouched.
    slots.schemas[kind->storePosition] = schema;
    return true;
}

Schema Catalogue::schema(QStringView storeName)
{
    const KindInfo *kind = find(storeName);
    if (!kind)
        return {};
    Slots &slots = schemaSlots();
    QReadLocker locker(&slots.lock);
    // The schema is copied out while the read lock is held, so a concurrent registerSchema()
    // cannot change the slot during the copy.
    return slots.schemas[kind->storePosition];
}

} // namespace quillor::records
