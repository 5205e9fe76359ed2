// The record schemas of the kinds registered from planning_schemas,
// growth_schemas, household_schemas, business_schemas and vault_schemas: a
// valid record of every kind (defaults filled, canonical JSON in field
// order, read back unchanged), invalid records failing at the expected path
// with the expected message, the field-by-field repairs, and the catalogue
// filled after every registration.

#include "BusinessSchemas.h"
#include "GrowthSchemas.h"
#include "HouseholdSchemas.h"
#include "PlanningSchemas.h"
#include "VaultSchemas.h"

#include "BillSchemas.h"
#include "ChecklistSchemas.h"
#include "HabitSchemas.h"
#include "TaskSchemas.h"

#include "Catalogue.h"
#include "Error.h"
#include "FailureOf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quillor;
using namespace quillor::records;

namespace {

// The moment includes its own quotes, so "@T" can stand for a whole JSON string value in the
// tables.
const QByteArray Moment = "\"2026-01-05T10:00:00.000Z\"";

// Tables are written with ' for " and @T for the moment above.
QByteArray json(const char *text)
{
    // For example, "{'id':'d1','createdAt':@T}" becomes
    // {"id":"d1","createdAt":"2026-01-05T10:00:00.000Z"}. Every ' is replaced, so a table text can
    // never contain an apostrophe, and "@T" is replaced even inside a string.
    QByteArray out(text);
    out.replace('\'', '"');
    out.replace("@T", Moment);
    return out;
}

// The valid input of each kind: its required fields, plus nested items
// where the kind has them, so that nested defaults are filled too.
const QHash<QString, QByteArray> &validInputs()
{
    // Built once, on the first call. Adjacent string literals join, so a value split across lines,
    // such as 42. and 5, is one JSON text. Some inputs carry padding that the expected records
    // show trimmed: the deadline title, the gratitude line, the folder name and the year theme.
    // The application link keeps its capitals. The invoice line has a negative unit price, which
    // the schema accepts.
    static const QHash<QString, QByteArray> inputs {
        { "deadlines",
            json("{'id':'d1','title':'  Tax return "
                 "','date':'2026-05-01','createdAt':@T,'updatedAt':@T}") },
        { "goals",
            json("{'id':'g1','title':'Run a half "
                 "marathon','keyResults':[{'id':'k1','title':'Km','target':100}],"
                 "'milestones':[{'id':'m1','title':'First 10 km'}],'smart':{'specific':'21 km'},"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "goalCheckins",
            json("{'id':'c1','goalId':'g1','date':'2026-01-05','confidence':7,'krValues':{'k1':42."
                 "5},"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "dreams", json("{'id':'dr1','title':'Walk the Camino','createdAt':@T,'updatedAt':@T}") },
        { "futureLetters",
            json("{'id':'l1','title':'Dear me in 2027','body':'Hello','openOn':'2027-01-05',"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "journal",
            json("{'id':'2026-01-05','gratitude':[' Coffee '],'review':{'wins':'A run'},"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "notes", json("{'id':'n1','createdAt':@T,'updatedAt':@T}") },
        { "noteFolders", json("{'id':'f1','name':' Work ','createdAt':@T}") },
        { "media",
            json("{'id':'me1','kind':'book','title':'Dune','highlights':[{'id':'h1','text':'Fear','"
                 "createdAt':@T}],"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "readingGoals", json("{'id':'2026','target':12,'createdAt':@T,'updatedAt':@T}") },
        { "careerApplications",
            json("{'id':'a1','company':'Canal Analytics','link':'HTTPS://example.com/job',"
                 "'interviews':[{'id':'i1','date':'2026-01-12','interviewers':'Ann','questions':'',"
                 "'notes':''}],"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "careerFiles",
            json("{'id':'cf1','name':'cv.pdf','size':3,'data':'AAAA','createdAt':@T,'updatedAt':@"
                 "T}") },
        { "careerSettings",
            json("{'id':'pe','cycleStartYear':2025,'createdAt':@T,'updatedAt':@T}") },
        { "peActivities",
            json("{'id':'p1','activity':'IFRS update webinar','date':'2026-01-05','hours':1.5,"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "courses",
            json("{'id':'co1','title':'Power BI Data Analyst','createdAt':@T,'updatedAt':@T}") },
        { "lifeAreas",
            json("{'id':'area-contribution','name':'Contribution','color':'#64D2FF','createdAt':@T,"
                 "'updatedAt':@T}") },
        { "wheelRatings",
            json("{'id':'2026-01','scores':{'area-health':{'score':7}},'createdAt':@T,'updatedAt':@"
                 "T}") },
        { "yearThemes",
            json("{'id':'2026','theme':' Year of courage ','createdAt':@T,'updatedAt':@T}") },
        { "recipes",
            json("{'id':'r1','title':'Onion "
                 "soup','ingredients':[{'id':'i1','name':'Onion','amount':2}],"
                 "'steps':['Chop'],'createdAt':@T,'updatedAt':@T}") },
        { "homeMaintenance",
            json("{'id':'hm1','title':'Boiler "
                 "service','nextDue':'2026-03-01','log':[{'id':'l1','date':'2025-03-01'}],"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "homeAppliances",
            json("{'id':'ha1','name':'Washing machine','createdAt':@T,'updatedAt':@T}") },
        { "homeContracts",
            json("{'id':'hc1','provider':'Vattenfall','kind':'energy','createdAt':@T,'updatedAt':@"
                 "T}") },
        { "vehicles", json("{'id':'v1','name':'Golf','createdAt':@T,'updatedAt':@T}") },
        { "vehicleLogs",
            json("{'id':'vl1','vehicleId':'v1','date':'2026-01-05','odometer':41200,'kind':'fuel','"
                 "amount':40.5,"
                 "'costCents':8000,'createdAt':@T,'updatedAt':@T}") },
        { "vehicleReminders",
            json("{'id':'vr1','vehicleId':'v1','kind':'apk','dueDate':'2026-06-01','createdAt':@T,'"
                 "updatedAt':@T}") },
        { "trips",
            json("{'id':'t1','name':'Lisbon','startDate':'2026-06-01','endDate':'2026-06-04',"
                 "'checklist':[{'id':'x1','text':'Travel "
                 "insurance'}],'createdAt':@T,'updatedAt':@T}") },
        { "tripBookings",
            json("{'id':'b1','tripId':'t1','kind':'flight','title':'KL1691','date':'2026-06-01','"
                 "time':'07:15',"
                 "'createdAt':@T,'updatedAt':@T}") },
        { "packingTemplates",
            json(
                "{'id':'pt1','name':'City "
                "weekend','items':[{'id':'x1','text':'Charger'}],'createdAt':@T,'updatedAt':@T}") },
        { "wishItems",
            json("{'id':'w1','name':'Road "
                 "bike','addedOn':'2026-01-05','createdAt':@T,'updatedAt':@T}") },
        { "mealPlan", json("{'id':'mp1','date':'2026-01-05','slot':'dinner','createdAt':@T}") },
        { "groceryItems", json("{'id':'gi1','name':'Potatoes','createdAt':@T}") },
        { "meters",
            json("{'id':'mt1','name':'Electricity','kind':'electricity','createdAt':@T,'updatedAt':"
                 "@T}") },
        { "meterReadings",
            json("{'id':'mr1','meterId':'mt1','date':'2026-01-05','value':12345.5,'createdAt':@"
                 "T}") },
        { "bizProfile", json("{'id':'profile','createdAt':@T,'updatedAt':@T}") },
        { "bizClients",
            json("{'id':'bc1','name':'Bakkerij De Molen','createdAt':@T,'updatedAt':@T}") },
        { "bizTimeEntries",
            json("{'id':'te1','date':'2026-01-05','createdAt':@T,'updatedAt':@T}") },
        { "bizFiles",
            json("{'id':'bf1','name':'logo.png','type':'image/png','size':3,'dataUrl':'data:image/"
                 "png;base64,AAAA',"
                 "'createdAt':@T}") },
        { "bizInvoices",
            json("{'id':'inv1','issueDate':'2026-01-05','dueDate':'2026-01-19',"
                 "'lines':[{'id':'ln1','quantity':2,'unitPriceCents':-5000}],'createdAt':@T,'"
                 "updatedAt':@T}") },
        { "bizExpenses",
            json("{'id':'e1','date':'2026-01-05','amountCents':12100,'btwCents':2100,'createdAt':@"
                 "T,'updatedAt':@T}") },
        { "vaultItems",
            json("{'id':'vi1','kind':'id','title':'Passport','createdAt':@T,'updatedAt':@T}") },
        { "attachments",
            json("{'id':'at1','name':'scan.pdf','type':'application/pdf','size':3,"
                 "'dataUrl':'data:application/pdf;base64,AAAA','createdAt':@T}") },
    };
    return inputs;
}

// The valid input of a kind with one top-level field replaced by a JSON value
// (or removed, for an empty value).
QByteArray inputWith(const QString &kind, const QString &field, const QByteArray &valueJson)
{
    // A kind missing from the table gives an empty byte array, which parses to an empty object, so
    // the field would be inserted into {}.
    QJsonObject object = QJsonDocument::fromJson(validInputs().value(kind)).object();
    // Used by the "without" rows: the field is taken out instead of replaced.
    if (valueJson.isEmpty()) {
        object.remove(field);
    } else {
        // QJsonDocument::fromJson reads only an object or an array at the top level. "32" alone
        // would not parse, but "[32]" does, and its first element is the value. json() first turns
        // ' into " and expands @T.
        const QJsonDocument value
            = QJsonDocument::fromJson("[" + json(valueJson.constData()) + "]");
        Q_ASSERT(value.isArray());
        object.insert(field, value.array().first());
    }
    // QJsonObject keeps its keys sorted, so the rebuilt input no longer follows the table's order.
    // The schemas place fields themselves, which is why the expected records still come out in
    // schema order.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray quoted(const QString &text)
{
    // Lets Qt escape the text as a JSON string. A one-element array is written compactly, for
    // example ["xx"], and mid(1).chopped(1) drops the brackets, leaving "xx" with its quotes. The
    // result later passes through json(), so the texts given here contain no apostrophes.
    return QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// The kinds whose schemas are built in these five libraries.
const QStringList &ownKinds()
{
    // everyKindHasASchema checks that this list holds 41 names and that each one has a valid
    // input.
    static const QStringList kinds { "deadlines", "goals", "goalCheckins", "dreams",
        "futureLetters", "journal", "notes", "noteFolders", "media", "readingGoals",
        "careerApplications", "careerFiles", "careerSettings", "peActivities", "courses",
        "lifeAreas", "wheelRatings", "yearThemes", "recipes", "homeMaintenance", "homeAppliances",
        "homeContracts", "vehicles", "vehicleLogs", "vehicleReminders", "trips", "tripBookings",
        "packingTemplates", "wishItems", "mealPlan", "groceryItems", "meters", "meterReadings",
        "bizProfile", "bizClients", "bizTimeEntries", "bizFiles", "bizInvoices", "bizExpenses",
        "vaultItems", "attachments" };
    return kinds;
}

Schema schemaOf(const QString &kind)
{
    // An unregistered kind gives a null schema. The assert names the kind in debug builds; a
    // release build returns the null schema as it is.
    const Schema schema = Catalogue::schema(kind);
    Q_ASSERT_X(!schema.isNull(), "schemaOf", qPrintable(kind));
    return schema;
}

} // namespace

class TestKindSchemas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyKindHasASchema();
    void fieldPositions_data();
    void fieldPositions();
    void validRecords_data();
    void validRecords();
    void invalidRecords_data();
    void invalidRecords();
    void repairs_data();
    void repairs();
    void nullAndMissingStayApart();
    void singleRecordsKeepTheirKey();
};

void TestKindSchemas::initTestCase()
{
    // Kinds from four more libraries are registered too, so the catalogue check covers them as
    // well. initTestCase runs before every other test function, so each test sees the full
    // catalogue.
    tasks::TaskSchemas::registerKinds();
    habits::HabitSchemas::registerKinds();
    bills::BillSchemas::registerKinds();
    planning::PlanningSchemas::registerKinds();
    growth::GrowthSchemas::registerKinds();
    household::HouseholdSchemas::registerKinds();
    business::BusinessSchemas::registerKinds();
    vault::VaultSchemas::registerKinds();
    checklists::ChecklistSchemas::registerKinds();
}

void TestKindSchemas::everyKindHasASchema()
{
    // Names are collected rather than failing at the first one, so a single run lists every kind
    // without a schema.
    QStringList missing;
    for (const KindInfo &kind : Catalogue::kinds()) {
        if (Catalogue::schema(kind.storeName).isNull())
            missing.append(kind.storeName);
    }
    QCOMPARE(missing, QStringList());
    // A change in this count means the tables in this file, which must cover every listed kind,
    // need the same change.
    QCOMPARE(ownKinds().size(), 41);
    for (const QString &kind : ownKinds()) {
        // validRecords and invalidRecords both take their inputs from this table, so each own kind
        // needs an entry.
        QVERIFY2(validInputs().contains(kind), qPrintable(kind));
        // Every kind carries an id first; the SQLite export makes it the key.
        QCOMPARE(schemaOf(kind).fieldName(0), QString("id"));
    }
}

// The position enums follow their schemas: the count matches and a field in
// the middle and the last one sit where the enum says.
void TestKindSchemas::fieldPositions_data()
{
    QTest::addColumn<Schema>("schema");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("lastName");

    using namespace planning;
    using namespace growth;
    using namespace household;
    using namespace business;
    using namespace vault;
    // Converts the C strings to QString so each value matches its declared column type.
    const auto row = [](const char *tag, const Schema &schema, int count, int position,
                         const char *name, int last, const char *lastName) {
        QTest::newRow(tag) << schema << count << position << QString(name) << last
                           << QString(lastName);
    };
    // Each row reads: the schema has Count fields, the field at the middle position has this name,
    // and the field at the last position (which must be Count − 1) has that name.
    row("deadline", PlanningSchemas::deadline(), DeadlineField::Count, DeadlineField::ReminderDays,
        "reminderDays", DeadlineField::UpdatedAt, "updatedAt");
    row("deadline done", PlanningSchemas::deadlineDone(), DeadlineDoneField::Count,
        DeadlineDoneField::DueDate, "dueDate", DeadlineDoneField::DoneAt, "doneAt");
    row("goal", GrowthSchemas::goal(), GoalField::Count, GoalField::Health, "health",
        GoalField::UpdatedAt, "updatedAt");
    // These two rows check schemas nested in a goal. Their last fields, timeBound and plan, are
    // the last keys of smart and woop in the goal's expected JSON.
    row("smart", GrowthSchemas::smart(), SmartField::Count, SmartField::Achievable, "achievable",
        SmartField::TimeBound, "timeBound");
    row("woop", GrowthSchemas::woop(), WoopField::Count, WoopField::Outcome, "outcome",
        WoopField::Plan, "plan");
    row("key result", GrowthSchemas::keyResult(), KeyResultField::Count, KeyResultField::Source,
        "source", KeyResultField::Weight, "weight");
    row("milestone", GrowthSchemas::milestone(), MilestoneField::Count, MilestoneField::Done,
        "done", MilestoneField::Weight, "weight");
    row("check-in", GrowthSchemas::checkin(), CheckinField::Count, CheckinField::KrValues,
        "krValues", CheckinField::UpdatedAt, "updatedAt");
    row("dream", GrowthSchemas::dream(), DreamField::Count, DreamField::Photos, "photos",
        DreamField::UpdatedAt, "updatedAt");
    row("letter", GrowthSchemas::letter(), LetterField::Count, LetterField::OpenOn, "openOn",
        LetterField::UpdatedAt, "updatedAt");
    row("journal", GrowthSchemas::journalEntry(), JournalField::Count, JournalField::Review,
        "review", JournalField::UpdatedAt, "updatedAt");
    // The review schema is the one nested in a journal entry; focus is also the last key of review
    // in the journal's expected JSON.
    row("review", GrowthSchemas::review(), ReviewField::Count, ReviewField::Lessons, "lessons",
        ReviewField::Focus, "focus");
    row("note", GrowthSchemas::note(), NoteField::Count, NoteField::FolderId, "folderId",
        NoteField::UpdatedAt, "updatedAt");
    row("folder", GrowthSchemas::noteFolder(), NoteFolderField::Count, NoteFolderField::Order,
        "order", NoteFolderField::CreatedAt, "createdAt");
    row("media", GrowthSchemas::media(), MediaField::Count, MediaField::FinishedOn, "finishedOn",
        MediaField::UpdatedAt, "updatedAt");
    row("highlight", GrowthSchemas::highlight(), HighlightField::Count, HighlightField::Location,
        "location", HighlightField::CreatedAt, "createdAt");
    row("reading goal", GrowthSchemas::readingGoal(), ReadingGoalField::Count,
        ReadingGoalField::GoalId, "goalId", ReadingGoalField::UpdatedAt, "updatedAt");
    row("application", GrowthSchemas::application(), ApplicationField::Count,
        ApplicationField::CoverLetterFileId, "coverLetterFileId", ApplicationField::UpdatedAt,
        "updatedAt");
    row("interview", GrowthSchemas::interview(), InterviewField::Count, InterviewField::Questions,
        "questions", InterviewField::FollowUpSent, "followUpSent");
    row("career file", GrowthSchemas::careerFile(), CareerFileField::Count, CareerFileField::Size,
        "size", CareerFileField::UpdatedAt, "updatedAt");
    row("career settings", GrowthSchemas::careerSettings(), CareerSettingsField::Count,
        CareerSettingsField::CycleStartYear, "cycleStartYear", CareerSettingsField::UpdatedAt,
        "updatedAt");
    row("activity", GrowthSchemas::activity(), ActivityField::Count, ActivityField::Hours, "hours",
        ActivityField::UpdatedAt, "updatedAt");
    row("course", GrowthSchemas::course(), CourseField::Count, CourseField::RemindDaysBefore,
        "remindDaysBefore", CourseField::UpdatedAt, "updatedAt");
    row("life area", GrowthSchemas::lifeArea(), LifeAreaField::Count, LifeAreaField::Archived,
        "archived", LifeAreaField::UpdatedAt, "updatedAt");
    row("wheel rating", GrowthSchemas::wheelRating(), WheelRatingField::Count,
        WheelRatingField::Scores, "scores", WheelRatingField::UpdatedAt, "updatedAt");
    row("wheel score", GrowthSchemas::wheelScore(), WheelScoreField::Count, WheelScoreField::Score,
        "score", WheelScoreField::Note, "note");
    row("year theme", GrowthSchemas::yearTheme(), YearThemeField::Count, YearThemeField::Theme,
        "theme", YearThemeField::UpdatedAt, "updatedAt");
    row("recipe", HouseholdSchemas::recipe(), RecipeField::Count, RecipeField::Photo, "photo",
        RecipeField::UpdatedAt, "updatedAt");
    // Nested item schemas such as ingredients end with their own last field, here section, rather
    // than with the stamps of their parent.
    row("ingredient", HouseholdSchemas::ingredient(), IngredientField::Count, IngredientField::Unit,
        "unit", IngredientField::Section, "section");
    row("maintenance", HouseholdSchemas::maintenance(), MaintenanceField::Count,
        MaintenanceField::SupplierEmail, "supplierEmail", MaintenanceField::UpdatedAt, "updatedAt");
    row("maintenance log", HouseholdSchemas::maintenanceLog(), MaintenanceLogField::Count,
        MaintenanceLogField::CostCents, "costCents", MaintenanceLogField::Note, "note");
    row("appliance", HouseholdSchemas::appliance(), ApplianceField::Count,
        ApplianceField::WarrantyEnd, "warrantyEnd", ApplianceField::UpdatedAt, "updatedAt");
    row("contract", HouseholdSchemas::contract(), ContractField::Count, ContractField::NoticeDays,
        "noticeDays", ContractField::UpdatedAt, "updatedAt");
    row("vehicle", HouseholdSchemas::vehicle(), VehicleField::Count, VehicleField::TankLitres,
        "tankLitres", VehicleField::UpdatedAt, "updatedAt");
    row("vehicle log", HouseholdSchemas::vehicleLog(), VehicleLogField::Count,
        VehicleLogField::CostCents, "costCents", VehicleLogField::UpdatedAt, "updatedAt");
    row("vehicle reminder", HouseholdSchemas::vehicleReminder(), VehicleReminderField::Count,
        VehicleReminderField::RepeatMonths, "repeatMonths", VehicleReminderField::UpdatedAt,
        "updatedAt");
    row("trip", HouseholdSchemas::trip(), TripField::Count, TripField::CategoryId, "categoryId",
        TripField::UpdatedAt, "updatedAt");
    row("trip item", HouseholdSchemas::tripItem(), TripItemField::Count, TripItemField::Section,
        "section", TripItemField::Checked, "checked");
    row("booking", HouseholdSchemas::booking(), BookingField::Count, BookingField::EndTime,
        "endTime", BookingField::UpdatedAt, "updatedAt");
    row("packing template", HouseholdSchemas::packingTemplate(), PackingTemplateField::Count,
        PackingTemplateField::Items, "items", PackingTemplateField::UpdatedAt, "updatedAt");
    row("template item", HouseholdSchemas::templateItem(), TemplateItemField::Count,
        TemplateItemField::Text, "text", TemplateItemField::Section, "section");
    row("wish", HouseholdSchemas::wish(), WishField::Count, WishField::AddedOn, "addedOn",
        WishField::UpdatedAt, "updatedAt");
    row("meal", HouseholdSchemas::meal(), MealField::Count, MealField::Servings, "servings",
        MealField::CreatedAt, "createdAt");
    row("grocery item", HouseholdSchemas::groceryItem(), GroceryField::Count, GroceryField::Source,
        "source", GroceryField::CreatedAt, "createdAt");
    row("meter", HouseholdSchemas::meter(), MeterField::Count, MeterField::Unit, "unit",
        MeterField::UpdatedAt, "updatedAt");
    row("meter reading", HouseholdSchemas::meterReading(), MeterReadingField::Count,
        MeterReadingField::Value, "value", MeterReadingField::CreatedAt, "createdAt");
    row("profile", BusinessSchemas::profile(), ProfileField::Count,
        ProfileField::InvoiceNumberFormat, "invoiceNumberFormat", ProfileField::UpdatedAt,
        "updatedAt");
    row("client", BusinessSchemas::client(), ClientField::Count, ClientField::HourlyRateCents,
        "hourlyRateCents", ClientField::UpdatedAt, "updatedAt");
    row("time entry", BusinessSchemas::timeEntry(), TimeEntryField::Count,
        TimeEntryField::StartedAt, "startedAt", TimeEntryField::UpdatedAt, "updatedAt");
    row("business file", BusinessSchemas::file(), BusinessFileField::Count,
        BusinessFileField::DataUrl, "dataUrl", BusinessFileField::CreatedAt, "createdAt");
    row("invoice", BusinessSchemas::invoice(), InvoiceField::Count, InvoiceField::ClientBtwNumber,
        "clientBtwNumber", InvoiceField::UpdatedAt, "updatedAt");
    row("invoice line", BusinessSchemas::invoiceLine(), InvoiceLineField::Count,
        InvoiceLineField::UnitPriceCents, "unitPriceCents", InvoiceLineField::TimeEntryIds,
        "timeEntryIds");
    row("expense", BusinessSchemas::expense(), ExpenseField::Count, ExpenseField::BtwRate,
        "btwRate", ExpenseField::UpdatedAt, "updatedAt");
    row("vault item", VaultSchemas::item(), VaultItemField::Count, VaultItemField::ExpiryDate,
        "expiryDate", VaultItemField::UpdatedAt, "updatedAt");
    row("attachment", VaultSchemas::attachment(), AttachmentField::Count, AttachmentField::Size,
        "size", AttachmentField::CreatedAt, "createdAt");
}

void TestKindSchemas::fieldPositions()
{
    QFETCH(Schema, schema);
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(int, last);
    QFETCH(QString, lastName);
    // If a schema gains or moves a field while its enum stays the same, one of these checks fails:
    // the count, the middle name or the last name.
    QCOMPARE(schema.fieldCount(), count);
    QCOMPARE(schema.fieldName(position), name);
    // The last enum value must be exactly Count − 1, for example 16 in a schema of 17 fields, so
    // no field sits after the one the enum calls last.
    QCOMPARE(last, count - 1);
    QCOMPARE(schema.fieldName(last), lastName);
}

// Each kind's valid input, read strictly, gives exactly this canonical JSON:
// every default filled, texts trimmed where the kind trims them, fields in
// schema order. Reading the output again gives the same record.
void TestKindSchemas::validRecords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("expected");
    // The expected texts also go through json(), so they use ' and @T like the inputs.
    const auto row = [](const char *kind, const char *expected) {
        QTest::newRow(kind) << QString(kind) << json(expected);
    };
    // The title is trimmed ("  Tax return " becomes "Tax return"). The other deadline defaults are
    // filled, among them reminders at 14 and 1 days, a repeat interval of 1 and a null anchor day.
    row("deadlines",
        "{'id':'d1','title':'Tax return','notes':'','category':'other','date':'2026-05-01',"
        "'repeatUnit':'none','repeatInterval':1,'anchorDay':null,'reminderDays':[14,1],'noteIds':[]"
        ","
        "'taskIds':[],'done':false,'history':[],'createdAt':@T,'updatedAt':@T}");
    // Defaults are filled at every depth. Smart gets its four missing texts. Woop, absent from the
    // input, appears as a blank object. The key result and the milestone gain their missing
    // fields, each with weight 1.
    row("goals",
        "{'id':'g1','title':'Run a half "
        "marathon','description':'','deadline':null,'color':'#0A84FF',"
        "'taskIds':[],'habitIds':[],'status':'active','achievedAt':null,'areaId':null,'dreamId':"
        "null,"
        "'parentId':null,'timeframe':'none','startDate':null,'health':'onTrack',"
        "'smart':{'specific':'21 km','measurable':'','achievable':'','relevant':'','timeBound':''},"
        "'woop':{'wish':'','outcome':'','obstacle':'','plan':''},'keyResults':[{'id':'k1','title':'"
        "Km',"
        "'unit':'','start':0,'target':100,'current':0,'source':'manual','refId':null,'weight':1}],"
        "'milestones':[{'id':'m1','title':'First 10 km','date':null,'done':false,'doneAt':null,"
        "'weight':1}],'noteIds':[],'checkinDay':0,'reflection':'','order':0,'createdAt':@T,"
        "'updatedAt':@T}");
    // The map of key result values is written as given, with 42.5 for k1.
    row("goalCheckins",
        "{'id':'c1','goalId':'g1','date':'2026-01-05','confidence':7,'wentWell':'','blocker':'',"
        "'nextStep':'','nextTaskId':null,'krValues':{'k1':42.5},'progress':0,'createdAt':@T,"
        "'updatedAt':@T}");
    // A dream with only a title gets size big, status dreaming, currency EUR and an empty photo
    // list.
    row("dreams",
        "{'id':'dr1','title':'Walk the "
        "Camino','description':'','areaId':null,'cover':null,'size':'big',"
        "'status':'dreaming','targetYear':null,'costCents':null,'currency':'EUR','why':'','notes':'"
        "',"
        "'achievedOn':null,'reflection':'','photos':[],'letGoReason':'','letGoOn':null,'order':0,"
        "'createdAt':@T,'updatedAt':@T}");
    row("futureLetters",
        "{'id':'l1','title':'Dear me in 2027','body':'Hello','openOn':'2027-01-05','goalId':null,"
        "'openedAt':null,'createdAt':@T,'updatedAt':@T}");
    // The gratitude line is trimmed inside its array, and the review object gains its three
    // missing texts.
    row("journal",
        "{'id':'2026-01-05','mood':null,'gratitude':['Coffee'],'text':'','review':{'wins':'A run',"
        "'challenges':'','lessons':'','focus':''},'createdAt':@T,'updatedAt':@T}");
    row("notes",
        "{'id':'n1','title':'','body':'','folderId':null,'tags':[],'pinned':false,'createdAt':@T,"
        "'updatedAt':@T}");
    // The folder name ' Work ' comes out trimmed, and the order defaults to 0.
    row("noteFolders", "{'id':'f1','name':'Work','order':0,'createdAt':@T}");
    row("media",
        "{'id':'me1','kind':'book','title':'Dune','creator':'','status':'want','rating':null,"
        "'startedOn':null,'finishedOn':null,'notes':'','highlights':[{'id':'h1','text':'Fear',"
        "'location':'','createdAt':@T}],'tags':[],'createdAt':@T,'updatedAt':@T}");
    row("readingGoals", "{'id':'2026','target':12,'goalId':null,'createdAt':@T,'updatedAt':@T}");
    // The link keeps its upper-case scheme. The application schema checks the scheme but stores
    // the text unchanged.
    row("careerApplications",
        "{'id':'a1','company':'Canal "
        "Analytics','role':'','location':'','link':'HTTPS://example.com/job',"
        "'salaryMinCents':null,'salaryMaxCents':null,'stage':'saved','appliedDate':null,"
        "'responseDate':null,'contactPerson':'','source':'','cvFileId':null,'coverLetterFileId':"
        "null,"
        "'notes':'','nextAction':'','nextActionDate':null,'reminderTaskId':null,'interviews':[{'id'"
        ":'i1',"
        "'date':'2026-01-12','round':'','interviewers':'Ann','questions':'','notes':'',"
        "'followUpSent':false}],'order':0,'createdAt':@T,'updatedAt':@T}");
    // A career file given no type gets application/octet-stream.
    row("careerFiles",
        "{'id':'cf1','name':'cv.pdf','type':'application/octet-stream','size':3,'data':'AAAA',"
        "'createdAt':@T,'updatedAt':@T}");
    row("careerSettings",
        "{'id':'pe','categories':['Technical','Professional skills','Ethics','Other'],"
        "'yearlyTargetHours':40,'cycleYears':3,'cycleStartYear':2025,'cycleTargetHours':120,"
        "'createdAt':@T,'updatedAt':@T}");
    row("peActivities",
        "{'id':'p1','activity':'IFRS update webinar','provider':'','date':'2026-01-05','hours':1.5,"
        "'category':'','certificateFileId':null,'notes':'','createdAt':@T,'updatedAt':@T}");
    row("courses",
        "{'id':'co1','title':'Power BI Data "
        "Analyst','kind':'course','provider':'','status':'planned',"
        "'progress':0,'startDate':null,'completedDate':null,'expiryDate':null,'remindDaysBefore':"
        "60,"
        "'reminderTaskId':null,'certificateFileId':null,'link':'','notes':'','createdAt':@T,"
        "'updatedAt':@T}");
    // A life area given no icon gets a star.
    row("lifeAreas",
        "{'id':'area-contribution','name':'Contribution','color':'#64D2FF','icon':'⭐','archived':"
        "false,"
        "'order':0,'vision':'','why':'','createdAt':@T,'updatedAt':@T}");
    // Each area's score is a nested record and gains an empty note.
    row("wheelRatings",
        "{'id':'2026-01','scores':{'area-health':{'score':7,'note':''}},'createdAt':@T,'updatedAt':"
        "@T}");
    row("yearThemes", "{'id':'2026','theme':'Year of courage','createdAt':@T,'updatedAt':@T}");
    // The ingredient gets section Other by default, the same value the repairs rows fall back to
    // for an unknown section.
    row("recipes",
        "{'id':'r1','title':'Onion soup','description':'','servings':2,'prepMinutes':null,"
        "'cookMinutes':null,'tags':[],'photo':null,'ingredients':[{'id':'i1','name':'Onion','"
        "amount':2,"
        "'unit':'','note':'','section':'Other'}],'steps':['Chop'],'favorite':false,'source':'',"
        "'createdAt':@T,'updatedAt':@T}");
    // The log entry in the input has only an id and a date, and it gains a cost of 0 and an empty
    // note.
    row("homeMaintenance",
        "{'id':'hm1','title':'Boiler "
        "service','area':'','every':12,'unit':'month','nextDue':'2026-03-01',"
        "'lastDone':null,'done':false,'supplierName':'','supplierPhone':'','supplierEmail':'',"
        "'applianceId':null,'log':[{'id':'l1','date':'2025-03-01','costCents':0,'note':''}],'notes'"
        ":'',"
        "'createdAt':@T,'updatedAt':@T}");
    row("homeAppliances",
        "{'id':'ha1','name':'Washing machine','brand':'','model':'','serial':'','room':'',"
        "'purchaseDate':null,'priceCents':null,'warrantyEnd':null,'vaultItemId':null,'"
        "attachmentIds':[],"
        "'notes':'','createdAt':@T,'updatedAt':@T}");
    row("homeContracts",
        "{'id':'hc1','provider':'Vattenfall','kind':'energy','description':'','monthlyCents':0,"
        "'startDate':null,'endDate':null,'noticeDays':30,'remindDays':30,'contact':'','notes':'',"
        "'createdAt':@T,'updatedAt':@T}");
    row("vehicles",
        "{'id':'v1','name':'Golf','plate':'','make':'','model':'','year':null,'fuelType':'petrol',"
        "'batteryKwh':null,'tankLitres':null,'color':'#5E5CE6','billIds':[],'notes':'','archived':"
        "false,"
        "'createdAt':@T,'updatedAt':@T}");
    row("vehicleLogs",
        "{'id':'vl1','vehicleId':'v1','date':'2026-01-05','odometer':41200,'kind':'fuel','amount':"
        "40.5,"
        "'costCents':8000,'location':'station','notes':'','createdAt':@T,'updatedAt':@T}");
    row("vehicleReminders",
        "{'id':'vr1','vehicleId':'v1','kind':'apk','title':'','dueDate':'2026-06-01','repeatMonths'"
        ":0,"
        "'notes':'','lastDoneDate':null,'done':false,'createdAt':@T,'updatedAt':@T}");
    // The trip's packing list, absent from the input, becomes [], and the checklist item gains an
    // empty section and checked false.
    row("trips",
        "{'id':'t1','name':'Lisbon','destination':'','startDate':'2026-06-01','endDate':'2026-06-"
        "04',"
        "'status':'planning','budgetCents':null,'categoryId':null,'packing':[],'checklist':[{'id':'"
        "x1',"
        "'text':'Travel insurance','section':'','checked':false}],'notes':'','createdAt':@T,"
        "'updatedAt':@T}");
    row("tripBookings",
        "{'id':'b1','tripId':'t1','kind':'flight','title':'KL1691','date':'2026-06-01','time':'07:"
        "15',"
        "'endDate':null,'endTime':null,'location':'','confirmation':'','costCents':0,'"
        "attachmentIds':[],"
        "'notes':'','createdAt':@T,'updatedAt':@T}");
    row("packingTemplates",
        "{'id':'pt1','name':'City weekend','items':[{'id':'x1','text':'Charger','section':''}],"
        "'createdAt':@T,'updatedAt':@T}");
    // These wish defaults are the ones the wishlist rule tests build on: no price, medium
    // priority, not saving, 0 saved and status wanted.
    row("wishItems",
        "{'id':'w1','name':'Road "
        "bike','priceCents':null,'link':'','priority':'medium','category':'',"
        "'notes':'','saving':false,'savedCents':0,'addedOn':'2026-01-05','status':'wanted',"
        "'boughtOn':null,'paidCents':null,'store':'','vaultItemId':null,'createdAt':@T,'updatedAt':"
        "@T}");
    row("mealPlan",
        "{'id':'mp1','date':'2026-01-05','slot':'dinner','recipeId':null,'title':'','servings':2,"
        "'order':0,'createdAt':@T}");
    // A grocery item gets section Other and source manual, with an empty recipes list and key.
    row("groceryItems",
        "{'id':'gi1','name':'Potatoes','amount':null,'unit':'','section':'Other','checked':false,"
        "'source':'manual','recipes':[],'key':'','createdAt':@T}");
    row("meters",
        "{'id':'mt1','name':'Electricity','kind':'electricity','unit':'kWh','notes':'','archived':"
        "false,"
        "'createdAt':@T,'updatedAt':@T}");
    row("meterReadings",
        "{'id':'mr1','meterId':'mt1','date':'2026-01-05','value':12345.5,'note':'','createdAt':@"
        "T}");
    // A profile needs only its id and stamps. Everything else is a default, such as the 14-day
    // payment term, the rates 21, 9 and 0, and the {YYYY}-{NNN} number format.
    row("bizProfile",
        "{'id':'profile','companyName':'','address':'','email':'','phone':'','website':'','"
        "kvkNumber':'',"
        "'btwNumber':'','iban':'','bic':'','logoFileId':null,'paymentTermDays':14,"
        "'invoiceNumberFormat':'{YYYY}-{NNN}','btwRates':[21,9,0],'kor':false,'invoiceLanguage':'"
        "nl',"
        "'invoiceFooter':'','defaultHourlyRateCents':0,'yearlyHoursTarget':1225,'createdAt':@T,"
        "'updatedAt':@T}");
    row("bizClients",
        "{'id':'bc1','name':'Bakkerij De "
        "Molen','contactPerson':'','email':'','phone':'','address':'',"
        "'btwNumber':'','hourlyRateCents':null,'notes':'','archived':false,'createdAt':@T,'"
        "updatedAt':@T}");
    row("bizTimeEntries",
        "{'id':'te1','clientId':null,'project':'','description':'','date':'2026-01-05','minutes':0,"
        "'billable':true,'startedAt':null,'invoiceId':null,'createdAt':@T,'updatedAt':@T}");
    row("bizFiles",
        "{'id':'bf1','name':'logo.png','type':'image/png','size':3,'dataUrl':'data:image/"
        "png;base64,"
        "AAAA','createdAt':@T}");
    // The line keeps its negative unit price, and it gains a rate of 21 and an empty list of time
    // entries.
    row("bizInvoices",
        "{'id':'inv1','kind':'invoice','number':null,'year':null,'sequence':null,'creditsInvoiceId'"
        ":null,"
        "'clientId':null,'clientName':'','clientAddress':'','clientBtwNumber':'','reference':'',"
        "'issueDate':'2026-01-05','dueDate':'2026-01-19','lines':[{'id':'ln1','description':'',"
        "'quantity':2,'unitPriceCents':-5000,'btwRate':21,'reverseCharge':false,'timeEntryIds':[]}]"
        ","
        "'status':'draft','sentAt':null,'paidDate':null,'notes':'','createdAt':@T,'updatedAt':@T}");
    // The expense rate, absent from the input, comes out as 21; nullAndMissingStayApart checks
    // that an explicit null stays null instead.
    row("bizExpenses",
        "{'id':'e1','date':'2026-01-05','supplier':'','description':'','category':'Other',"
        "'amountCents':12100,'btwCents':2100,'btwRate':21,'paymentId':null,'receiptFileId':null,"
        "'notes':'','createdAt':@T,'updatedAt':@T}");
    // expiryDate is left out entirely because the input had none; nullAndMissingStayApart covers
    // how that differs from null.
    row("vaultItems",
        "{'id':'vi1','kind':'id','title':'Passport','number':'','holder':'','issuer':'','"
        "remindDays':30,"
        "'attachmentIds':[],'notes':'','createdAt':@T,'updatedAt':@T}");
    // The attachment input already holds every field, so the output equals it.
    row("attachments",
        "{'id':'at1','name':'scan.pdf','type':'application/pdf','size':3,"
        "'dataUrl':'data:application/pdf;base64,AAAA','createdAt':@T}");
}

void TestKindSchemas::validRecords()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, expected);
    const Schema schema = schemaOf(kind);
    const QByteArray input = validInputs().value(kind);

    // readStrict throws on invalid input. The comparison is byte for byte, so field order,
    // trimming and number formatting all count.
    const Record record = schema.readStrict(input);
    QCOMPARE(record.toJson(), expected);
    // The lean form, the variant form and a second reading agree.
    const Record again = schema.readStrict(record.toJson());
    QCOMPARE(again, record);
    QCOMPARE(schema.fromVariantStrict(record.toVariantMap()).toJson(), expected);
    // The lenient read of the same input succeeds and leaves the issue's message empty, meaning no
    // problem was reported.
    Issue issue;
    QVERIFY(!schema.read(input, &issue).isNull());
    QVERIFY(issue.message.isEmpty());
}

// One field of a kind's valid input replaced (or removed); the record fails
// at this path with this message, leniently and strictly alike.
void TestKindSchemas::invalidRecords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value"); // JSON, ' for "; empty: the field is left out
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const auto row = [](const char *tag, const char *kind, const char *field,
                         const QByteArray &value, const char *path, const QString &message) {
        QTest::newRow(tag) << QString(kind) << QString(field) << value << QString(path) << message;
    };
    // 121 characters, one past the 120-character limit several messages name. It is built once for
    // every row that uses it.
    const QByteArray x121 = quoted(QString(121, u'x'));

    // Two spaces fail as a blank name, so the title is trimmed before it is checked for emptiness.
    row("deadline blank title", "deadlines", "title", "'  '", "title", "Give the deadline a name.");
    row("deadline long title", "deadlines", "title", x121, "title",
        "Keep the name under 120 characters.");
    // A missing date and a day that does not exist, 30 February, give the same message.
    row("deadline without date", "deadlines", "date", "", "date", "Choose a date.");
    row("deadline impossible date", "deadlines", "date", "'2026-02-30'", "date", "Choose a date.");
    // Nine reminders are one too many. The path names the whole list, while a bad single value, in
    // the next row, points at its index.
    row("deadline nine reminders", "deadlines", "reminderDays", "[0,1,2,3,4,5,6,7,8]",
        "reminderDays", "You can have at most 8 reminders.");
    // Paths join nested names and array indexes with dots: in [14,366] the second entry fails, so
    // the path is reminderDays.1.
    row("deadline reminder 366", "deadlines", "reminderDays", "[14,366]", "reminderDays.1",
        "Enter a whole number of days from 0 to 365.");
    // An empty message column means only the path is compared; invalidRecords still requires that
    // some message was set.
    row("deadline anchor day 32", "deadlines", "anchorDay", "32", "anchorDay", "");
    // The history entry lacks doneAt, so the path runs into the first array item.
    row("deadline history without doneAt", "deadlines", "history", "[{'dueDate':'2026-01-01'}]",
        "history.0.doneAt", "");

    row("goal blank title", "goals", "title", "' '", "title", "Give the goal a name.");
    row("goal long title", "goals", "title", x121, "title", "Keep the name under 120 characters.");
    // 2001 characters, one past the 2,000 the message names.
    row("goal long description", "goals", "description", quoted(QString(2001, u'x')), "description",
        "Keep the description under 2,000 characters.");
    row("goal unknown health", "goals", "health", "'fine'", "health", "");
    row("goal check-in day 7", "goals", "checkinDay", "7", "checkinDay", "");
    // A colour given as a word is refused; only the listed colours are accepted.
    row("goal colour name", "goals", "color", "'blue'", "color", "Choose one of the colours.");
    // A key result has no default target, so leaving it out fails at keyResults.0.target.
    row("key result without target", "goals", "keyResults", "[{'id':'k1','title':'Km'}]",
        "keyResults.0.target", "Enter a target number.");
    // Weight 101 is refused here, and the milestone row below refuses −1, each with its own
    // wording.
    row("key result weight 101", "goals", "keyResults",
        "[{'id':'k1','title':'Km','target':5,'weight':101}]", "keyResults.0.weight",
        "The weight is between 0 and 100.");
    row("key result unknown source", "goals", "keyResults",
        "[{'id':'k1','title':'Km','target':5,'source':'steps'}]", "keyResults.0.source", "");
    row("milestone blank title", "goals", "milestones", "[{'id':'m1','title':''}]",
        "milestones.0.title", "Give the milestone a name.");
    row("milestone weight -1", "goals", "milestones", "[{'id':'m1','title':'A','weight':-1}]",
        "milestones.0.weight", "The weight is a number between 0 and 100.");
    // A one-key object with a 501-character text; only relevant is given, and the path runs into
    // the nested smart record.
    row("SMART text 501", "goals", "smart", "{'relevant':" + quoted(QString(501, u'x')) + "}",
        "smart.relevant", "Keep this under 500 characters.");

    row("check-in confidence 11", "goalCheckins", "confidence", "11", "confidence", "");
    // Taking out the goal id fails the check-in, so the id is required.
    row("check-in without goal", "goalCheckins", "goalId", "", "goalId", "");
    // A number written as text is refused: '5' fails, and the path uses the map key, giving
    // krValues.k1.
    row("check-in value not a number", "goalCheckins", "krValues", "{'k1':'5'}", "krValues.k1",
        "Check the key result values.");

    row("dream blank title", "dreams", "title", "''", "title", "Give the dream a name.");
    // Both 1899 and the two-digit 28 are refused with the same message.
    row("dream year 1899", "dreams", "targetYear", "1899", "targetYear", "Enter a year like 2028.");
    row("dream year 28", "dreams", "targetYear", "28", "targetYear", "Enter a year like 2028.");
    // The cover must be image data; a web address is refused.
    row("dream cover from the web", "dreams", "cover", "'https://example.com/a.jpg'", "cover",
        "Choose an image file (JPEG, PNG, HEIC or WebP).");
    // Seven photos are refused at the level of the whole list.
    row("dream seven photos", "dreams", "photos",
        "['data:image/jpeg;base64,A','data:image/jpeg;base64,A','data:image/jpeg;base64,A',"
        "'data:image/jpeg;base64,A','data:image/jpeg;base64,A','data:image/jpeg;base64,A',"
        "'data:image/jpeg;base64,A']",
        "photos", "");
    row("dream negative cost", "dreams", "costCents", "-1", "costCents", "");
    row("dream unknown status", "dreams", "status", "'someday'", "status", "");

    row("letter blank title", "futureLetters", "title", "' '", "title", "Give the letter a title.");
    row("letter without opening day", "futureLetters", "openOn", "", "openOn",
        "Pick the day it may be opened.");
    // The letter body has no default, so leaving it out fails.
    row("letter without body", "futureLetters", "body", "", "body", "");

    // The journal id must be a real day: an impossible day and a bare month are both refused.
    row("journal id not a day", "journal", "id", "'2026-02-30'", "id", "");
    row("journal id a month", "journal", "id", "'2026-02'", "id", "");
    // Four gratitude lines fail at the list; a single overlong line fails at its own index.
    row("journal four gratitude lines", "journal", "gratitude", "['a','b','c','d']", "gratitude",
        "");
    row("journal gratitude line 301", "journal", "gratitude",
        "['a'," + quoted(QString(301, u'x')) + "]", "gratitude.1",
        "Keep each line under 300 characters.");
    // One character past the 50,000 the message names.
    row("journal text 50001", "journal", "text", quoted(QString(50001, u'x')), "text",
        "This entry is too long (50,000 characters max).");
    row("journal mood 6", "journal", "mood", "6", "mood", "");

    row("note title 201", "notes", "title", quoted(QString(201, u'x')), "title",
        "Keep the title under 200 characters.");
    // One character past the 200,000 the message names.
    row("note body 200001", "notes", "body", quoted(QString(200001, u'x')), "body",
        "This note is too long (200,000 characters max). Split it into two notes.");
    row("folder blank name", "noteFolders", "name", "'  '", "name", "Give the folder a name.");
    row("folder name 61", "noteFolders", "name", quoted(QString(61, u'x')), "name",
        "Keep the name under 60 characters.");

    row("media without kind", "media", "kind", "", "kind", "");
    row("media blank title", "media", "title", "''", "title", "Give it a title.");
    row("media rating 6", "media", "rating", "6", "rating", "");
    row("media creator 121", "media", "creator", x121, "creator",
        "Keep this under 120 characters.");
    row("highlight without text", "media", "highlights", "[{'id':'h1','text':' ','createdAt':@T}]",
        "highlights.0.text", "A highlight needs some text.");
    // The reading goal id is a year, so '26' is refused.
    row("reading goal year 26", "readingGoals", "id", "'26'", "id", "");
    // Targets of 0 and 1001 sit just outside the range the message names and share its text.
    row("reading goal target 0", "readingGoals", "target", "0", "target",
        "Enter a whole number from 1 to 1000.");
    row("reading goal target 1001", "readingGoals", "target", "1001", "target",
        "Enter a whole number from 1 to 1000.");

    row("application blank company", "careerApplications", "company", "' '", "company",
        "Enter the company name.");
    // Unlike the wishlist link, an application link must carry its scheme. A bare host is refused,
    // and so is any scheme other than http or https.
    row("application bare host link", "careerApplications", "link", "'example.com/job'", "link",
        "Links start with https:// or http://");
    row("application other scheme", "careerApplications", "link", "'javascript:alert(1)'", "link",
        "Links start with https:// or http://");
    row("application unknown stage", "careerApplications", "stage", "'ghosted'", "stage", "");
    row("application negative salary", "careerApplications", "salaryMinCents", "-100",
        "salaryMinCents", "");
    // An interview without a date fails inside the first array item.
    row("interview without date", "careerApplications", "interviews",
        "[{'id':'i1','interviewers':'','questions':'','notes':''}]", "interviews.0.date", "");
    // One byte past the 10 MB of the row's name, counted as 10 × 1024 × 1024.
    row("career file over 10 MB", "careerFiles", "size", "10485761", "size", "");
    row("career file without data", "careerFiles", "data", "", "data", "");
    // The career settings record is kept under the fixed id 'pe', and any other id is refused;
    // singleRecordsKeepTheirKey checks the same rule from the other side.
    row("career settings other id", "careerSettings", "id", "'profile'", "id", "");
    row("career settings cycle 11", "careerSettings", "cycleYears", "11", "cycleYears",
        "A cycle is 1 to 10 years.");
    // The start year has no default, so it must be given.
    row("career settings without start year", "careerSettings", "cycleStartYear", "",
        "cycleStartYear", "Enter the year the cycle started, like 2025.");
    // A blank category is refused at its index in the list.
    row("career settings blank category", "careerSettings", "categories", "['Ethics',' ']",
        "categories.1", "");
    row("career settings target hours -1", "careerSettings", "yearlyTargetHours", "-1",
        "yearlyTargetHours", "Enter hours as a number, like 40.");
    row("activity blank", "peActivities", "activity", "''", "activity", "Describe the activity.");
    row("activity hours 1001", "peActivities", "hours", "1001", "hours",
        "Enter the hours, like 1,5 or 1:30.");
    row("course blank title", "courses", "title", "''", "title", "Give it a name.");
    row("course status done", "courses", "status", "'done'", "status", "");
    row("course reminder 366", "courses", "remindDaysBefore", "366", "remindDaysBefore",
        "Enter 0 to 365 days.");
    row("course progress 101", "courses", "progress", "101", "progress", "");
    row("course ftp link", "courses", "link", "'ftp://example.com'", "link",
        "Links start with https:// or http://");

    row("area blank name", "lifeAreas", "name", "''", "name", "Give the area a name.");
    row("area colour name", "lifeAreas", "color", "'red'", "color", "Choose one of the colours.");
    row("area icon 9", "lifeAreas", "icon", "'123456789'", "icon", "");
    // The wheel id is a month, so month 13 is refused.
    row("wheel month 13", "wheelRatings", "id", "'2026-13'", "id", "");
    // The map key goes into the path as it stands, hyphen included. A score of 11 and a missing
    // score both fail at scores.area-health.score.
    row("wheel score 11", "wheelRatings", "scores", "{'area-health':{'score':11}}",
        "scores.area-health.score", "");
    row("wheel score missing", "wheelRatings", "scores", "{'area-health':{'note':'ok'}}",
        "scores.area-health.score", "");
    row("year theme 81", "yearThemes", "theme", quoted(QString(81, u'x')), "theme", "");
    // The year theme id is a year, so a full day is refused.
    row("year theme id a day", "yearThemes", "id", "'2026-01-01'", "id", "");

    row("recipe blank title", "recipes", "title", "' '", "title", "Give the recipe a name.");
    row("recipe servings 0", "recipes", "servings", "0", "servings",
        "Use a whole number from 1 to 100.");
    row("recipe prep 10001", "recipes", "prepMinutes", "10001", "prepMinutes",
        "Use minutes, e.g. 20.");
    row("recipe photo from the web", "recipes", "photo", "'http://example.com/a.jpg'", "photo",
        "Choose an image file (JPEG, PNG, HEIC or WebP).");
    row("ingredient negative amount", "recipes", "ingredients",
        "[{'id':'i1','name':'Salt','amount':-1}]", "ingredients.0.amount", "");
    row("ingredient blank name", "recipes", "ingredients", "[{'id':'i1','name':''}]",
        "ingredients.0.name", "");
    // A 4001-character step fails at its index, steps.0.
    row("step 4001", "recipes", "steps", "[" + quoted(QString(4001, u'x')) + "]", "steps.0", "");

    row("job blank title", "homeMaintenance", "title", "''", "title", "Give the job a name.");
    row("job every 121", "homeMaintenance", "every", "121", "every",
        "Repeat must be a whole number from 0 to 120.");
    row("job without next date", "homeMaintenance", "nextDue", "", "nextDue",
        "Pick the next date.");
    // Cost checks reach into the log entries, so a negative cost fails at log.0.costCents.
    row("job log negative cost", "homeMaintenance", "log",
        "[{'id':'l1','date':'2026-01-01','costCents':-5}]", "log.0.costCents", "");
    row("appliance blank name", "homeAppliances", "name", "''", "name",
        "Give the appliance a name.");
    row("appliance negative price", "homeAppliances", "priceCents", "-1", "priceCents", "");
    row("contract blank provider", "homeContracts", "provider", "''", "provider",
        "Enter the provider.");
    row("contract without kind", "homeContracts", "kind", "", "kind", "");
    row("contract notice 366", "homeContracts", "noticeDays", "366", "noticeDays",
        "Notice period must be 0 to 365 days.");
    row("contract reminder -1", "homeContracts", "remindDays", "-1", "remindDays",
        "Reminder must be 0 to 365 days.");

    row("vehicle blank name", "vehicles", "name", "''", "name", "Give the vehicle a name.");
    row("vehicle name 61", "vehicles", "name", quoted(QString(61, u'x')), "name",
        "Keep the name under 60 characters.");
    row("vehicle plate 21", "vehicles", "plate", quoted(QString(21, u'x')), "plate",
        "Keep the plate under 20 characters.");
    row("vehicle year 1899", "vehicles", "year", "1899", "year", "Use a year like 2021.");
    row("vehicle battery 1001", "vehicles", "batteryKwh", "1001", "batteryKwh",
        "Use a number like 42,5.");
    row("vehicle unknown fuel", "vehicles", "fuelType", "'lpg'", "fuelType", "");
    row("log odometer -1", "vehicleLogs", "odometer", "-1", "odometer",
        "Use whole kilometres, like 41200.");
    // The odometer must be whole: 41200.5 fails with the same message as −1.
    row("log odometer decimal", "vehicleLogs", "odometer", "41200.5", "odometer",
        "Use whole kilometres, like 41200.");
    row("log amount 10001", "vehicleLogs", "amount", "10001", "amount",
        "Enter how much you charged or filled up.");
    // The cost of a vehicle log has no default, so leaving it out fails.
    row("log without cost", "vehicleLogs", "costCents", "", "costCents",
        "Use an amount like 12,50.");
    row("log unknown kind", "vehicleLogs", "kind", "'diesel'", "kind", "");
    row("reminder unknown kind", "vehicleReminders", "kind", "'mot'", "kind", "");
    row("reminder repeat 121", "vehicleReminders", "repeatMonths", "121", "repeatMonths", "");
    row("reminder title 81", "vehicleReminders", "title", quoted(QString(81, u'x')), "title",
        "Keep the name under 80 characters.");

    row("trip blank name", "trips", "name", "''", "name", "Give the trip a name.");
    // The valid input starts on 2026-06-01. An end on 2026-05-31 fails on the end date, not on the
    // start.
    row("trip ends before it starts", "trips", "endDate", "'2026-05-31'", "endDate",
        "The trip ends before it starts.");
    // Without a start date the message asks for the dates as a pair.
    row("trip without dates", "trips", "startDate", "", "startDate", "Pick the dates.");
    row("trip item blank", "trips", "packing", "[{'id':'p1','text':''}]", "packing.0.text", "");
    row("booking blank title", "tripBookings", "title", "''", "title", "Give the booking a name.");
    // The same order rule holds for bookings, whose input date is 2026-06-01.
    row("booking ends before it starts", "tripBookings", "endDate", "'2026-05-31'", "endDate",
        "It ends before it starts.");
    // 25:00 is not a time of day.
    row("booking time 25:00", "tripBookings", "time", "'25:00'", "time", "Enter times like 07:15.");
    row("booking unknown kind", "tripBookings", "kind", "'boat'", "kind", "");
    row("template blank name", "packingTemplates", "name", "''", "name",
        "Give the template a name.");
    row("template item 201", "packingTemplates", "items",
        "[{'id':'x1','text':" + quoted(QString(201, u'x')) + "}]", "items.0.text", "");

    row("wish blank name", "wishItems", "name", "''", "name", "Give it a name.");
    // The day added has no default, which is why the wishlist test helper always supplies one.
    row("wish without day added", "wishItems", "addedOn", "", "addedOn", "");
    row("wish negative saved", "wishItems", "savedCents", "-1", "savedCents", "");
    row("wish unknown priority", "wishItems", "priority", "'urgent'", "priority", "");
    row("meal unknown slot", "mealPlan", "slot", "'brunch'", "slot", "");
    row("meal servings 101", "mealPlan", "servings", "101", "servings", "");
    row("grocery blank name", "groceryItems", "name", "' '", "name", "Give the item a name.");
    // A negative amount fails with the same message a malformed number would use.
    row("grocery negative amount", "groceryItems", "amount", "-2", "amount",
        "Use a number for the amount, like 2 or 1,5.");
    row("grocery unknown source", "groceryItems", "source", "'recipe'", "source", "");
    row("meter blank name", "meters", "name", "''", "name", "Give the meter a name.");
    row("meter without kind", "meters", "kind", "", "kind", "");
    // A 13-character unit is refused at the unit field.
    row("meter unit 13", "meters", "unit", quoted(QString(13, u'x')), "unit", "");
    row("reading negative", "meterReadings", "value", "-1", "value",
        "Enter the reading as a number, like 12345 or 1234,5.");
    row("reading without meter", "meterReadings", "meterId", "", "meterId", "Pick a meter.");

    // The profile lives under the fixed id 'profile', so any other id is refused.
    row("profile other id", "bizProfile", "id", "'p1'", "id", "");
    // The format must contain a number placeholder, and '{YYYY}-' has only the year.
    row("profile format without number", "bizProfile", "invoiceNumberFormat", "'{YYYY}-'",
        "invoiceNumberFormat", "Include {N}, {NN}, {NNN} or {NNNN} for the number.");
    // "{N}" plus 38 x's is 41 characters. It keeps {N}, so only the length rule can fail.
    row("profile format 41", "bizProfile", "invoiceNumberFormat", quoted("{N}" + QString(38, u'x')),
        "invoiceNumberFormat", "");
    // An empty rate list is refused as a whole; a single rate above 100 fails at its index.
    row("profile no rates", "bizProfile", "btwRates", "[]", "btwRates",
        "List rates like 21, 9, 0.");
    row("profile rate 101", "bizProfile", "btwRates", "[21,101]", "btwRates.1", "");
    row("profile term 366", "bizProfile", "paymentTermDays", "366", "paymentTermDays",
        "Use a number of days from 0 to 365.");
    row("profile hours 8785", "bizProfile", "yearlyHoursTarget", "8785", "yearlyHoursTarget",
        "Use a whole number of hours.");
    row("profile language de", "bizProfile", "invoiceLanguage", "'de'", "invoiceLanguage", "");
    row("client blank name", "bizClients", "name", "''", "name", "Give the client a name.");
    row("client negative rate", "bizClients", "hourlyRateCents", "-1", "hourlyRateCents",
        "The hourly rate is not a valid amount.");
    row("time entry 10081 minutes", "bizTimeEntries", "minutes", "10081", "minutes", "");
    row("time entry without date", "bizTimeEntries", "date", "", "date", "");
    row("business file without content", "bizFiles", "dataUrl", "", "dataUrl", "");
    // The file content must be a data URL. A web address gives the unreadable-file message, as in
    // the attachment row at the end.
    row("business logo from the web", "bizFiles", "dataUrl", "'http://example.com/logo.png'",
        "dataUrl", "This file could not be read.");
    row("business file name 201", "bizFiles", "name", quoted(QString(201, u'x')), "name", "");
    // 1000001 is one past a million.
    row("invoice quantity over a million", "bizInvoices", "lines",
        "[{'id':'l1','quantity':1000001,'unitPriceCents':1}]", "lines.0.quantity", "");
    row("invoice line without price", "bizInvoices", "lines", "[{'id':'l1','quantity':1}]",
        "lines.0.unitPriceCents", "");
    row("invoice unknown status", "bizInvoices", "status", "'overdue'", "status", "");
    row("invoice sequence 0", "bizInvoices", "sequence", "0", "sequence", "");
    // The amount in the valid input is 12100, so 12101 exceeds it by one cent. The BTW is checked
    // against another field of the same record.
    row("expense BTW above amount", "bizExpenses", "btwCents", "12101", "btwCents",
        "The BTW cannot be more than the amount.");
    row("expense negative BTW", "bizExpenses", "btwCents", "-1", "btwCents",
        "The BTW is not a valid amount.");
    row("expense without amount", "bizExpenses", "amountCents", "", "amountCents", "");
    row("expense rate 101", "bizExpenses", "btwRate", "101", "btwRate", "");

    row("vault item without kind", "vaultItems", "kind", "", "kind", "");
    row("vault item blank title", "vaultItems", "title", "' '", "title", "Give it a name.");
    row("vault item reminder 731", "vaultItems", "remindDays", "731", "remindDays", "");
    row("vault item expiry not a date", "vaultItems", "expiryDate", "'2026-13-01'", "expiryDate",
        "");
    // One byte past the 5 MB of the row's name, counted as 5 × 1024 × 1024.
    row("attachment over 5 MB", "attachments", "size", "5242881", "size", "");
    row("attachment without content", "attachments", "dataUrl", "", "dataUrl", "");
    row("attachment content from the web", "attachments", "dataUrl",
        "'https://example.com/scan.pdf'", "dataUrl", "This file could not be read.");
}

void TestKindSchemas::invalidRecords()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(QString, path);
    QFETCH(QString, message);
    const Schema schema = schemaOf(kind);
    // The input is rebuilt from the valid one, so the changed field is the only thing wrong and
    // the reported path must be that field's.
    const QByteArray input = inputWith(kind, field, value);

    Issue issue;
    // The lenient read returns a null record and reports through the Issue instead of throwing.
    QVERIFY(schema.read(input, &issue).isNull());
    QCOMPARE(issue.path, path);
    if (!message.isEmpty())
        QCOMPARE(issue.message, message);
    QVERIFY(!issue.message.isEmpty());

    // failureOf runs the strict read and returns the Error it throws. Its kind, sub-kind and
    // message must match the lenient issue, so both readers report the same path and text.
    const Error error = testing::failureOf([&] { schema.readStrict(input); });
    QCOMPARE(error.kind(), Error::Kind::Validation);
    QCOMPARE(error.subKind(), path);
    QCOMPARE(error.message(), issue.message);
    // The same record given as a variant map fails the same way.
    const QVariantMap map = QJsonDocument::fromJson(input).object().toVariantMap();
    QVERIFY(schema.fromVariant(map).isNull());
}

// Values that are repaired while reading instead of refused.
void TestKindSchemas::repairs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("repaired"); // the field's JSON after reading

    // Values are passed raw here because inputWith applies json() to them later; the expected text
    // is converted now.
    const auto row = [](const char *tag, const char *kind, const char *field, const char *value,
                         const char *repaired) {
        QTest::newRow(tag) << QString(kind) << QString(field) << QByteArray(value)
                           << json(repaired);
    };
    // An unknown category, a non-text one or a null one falls back to 'other', and the record is
    // accepted; a known category is kept.
    row("deadline unknown category", "deadlines", "category", "'pets'", "'other'");
    row("deadline category not text", "deadlines", "category", "3", "'other'");
    row("deadline null category", "deadlines", "category", "null", "'other'");
    row("deadline known category kept", "deadlines", "category", "'tax'", "'tax'");
    row("deadline unknown repeat unit", "deadlines", "repeatUnit", "'day'", "'none'");
    // The repeat interval falls back to its default of 1 for 0, for 100 and for the text '2'; 99
    // is kept.
    row("deadline repeat interval 0", "deadlines", "repeatInterval", "0", "1");
    row("deadline repeat interval 100", "deadlines", "repeatInterval", "100", "1");
    row("deadline repeat interval text", "deadlines", "repeatInterval", "'2'", "1");
    row("deadline repeat interval kept", "deadlines", "repeatInterval", "99", "99");
    // Repairs reach nested items. An unknown ingredient section becomes 'Other' and the item's
    // other defaults are filled, so the whole array is compared.
    row("ingredient unknown section", "recipes", "ingredients",
        "[{'id':'i1','name':'Tofu','section':'Asian'}]",
        "[{'id':'i1','name':'Tofu','amount':null,'unit':'','note':'','section':'Other'}]");
    row("ingredient known section", "recipes", "ingredients",
        "[{'id':'i1','name':'Tofu','section':'Frozen'}]",
        "[{'id':'i1','name':'Tofu','amount':null,'unit':'','note':'','section':'Frozen'}]");
    // Grocery sections fall back to 'Other' the same way, for an unknown name or a value that is
    // not text.
    row("grocery unknown section", "groceryItems", "section", "'Deli'", "'Other'");
    row("grocery section not text", "groceryItems", "section", "false", "'Other'");
}

void TestKindSchemas::repairs()
{
    QFETCH(QString, kind);
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, repaired);
    const Schema schema = schemaOf(kind);
    const Record record = schema.readStrict(inputWith(kind, field, value));
    const QByteArray written = record.toJson();
    // The trailing comma matches because each repaired field has later fields, at least the
    // stamps. On failure the whole written record is printed.
    QVERIFY2(written.contains("\"" + field.toUtf8() + "\":" + repaired + ","), written.constData());
    // The repaired record reads back as it is.
    QCOMPARE(schema.readStrict(written), record);
}

// Null and a missing field are different answers where a kind keeps both:
// each is written back as it came, so exports and sync keep the difference.
void TestKindSchemas::nullAndMissingStayApart()
{
    const Schema vaultItem = schemaOf("vaultItems");
    const Record missing = vaultItem.readStrict(validInputs().value("vaultItems"));
    // A field left out stays absent and is not written. The same field given as null stays null,
    // is written as null, and keeps the null when read again.
    QVERIFY(missing.at(vault::VaultItemField::ExpiryDate).isAbsent());
    QVERIFY(!missing.toJson().contains("expiryDate"));
    const Record null = vaultItem.readStrict(inputWith("vaultItems", "expiryDate", "null"));
    QVERIFY(null.at(vault::VaultItemField::ExpiryDate).isNull());
    QVERIFY(null.toJson().contains("\"expiryDate\":null"));
    QCOMPARE(vaultItem.readStrict(null.toJson()), null);
    // A date that is given is kept as its text.
    const Record dated
        = vaultItem.readStrict(inputWith("vaultItems", "expiryDate", "'2031-04-30'"));
    QCOMPARE(dated.text(vault::VaultItemField::ExpiryDate), QString("2031-04-30"));

    // A nullable field with a default other than null: the expense rate is 21
    // when missing, and null ("other or mixed rates") stays null.
    const Schema expense = schemaOf("bizExpenses");
    // A missing rate gets the default 21, but an explicit null is not replaced by the default and
    // survives a round trip.
    QCOMPARE(expense.readStrict(validInputs().value("bizExpenses"))
                 .number(business::ExpenseField::BtwRate),
        21.0);
    const Record mixed = expense.readStrict(inputWith("bizExpenses", "btwRate", "null"));
    QVERIFY(mixed.at(business::ExpenseField::BtwRate).isNull());
    QCOMPARE(expense.readStrict(mixed.toJson()), mixed);
}

// The profile and the education settings are single records under a fixed
// key: a record without an id takes it, and no other id is accepted.
void TestKindSchemas::singleRecordsKeepTheirKey()
{
    const QByteArray stamps = json("{'createdAt':@T,'updatedAt':@T}");
    // A profile read from only its stamps takes the id 'profile'. It comes out identical to the
    // valid input's record, where the id was given.
    const Record profile = schemaOf("bizProfile").readStrict(stamps);
    QCOMPARE(profile.text(business::ProfileField::Id), QString("profile"));
    QCOMPARE(profile.toJson(),
        schemaOf("bizProfile").readStrict(validInputs().value("bizProfile")).toJson());
    // blank() also carries the fixed id, so a new profile needs no id from the caller.
    QCOMPARE(schemaOf("bizProfile").blank().text(business::ProfileField::Id), QString("profile"));

    // cycleStartYear is given because it has no default; the id still comes out as 'pe'.
    const Record settings
        = schemaOf("careerSettings")
              .readStrict(json("{'cycleStartYear':2024,'createdAt':@T,'updatedAt':@T}"));
    QCOMPARE(settings.text(growth::CareerSettingsField::Id), QString("pe"));
    QCOMPARE(settings.integer(growth::CareerSettingsField::CycleStartYear), 2024);
}

QTEST_GUILESS_MAIN(TestKindSchemas)
#include "tst_KindSchemas.moc"
