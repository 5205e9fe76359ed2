/*
 * Builds the record schemas of the household kinds with the records type builders, each as a
 * function-local static made on its first call and returned from then on. Nested kinds
 * (ingredients, maintenance log entries, trip items, template items) are not registered and live
 * only as list-of-object fields inside their parent schema. registerKinds hands the fifteen
 * top-level schemas to the Catalogue under their kind names. The option lists are static
 * QStringLists read by the choice fields, and every default given to a choice field is one of its
 * list's entries. Records are addressed by position, so each schema's field order must match its
 * position enum in the header, and the trip and booking refinements read their dates through those
 * positions.
 */
#include "HouseholdSchemas.h"

#include "Catalogue.h"
#include "FieldTypes.h"

namespace quillor::household {

using records::FieldTypes;
using records::Record;
using records::Schema;
using records::Type;

namespace {

// Turns a UTF-8 literal into a QString; every message, default and option name in this file goes
// through it.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// An optional calendar date, used wherever a day may be left unknown.
Type dayOrNull()
{
    return Type::date().orNull();
}

// A non-negative whole number of cents, so 1250 stands for 12,50; negative amounts are outside the
// range.
Type cents()
{
    return Type::integer().min(0);
}

// Like cents() but nullable, so an unknown price stays distinct from a price of 0.
Type centsOrNull()
{
    return Type::integer().min(0).orNull();
}

// Creation and update stamps get no default and no null here.
Type moment()
{
    return Type::timestamp();
}

// False when the optional end date (null: the same day) lies before the start.
bool endsAfterStart(const Record &record, int start, int end)
{
    // The end is read first so an empty end returns true without reading the start date.
    const records::Value &last = record.at(end);
    // Compared as day numbers with >=: start day 100 and end day 100 pass (same day), end day 99
    // fails, and an empty end always passes.
    return last.isEmptyValue() || last.dateDays() >= record.at(start).dateDays();
}

} // namespace

// Recipes ----------------------------------------------------------------------

Schema HouseholdSchemas::ingredient()
{
    // Kept only as the element type of recipe's ingredient list. The amount is a fractional number
    // that may be null, and the section uses fallback rather than withDefault; its fallback
    // "Other" is also the last entry of shopSections().
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(120) },
        { "amount", Type::number().min(0).orNull() },
        { "unit", FieldTypes::optionalText(20) },
        { "note", FieldTypes::optionalText(120) },
        { "section", Type::choice(shopSections()).fallback(s("Other")) },
    };
    return schema;
}

Schema HouseholdSchemas::recipe()
{
    // Servings must be 1 to 100 and default to 2; prep and cook minutes are optional, 0 to 10000,
    // and share one message. The photo is capped by PhotoLimit (3000000), and the ingredient and
    // step lists default to an empty QVariantList.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(160, s("Give the recipe a name.")) },
        { "description", FieldTypes::optionalText(2000) },
        { "servings",
            Type::integer().range(1, 100, s("Use a whole number from 1 to 100.")).withDefault(2) },
        { "prepMinutes",
            Type::integer().range(0, 10000).message(s("Use minutes, e.g. 20.")).orNull() },
        { "cookMinutes",
            Type::integer().range(0, 10000).message(s("Use minutes, e.g. 20.")).orNull() },
        { "tags", FieldTypes::texts() },
        { "photo", FieldTypes::picture().max(PhotoLimit).orNull() },
        { "ingredients", Type::list(Type::object(ingredient())).withDefault(QVariantList {}) },
        { "steps", Type::list(Type::text().max(4000)).withDefault(QVariantList {}) },
        { "favorite", Type::boolean().withDefault(false) },
        { "source", FieldTypes::optionalText(300) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Home -------------------------------------------------------------------------

Schema HouseholdSchemas::maintenanceLog()
{
    // A single cost entry of a maintenance job: its date has no default and its cost starts at 0
    // cents.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "date", Type::date() },
        { "costCents", cents().withDefault(0) },
        { "note", FieldTypes::trimmedText(500) },
    };
    return schema;
}

Schema HouseholdSchemas::maintenance()
{
    // "every" (0 to 120, default 12) is read together with unit (week, month or year, default
    // "month"), so a new job starts at 12 months. nextDue is a required-type date with its own
    // message, lastDone may be null, applianceId is a link field and the log nests
    // maintenanceLog() entries.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(100, s("Give the job a name.")) },
        { "area", FieldTypes::trimmedText(60) },
        { "every",
            Type::integer()
                .range(0, 120)
                .message(s("Repeat must be a whole number from 0 to 120."))
                .withDefault(12) },
        { "unit", Type::choice(repeatUnits()).withDefault(s("month")) },
        { "nextDue", Type::date().message(s("Pick the next date.")) },
        { "lastDone", dayOrNull() },
        { "done", Type::boolean().withDefault(false) },
        { "supplierName", FieldTypes::trimmedText(100) },
        { "supplierPhone", FieldTypes::trimmedText(40) },
        { "supplierEmail", FieldTypes::trimmedText(120) },
        { "applianceId", FieldTypes::link() },
        { "log", Type::list(Type::object(maintenanceLog())).withDefault(QVariantList {}) },
        { "notes", FieldTypes::trimmedText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::appliance()
{
    // Purchase and warranty dates and the price may all be null; vaultItemId is a single link and
    // attachmentIds a list of links.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(100, s("Give the appliance a name.")) },
        { "brand", FieldTypes::trimmedText(60) },
        { "model", FieldTypes::trimmedText(80) },
        { "serial", FieldTypes::trimmedText(80) },
        { "room", FieldTypes::trimmedText(60) },
        { "purchaseDate", dayOrNull() },
        { "priceCents", centsOrNull() },
        { "warrantyEnd", dayOrNull() },
        { "vaultItemId", FieldTypes::link() },
        { "attachmentIds", FieldTypes::links() },
        { "notes", FieldTypes::trimmedText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::contract()
{
    // Kind has no default, unlike most choice fields here. Both dates may be null and, unlike trip
    // and booking, no refinement compares them. Notice and reminder periods both range over 0 to
    // 365 days with a default of 30.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "provider", FieldTypes::name(80, s("Enter the provider.")) },
        { "kind", Type::choice(contractKinds()) },
        { "description", FieldTypes::trimmedText(120) },
        { "monthlyCents", cents().withDefault(0) },
        { "startDate", dayOrNull() },
        { "endDate", dayOrNull() },
        { "noticeDays",
            Type::integer()
                .range(0, 365)
                .message(s("Notice period must be 0 to 365 days."))
                .withDefault(30) },
        { "remindDays",
            Type::integer()
                .range(0, 365)
                .message(s("Reminder must be 0 to 365 days."))
                .withDefault(30) },
        { "contact", FieldTypes::trimmedText(200) },
        { "notes", FieldTypes::trimmedText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Vehicles ---------------------------------------------------------------------

Schema HouseholdSchemas::vehicle()
{
    // One message shared by the battery and tank fields, built once.
    static const QString size = s("Use a number like 42,5.");
    // Year is optional and limited to 1900 to 2100. fuelType defaults to "petrol". The default
    // colour is the first entry of vehicleColors(), though this schema does not itself refer to
    // that list.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name",
            FieldTypes::name(
                60, s("Give the vehicle a name."), s("Keep the name under 60 characters.")) },
        { "plate", FieldTypes::trimmedText(20, s("Keep the plate under 20 characters.")) },
        { "make", FieldTypes::trimmedText(60, s("Keep this under 60 characters.")) },
        { "model", FieldTypes::trimmedText(60, s("Keep this under 60 characters.")) },
        { "year", Type::integer().range(1900, 2100).message(s("Use a year like 2021.")).orNull() },
        { "fuelType", Type::choice(fuelTypes()).withDefault(s("petrol")) },
        { "batteryKwh", Type::number().range(0, 1000).message(size).orNull() },
        { "tankLitres", Type::number().range(0, 1000).message(size).orNull() },
        { "color", FieldTypes::color(s("#5E5CE6")) },
        { "billIds", FieldTypes::links() },
        { "notes", FieldTypes::trimmedText(2000, s("Keep the notes under 2,000 characters.")) },
        { "archived", Type::boolean().withDefault(false) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::vehicleLog()
{
    // vehicleId is typed with FieldTypes::id() plus a message rather than as a link. The odometer
    // is whole kilometres from 0 to 2000000, the amount a fractional number from 0 to 10000, and
    // the cost a non-negative cent amount with no default.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "vehicleId", FieldTypes::id().message(s("Pick a vehicle.")) },
        { "date", Type::date().message(s("Pick a date.")) },
        { "odometer",
            Type::integer().range(0, 2000000).message(s("Use whole kilometres, like 41200.")) },
        { "kind", Type::choice(logKinds()) },
        { "amount",
            Type::number().range(0, 10000).message(s("Enter how much you charged or filled up.")) },
        { "costCents", cents().message(s("Use an amount like 12,50.")) },
        { "location", Type::choice(logLocations()).withDefault(s("station")) },
        { "notes", FieldTypes::trimmedText(500, s("Keep the notes under 500 characters.")) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::vehicleReminder()
{
    // repeatMonths ranges over 0 to 120 and defaults to 0; dueDate is a date with its own message,
    // while lastDoneDate may be null.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "vehicleId", FieldTypes::id().message(s("Pick a vehicle.")) },
        { "kind", Type::choice(reminderKinds()) },
        { "title", FieldTypes::trimmedText(80, s("Keep the name under 80 characters.")) },
        { "dueDate", Type::date().message(s("Pick a date.")) },
        { "repeatMonths", Type::integer().range(0, 120).withDefault(0) },
        { "notes", FieldTypes::trimmedText(1000, s("Keep the notes under 1,000 characters.")) },
        { "lastDoneDate", dayOrNull() },
        { "done", Type::boolean().withDefault(false) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Travel -----------------------------------------------------------------------

Schema HouseholdSchemas::tripItem()
{
    // Element type shared by a trip's packing list and its checklist; items start unchecked.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "text", FieldTypes::name(200) },
        { "section", FieldTypes::trimmedText(60) },
        { "checked", Type::boolean().withDefault(false) },
    };
    return schema;
}

Schema HouseholdSchemas::trip()
{
    // refine adds a cross-field check on the whole record, reporting the message against
    // "endDate". It reads StartDate and EndDate by position (3 and 4 in TripField), so reordering
    // either the fields here or that enum changes which values get compared.
    static const Schema schema = Schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(100, s("Give the trip a name.")) },
        { "destination", FieldTypes::trimmedText(120) },
        { "startDate", Type::date().message(s("Pick the dates.")) },
        { "endDate", Type::date().message(s("Pick the dates.")) },
        { "status", Type::choice(tripStatuses()).withDefault(s("planning")) },
        { "budgetCents", centsOrNull() },
        { "categoryId", FieldTypes::link() },
        { "packing", Type::list(Type::object(tripItem())).withDefault(QVariantList {}) },
        { "checklist", Type::list(Type::object(tripItem())).withDefault(QVariantList {}) },
        { "notes", FieldTypes::trimmedText(4000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    }.refine([](const Record &trip) { return endsAfterStart(trip, TripField::StartDate, TripField::EndDate); },
        s("The trip ends before it starts."), s("endDate"));
    return schema;
}

Schema HouseholdSchemas::booking()
{
    // The refinement compares Date (position 4) with EndDate (position 6). Because endDate may be
    // null, a booking without an end passes. Only dates are compared, so time and endTime play no
    // part in the check.
    static const Schema schema = Schema {
        { "id", FieldTypes::id() },
        { "tripId", FieldTypes::id() },
        { "kind", Type::choice(bookingKinds()) },
        { "title", FieldTypes::name(120, s("Give the booking a name.")) },
        { "date", Type::date().message(s("Pick the date.")) },
        { "time", Type::time().message(s("Enter times like 07:15.")).orNull() },
        { "endDate", dayOrNull() },
        { "endTime", Type::time().message(s("Enter times like 07:15.")).orNull() },
        { "location", FieldTypes::trimmedText(200) },
        { "confirmation", FieldTypes::trimmedText(80) },
        { "costCents", cents().withDefault(0) },
        { "attachmentIds", FieldTypes::links() },
        { "notes", FieldTypes::trimmedText(2000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    }.refine([](const Record &booking) { return endsAfterStart(booking, BookingField::Date, BookingField::EndDate); },
        s("It ends before it starts."), s("endDate"));
    return schema;
}

Schema HouseholdSchemas::templateItem()
{
    // Same fields as tripItem() but without the checked flag.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "text", FieldTypes::name(200) },
        { "section", FieldTypes::trimmedText(60) },
    };
    return schema;
}

Schema HouseholdSchemas::packingTemplate()
{
    // A named list of templateItem() entries, defaulting to empty.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(60, s("Give the template a name.")) },
        { "items", Type::list(Type::object(templateItem())).withDefault(QVariantList {}) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Wishlist ---------------------------------------------------------------------

Schema HouseholdSchemas::wish()
{
    // priceCents and paidCents may be null while savedCents defaults to 0. Status defaults to
    // "wanted" and priority to "medium". addedOn is a date with no default or message, and
    // boughtOn may be null.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(120, s("Give it a name.")) },
        { "priceCents", centsOrNull() },
        { "link", FieldTypes::trimmedText(1000) },
        { "priority", Type::choice(wishPriorities()).withDefault(s("medium")) },
        { "category", FieldTypes::trimmedText(60) },
        { "notes", FieldTypes::trimmedText(4000) },
        { "saving", Type::boolean().withDefault(false) },
        { "savedCents", cents().withDefault(0) },
        { "addedOn", Type::date() },
        { "status", Type::choice(wishStatuses()).withDefault(s("wanted")) },
        { "boughtOn", dayOrNull() },
        { "paidCents", centsOrNull() },
        { "store", FieldTypes::trimmedText(120) },
        { "vaultItemId", FieldTypes::link() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Meal plan and shopping list --------------------------------------------------

Schema HouseholdSchemas::meal()
{
    // "order" is a number defaulting to 0 rather than an integer, so fractional values pass. A
    // meal has a creation stamp but no update stamp.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "date", Type::date() },
        { "slot", Type::choice(mealSlots()) },
        { "recipeId", FieldTypes::link() },
        { "title", FieldTypes::trimmedText(160) },
        { "servings", Type::integer().range(1, 100).withDefault(2) },
        { "order", Type::number().withDefault(0) },
        { "createdAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::groceryItem()
{
    // The section falls back to "Other" as for ingredients. source defaults to "manual", and key
    // is a plain text field defaulting to an empty QString.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(120, s("Give the item a name.")) },
        { "amount",
            Type::number()
                .min(0)
                .message(s("Use a number for the amount, like 2 or 1,5."))
                .orNull() },
        { "unit", FieldTypes::trimmedText(20) },
        { "section", Type::choice(shopSections()).fallback(s("Other")) },
        { "checked", Type::boolean().withDefault(false) },
        { "source", Type::choice(grocerySources()).withDefault(s("manual")) },
        { "recipes", FieldTypes::texts() },
        { "key", Type::text().withDefault(QString()) },
        { "createdAt", moment() },
    };
    return schema;
}

// Meters -----------------------------------------------------------------------

Schema HouseholdSchemas::meter()
{
    // The unit is trimmed, kept to at most 12 characters and defaults to "kWh".
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(60, s("Give the meter a name.")) },
        { "kind", Type::choice(meterKinds()) },
        { "unit", Type::text().trimmed().max(12).withDefault(s("kWh")) },
        { "notes", FieldTypes::trimmedText(1000) },
        { "archived", Type::boolean().withDefault(false) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema HouseholdSchemas::meterReading()
{
    // The reading value is a fractional number from 0 to 1000000000, with one message for any
    // failure.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "meterId", FieldTypes::id().message(s("Pick a meter.")) },
        { "date", Type::date().message(s("Pick the date.")) },
        { "value",
            Type::number()
                .range(0, 1000000000)
                .message(s("Enter the reading as a number, like 12345 or 1234,5.")) },
        { "note", FieldTypes::trimmedText(300) },
        { "createdAt", moment() },
    };
    return schema;
}

// Calling each getter here also builds its static schema for the first time. Nested schemas reach
// the catalogue only through their parents.
void HouseholdSchemas::registerKinds()
{
    using records::Catalogue;
    Catalogue::registerSchema(u"recipes", recipe());
    Catalogue::registerSchema(u"homeMaintenance", maintenance());
    Catalogue::registerSchema(u"homeAppliances", appliance());
    Catalogue::registerSchema(u"homeContracts", contract());
    Catalogue::registerSchema(u"vehicles", vehicle());
    Catalogue::registerSchema(u"vehicleLogs", vehicleLog());
    Catalogue::registerSchema(u"vehicleReminders", vehicleReminder());
    Catalogue::registerSchema(u"trips", trip());
    Catalogue::registerSchema(u"tripBookings", booking());
    Catalogue::registerSchema(u"packingTemplates", packingTemplate());
    Catalogue::registerSchema(u"wishItems", wish());
    Catalogue::registerSchema(u"mealPlan", meal());
    Catalogue::registerSchema(u"groceryItems", groceryItem());
    Catalogue::registerSchema(u"meters", meter());
    Catalogue::registerSchema(u"meterReadings", meterReading());
}

// Option lists -----------------------------------------------------------------

const QStringList &HouseholdSchemas::shopSections()
{
    // "Other" must stay in this list, since ingredient and grocery sections fall back to it.
    static const QStringList list { s("Produce"), s("Bakery"), s("Dairy & eggs"), s("Meat & fish"),
        s("Pantry"), s("Spices & sauces"), s("Frozen"), s("Drinks"), s("Household"), s("Other") };
    return list;
}

const QStringList &HouseholdSchemas::repeatUnits()
{
    // "month" is the default unit of a maintenance job.
    static const QStringList list { s("week"), s("month"), s("year") };
    return list;
}

const QStringList &HouseholdSchemas::contractKinds()
{
    // None of these is chosen by default; the contract kind field has no default.
    static const QStringList list { s("energy"), s("internet"), s("phone"), s("water"),
        s("insurance"), s("tv"), s("other") };
    return list;
}

const QStringList &HouseholdSchemas::fuelTypes()
{
    // "petrol" is the vehicle fuel default.
    static const QStringList list { s("electric"), s("petrol"), s("diesel"), s("hybrid") };
    return list;
}

const QStringList &HouseholdSchemas::vehicleColors()
{
    // The first entry doubles as the vehicle colour default.
    static const QStringList list { s("#5E5CE6"), s("#0A84FF"), s("#30D158"), s("#FF9F0A"),
        s("#FF453A"), s("#BF5AF2"), s("#40C8E0"), s("#8E8E93") };
    return list;
}

const QStringList &HouseholdSchemas::logKinds()
{
    // A vehicle log's kind has no default, so one of these must be chosen.
    static const QStringList list { s("charge"), s("fuel") };
    return list;
}

const QStringList &HouseholdSchemas::logLocations()
{
    // "station" is the log location default.
    static const QStringList list { s("home"), s("public"), s("fast"), s("station") };
    return list;
}

const QStringList &HouseholdSchemas::reminderKinds()
{
    // A reminder's kind has no default.
    static const QStringList list { s("apk"), s("service"), s("tyres"), s("insurance"),
        s("other") };
    return list;
}

const QStringList &HouseholdSchemas::tripStatuses()
{
    // "planning" is the trip status default.
    static const QStringList list { s("planning"), s("booked"), s("done"), s("cancelled") };
    return list;
}

const QStringList &HouseholdSchemas::bookingKinds()
{
    // A booking's kind has no default.
    static const QStringList list { s("flight"), s("hotel"), s("train"), s("car"), s("activity"),
        s("other") };
    return list;
}

const QStringList &HouseholdSchemas::wishPriorities()
{
    // "medium" is the wish priority default.
    static const QStringList list { s("high"), s("medium"), s("low") };
    return list;
}

const QStringList &HouseholdSchemas::wishStatuses()
{
    // "wanted" is the wish status default.
    static const QStringList list { s("wanted"), s("bought"), s("dropped") };
    return list;
}

const QStringList &HouseholdSchemas::mealSlots()
{
    // A meal's slot has no default.
    static const QStringList list { s("breakfast"), s("lunch"), s("dinner"), s("snack") };
    return list;
}

const QStringList &HouseholdSchemas::grocerySources()
{
    // "manual" is the grocery source default.
    static const QStringList list { s("manual"), s("plan") };
    return list;
}

const QStringList &HouseholdSchemas::meterKinds()
{
    // A meter's kind has no default.
    static const QStringList list { s("electricity"), s("gas"), s("water"), s("solar"),
        s("other") };
    return list;
}

} // namespace quillor::household
