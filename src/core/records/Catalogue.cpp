#include "Catalogue.h"

#include <QReadWriteLock>

#include <algorithm>
#include <array>

namespace quillor::records {

namespace {

struct Row
{
    const char16_t *storeName;
    const char16_t *label;
    const char16_t *tableName;
    int importPosition;
};

// In the fixed order of the record stores; the last column is the place in
// the import order.
constexpr std::array<Row, Catalogue::KindCount> Rows{{
    {u"lists", u"task lists", u"task_lists", 0},
    {u"tasks", u"tasks", u"tasks", 1},
    {u"bills", u"bills", u"bills", 3},
    {u"payments", u"payments", u"payments", 4},
    {u"categories", u"categories", u"categories", 2},
    {u"habits", u"habits", u"habits", 5},
    {u"journal", u"journal entries", u"journal_entries", 13},
    {u"goals", u"goals", u"goals", 8},
    {u"notes", u"notes", u"notes", 15},
    {u"noteFolders", u"note folders", u"note_folders", 14},
    {u"deadlines", u"deadlines", u"deadlines", 16},
    {u"media", u"reading & media items", u"media", 17},
    {u"readingGoals", u"reading goals", u"reading_goals", 18},
    {u"checklistTemplates", u"checklist templates", u"checklist_templates", 19},
    {u"checklistRuns", u"checklist runs", u"checklist_runs", 20},
    {u"vehicles", u"vehicles", u"vehicles", 21},
    {u"vehicleLogs", u"fuel and charging entries", u"vehicle_energy_log", 22},
    {u"vehicleReminders", u"vehicle reminders", u"vehicle_reminders", 23},
    {u"bizProfile", u"business profiles", u"business_profile", 43},
    {u"bizClients", u"clients", u"business_clients", 44},
    {u"bizTimeEntries", u"time entries", u"business_time_entries", 45},
    {u"bizInvoices", u"invoices", u"business_invoices", 46},
    {u"bizExpenses", u"business expenses", u"business_expenses", 47},
    {u"bizFiles", u"attachments", u"business_files", 48},
    {u"recipes", u"recipes", u"recipes", 24},
    {u"mealPlan", u"planned meals", u"meal_plan", 25},
    {u"groceryItems", u"shopping list items", u"shopping_list", 26},
    {u"careerApplications", u"job applications", u"job_applications", 38},
    {u"peActivities", u"education activities", u"pe_activities", 39},
    {u"courses", u"courses", u"courses", 40},
    {u"careerFiles", u"career files", u"career_files", 41},
    {u"careerSettings", u"career settings", u"career_settings", 42},
    {u"attachments", u"attached files", u"attachments", 27},
    {u"vaultItems", u"vault items", u"vault_items", 28},
    {u"homeMaintenance", u"maintenance jobs", u"home_maintenance", 30},
    {u"homeAppliances", u"appliances", u"home_appliances", 29},
    {u"meters", u"meters", u"meters", 31},
    {u"meterReadings", u"meter readings", u"meter_readings", 32},
    {u"homeContracts", u"contracts", u"home_contracts", 33},
    {u"trips", u"trips", u"trips", 34},
    {u"tripBookings", u"bookings", u"trip_bookings", 35},
    {u"packingTemplates", u"packing templates", u"packing_templates", 36},
    {u"wishItems", u"wishes", u"wishlist", 37},
    {u"lifeAreas", u"life areas", u"life_areas", 6},
    {u"dreams", u"dreams", u"dreams", 7},
    {u"wheelRatings", u"Wheel of Life months", u"wheel_of_life", 10},
    {u"goalCheckins", u"goal check-ins", u"goal_checkins", 9},
    {u"futureLetters", u"letters to your future self", u"future_letters", 11},
    {u"yearThemes", u"yearly themes", u"year_themes", 12},
}};

struct Slots
{
    QReadWriteLock lock;
    std::array<Schema, Catalogue::KindCount> schemas;
};

Slots &schemaSlots()
{
    static Slots slots;
    return slots;
}

} // namespace

const QList<KindInfo> &Catalogue::kinds()
{
    static const QList<KindInfo> kinds = [] {
        QList<KindInfo> list;
        for (int i = 0; i < KindCount; ++i) {
            const Row &row = Rows[i];
            list.append({QString::fromUtf16(row.storeName), QString::fromUtf16(row.label),
                         QString::fromUtf16(row.tableName), i, row.importPosition});
        }
        return list;
    }();
    return kinds;
}

const QList<KindInfo> &Catalogue::importOrder()
{
    static const QList<KindInfo> ordered = [] {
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
    QStringList names;
    for (const KindInfo &kind : kinds())
        names.append(kind.storeName);
    return names;
}

const KindInfo *Catalogue::find(QStringView storeName)
{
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
    return slots.schemas[kind->storePosition];
}

} // namespace quillor::records
