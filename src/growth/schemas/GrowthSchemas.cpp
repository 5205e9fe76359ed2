/*
 * Defines the record schemas for the growth features and registers them with the records Catalogue
 * under the names that the stored kinds use. Each schema function builds its Schema once, in a
 * function-local static, and returns a copy of it on every call. Larger schemas nest smaller ones:
 * goal embeds smart, woop, keyResult and milestone; journalEntry embeds review; media embeds
 * highlight; application embeds interview; wheelRating embeds wheelScore. The first call to a
 * parent therefore also builds its children. The option-list functions at the end supply the
 * allowed values for the Type::choice fields. registerKinds must run before the Catalogue can
 * resolve any of these names.
 */
#include "GrowthSchemas.h"

#include "Catalogue.h"
#include "FieldTypes.h"

namespace quillor::growth {

using records::FieldTypes;
using records::Schema;
using records::Type;

namespace {

// Converts the UTF-8 literals to QString, including the non-ASCII "⭐" icon default of lifeArea.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A calendar date, with no null allowed.
Type day()
{
    return Type::date();
}

// The same date type, but one that also accepts null. Used for deadlines and other optional days.
Type dayOrNull()
{
    return Type::date().orNull();
}

// A timestamp, used for every createdAt and updatedAt.
Type moment()
{
    return Type::timestamp();
}

// A number that falls back to 0 when no value is given. It is shared by each kind's "order" field.
Type order()
{
    return Type::number().withDefault(0);
}

} // namespace

// Goals ----------------------------------------------------------------------

Schema GrowthSchemas::smart()
{
    // Five optional texts, each capped at PlanTextLimit. The message is literal text, not derived
    // from the constant, so changing PlanTextLimit also means editing all five messages here and
    // in woop.
    static const Schema schema {
        { "specific",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "measurable",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "achievable",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "relevant",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "timeBound",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
    };
    return schema;
}

Schema GrowthSchemas::woop()
{
    // The four WOOP fields follow the same rule as smart: optional text up to PlanTextLimit, each
    // with its own copy of the literal message.
    static const Schema schema {
        { "wish", FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "outcome",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "obstacle",
            FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
        { "plan", FieldTypes::optionalText(PlanTextLimit, s("Keep this under 500 characters.")) },
    };
    return schema;
}

Schema GrowthSchemas::keyResult()
{
    // One string serves as both the range message and the general message, so a weight outside 0
    // to 100 and a non-number read the same to the user.
    static const QString weight = s("The weight is between 0 and 100.");
    // A key result without a weight gets 1, and one without a source gets "manual". "target" has
    // no default, only a message.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(120, s("Give the key result a name.")) },
        { "unit", FieldTypes::trimmedText(KeyResultUnitLimit) },
        { "start", Type::number().withDefault(0) },
        { "target", Type::number().message(s("Enter a target number.")) },
        { "current", Type::number().withDefault(0) },
        { "source", Type::choice(keyResultSources()).withDefault(s("manual")) },
        { "refId", FieldTypes::link() },
        { "weight", Type::number().range(0, 100, weight).message(weight).withDefault(1) },
    };
    return schema;
}

Schema GrowthSchemas::milestone()
{
    // Milestones word their weight message differently from key results, even though both use the
    // same 0 to 100 range and default of 1.
    static const QString weight = s("The weight is a number between 0 and 100.");
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(120, s("Give the milestone a name.")) },
        { "date", dayOrNull() },
        { "done", Type::boolean().withDefault(false) },
        { "doneAt", Type::timestamp().orNull() },
        { "weight", Type::number().range(0, 100, weight).message(weight).withDefault(1) },
    };
    return schema;
}

Schema GrowthSchemas::goal()
{
    // Nested records are declared with Type::object and Type::list over the child schema
    // functions. Their defaults are an empty map or list, so a goal created without plans or key
    // results still carries the containers. The default color is the first entry of goalColors.
    // However, FieldTypes::color is not tied to that list here, so other colors are not rejected
    // by this schema. "checkinDay" takes seven integer values, 0 through 6, and defaults to 0.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title",
            FieldTypes::name(GoalTitleLimit, s("Give the goal a name."),
                s("Keep the name under 120 characters.")) },
        { "description",
            FieldTypes::trimmedText(
                GoalDescriptionLimit, s("Keep the description under 2,000 characters.")) },
        { "deadline", dayOrNull() },
        { "color", FieldTypes::color(s("#0A84FF")) },
        { "taskIds", FieldTypes::links() },
        { "habitIds", FieldTypes::links() },
        { "status", Type::choice(goalStatuses()).withDefault(s("active")) },
        { "achievedAt", Type::timestamp().orNull() },
        { "areaId", FieldTypes::link() },
        { "dreamId", FieldTypes::link() },
        { "parentId", FieldTypes::link() },
        { "timeframe", Type::choice(timeframes()).withDefault(s("none")) },
        { "startDate", dayOrNull() },
        { "health", Type::choice(healths()).withDefault(s("onTrack")) },
        { "smart", Type::object(smart()).withDefault(QVariantMap {}) },
        { "woop", Type::object(woop()).withDefault(QVariantMap {}) },
        { "keyResults", Type::list(Type::object(keyResult())).withDefault(QVariantList {}) },
        { "milestones", Type::list(Type::object(milestone())).withDefault(QVariantList {}) },
        { "noteIds", FieldTypes::links() },
        { "checkinDay", Type::integer().range(0, 6).withDefault(0) },
        { "reflection", FieldTypes::optionalText(GoalReflectionLimit) },
        { "order", order() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::checkin()
{
    // "krValues" is a map whose keys this schema leaves open. Only each value is checked, as a
    // number labelled "key result values" in messages. "confidence" is an integer from 1 to 10
    // with no default.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "goalId", FieldTypes::id() },
        { "date", day() },
        { "confidence", Type::integer().range(1, 10) },
        { "wentWell", FieldTypes::optionalText(2000) },
        { "blocker", FieldTypes::optionalText(2000) },
        { "nextStep", FieldTypes::optionalText(300) },
        { "nextTaskId", FieldTypes::link() },
        { "krValues",
            Type::map(Type::number().label(s("key result values"))).withDefault(QVariantMap {}) },
        { "progress", Type::number().withDefault(0) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Dreams and letters -----------------------------------------------------------

Schema GrowthSchemas::dream()
{
    // "costCents" and "targetYear" are nullable integers. The year must lie between 1900 and 2200.
    // "currency" defaults to "EUR" but is free text, not a choice. "photos" holds at most
    // MaxDreamPhotos pictures.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(120, s("Give the dream a name.")) },
        { "description", FieldTypes::optionalText(3000) },
        { "areaId", FieldTypes::link() },
        { "cover", FieldTypes::picture().orNull() },
        { "size", Type::choice(dreamSizes()).withDefault(s("big")) },
        { "status", Type::choice(dreamStatuses()).withDefault(s("dreaming")) },
        { "targetYear",
            Type::integer().range(1900, 2200).message(s("Enter a year like 2028.")).orNull() },
        { "costCents", Type::integer().min(0).orNull() },
        { "currency", Type::text().withDefault(s("EUR")) },
        { "why", FieldTypes::optionalText(2000) },
        { "notes", FieldTypes::optionalText(5000) },
        { "achievedOn", dayOrNull() },
        { "reflection", FieldTypes::optionalText(5000) },
        { "photos",
            Type::list(FieldTypes::picture()).max(MaxDreamPhotos).withDefault(QVariantList {}) },
        { "letGoReason", FieldTypes::optionalText(1000) },
        { "letGoOn", dayOrNull() },
        { "order", order() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::letter()
{
    // The body uses plain Type::text with a cap, not a FieldTypes helper. "openOn" is a
    // required-shaped day with its own message, while "openedAt" stays null until set.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(120, s("Give the letter a title.")) },
        { "body", Type::text().max(LetterBodyLimit) },
        { "openOn", day().message(s("Pick the day it may be opened.")) },
        { "goalId", FieldTypes::link() },
        { "openedAt", Type::timestamp().orNull() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Journal and notes ------------------------------------------------------------

Schema GrowthSchemas::review()
{
    // The record does not limit the prompts; the journal page does.
    static const Schema schema {
        { "wins", Type::text().withDefault(QString()) },
        { "challenges", Type::text().withDefault(QString()) },
        { "lessons", Type::text().withDefault(QString()) },
        { "focus", Type::text().withDefault(QString()) },
    };
    return schema;
}

Schema GrowthSchemas::journalEntry()
{
    // An entry is keyed by FieldTypes::dayKey instead of a generated id. Gratitude is limited
    // twice: each line is trimmed and capped at GratitudeLineLimit, and the list holds at most
    // GratitudeLines items. "review" may be null or an object of the review schema.
    static const Schema schema {
        { "id", FieldTypes::dayKey() },
        { "mood", Type::integer().range(1, 5).orNull() },
        { "gratitude",
            Type::list(Type::text().trimmed().max(
                           GratitudeLineLimit, s("Keep each line under 300 characters.")))
                .max(GratitudeLines)
                .withDefault(QVariantList {}) },
        { "text",
            FieldTypes::optionalText(
                JournalTextLimit, s("This entry is too long (50,000 characters max).")) },
        { "review", Type::object(review()).orNull() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::note()
{
    // Title and body are both optional text. This lets an untouched new note pass validation with
    // both empty. The body's message also suggests splitting the note when it exceeds
    // NoteBodyLimit.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title",
            FieldTypes::optionalText(NoteTitleLimit, s("Keep the title under 200 characters.")) },
        { "body",
            FieldTypes::optionalText(NoteBodyLimit,
                s("This note is too long (200,000 characters max). Split it into two notes.")) },
        { "folderId", FieldTypes::link() },
        { "tags", FieldTypes::texts() },
        { "pinned", Type::boolean().withDefault(false) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::noteFolder()
{
    // A folder has a required name capped at FolderNameLimit, an order number defaulting to 0 and
    // only a createdAt, with no updatedAt.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name",
            FieldTypes::name(FolderNameLimit, s("Give the folder a name."),
                s("Keep the name under 60 characters.")) },
        { "order", order() },
        { "createdAt", moment() },
    };
    return schema;
}

// Reading and media ------------------------------------------------------------

Schema GrowthSchemas::highlight()
{
    // A highlight needs text, up to 5000 characters. Its location is optional trimmed text up to
    // 60 characters.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "text", FieldTypes::name(5000, s("A highlight needs some text.")) },
        { "location", FieldTypes::trimmedText(60) },
        { "createdAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::media()
{
    // "kind" is a choice with no default, so a media record is expected to name one of mediaKinds.
    // "rating" is 1 to 5 or null.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "kind", Type::choice(mediaKinds()) },
        { "title",
            FieldTypes::name(MediaTitleLimit, s("Give it a title."),
                s("Keep the title under 200 characters.")) },
        { "creator", FieldTypes::trimmedText(120, s("Keep this under 120 characters.")) },
        { "status", Type::choice(mediaStatuses()).withDefault(s("want")) },
        { "rating", Type::integer().range(1, 5).orNull() },
        { "startedOn", dayOrNull() },
        { "finishedOn", dayOrNull() },
        { "notes", FieldTypes::optionalText(MediaNotesLimit) },
        { "highlights", Type::list(Type::object(highlight())).withDefault(QVariantList {}) },
        { "tags", FieldTypes::texts() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::readingGoal()
{
    // One reading goal per yearKey. The target is a whole number from 1 to 1000, with a single
    // message for any value outside that range.
    static const Schema schema {
        { "id", FieldTypes::yearKey() },
        { "target", Type::integer().range(1, 1000, s("Enter a whole number from 1 to 1000.")) },
        { "goalId", FieldTypes::link() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Job applications and career files --------------------------------------------

Schema GrowthSchemas::interview()
{
    // Interviewers, questions and notes are capped but not trimmed, while "round" goes through
    // trimmedText.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "date", day() },
        { "round", FieldTypes::trimmedText(80) },
        { "interviewers", Type::text().max(300) },
        { "questions", Type::text().max(5000) },
        { "notes", Type::text().max(5000) },
        { "followUpSent", Type::boolean().withDefault(false) },
    };
    return schema;
}

Schema GrowthSchemas::application()
{
    // The two salary bounds are checked separately, each only for being at least 0 or null.
    // Nothing here compares min to max.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "company", FieldTypes::name(120, s("Enter the company name.")) },
        { "role", FieldTypes::trimmedText(120) },
        { "location", FieldTypes::trimmedText(120) },
        { "link", FieldTypes::webLink(1000) },
        { "salaryMinCents", Type::integer().min(0).orNull() },
        { "salaryMaxCents", Type::integer().min(0).orNull() },
        { "stage", Type::choice(stages()).withDefault(s("saved")) },
        { "appliedDate", dayOrNull() },
        { "responseDate", dayOrNull() },
        { "contactPerson", FieldTypes::trimmedText(200) },
        { "source", FieldTypes::trimmedText(120) },
        { "cvFileId", FieldTypes::link() },
        { "coverLetterFileId", FieldTypes::link() },
        { "notes", FieldTypes::optionalText(10000) },
        { "nextAction", FieldTypes::trimmedText(200) },
        { "nextActionDate", dayOrNull() },
        { "reminderTaskId", FieldTypes::link() },
        { "interviews", Type::list(Type::object(interview())).withDefault(QVariantList {}) },
        { "order", order() },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::careerFile()
{
    // Standard Base64 of at most CareerFileLimit bytes.
    static constexpr qint64 DataLimit = (CareerFileLimit + 2) / 3 * 4;
    // The limit rounds the byte count up to whole 3-byte groups, then counts 4 characters per
    // group. For example, a CareerFileLimit of 10 gives (10 + 2) / 3 * 4 = 12 / 3 * 4 = 16
    // characters. "size" is checked against the byte limit itself.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", Type::text().max(255) },
        { "type", Type::text().max(120).withDefault(s("application/octet-stream")) },
        { "size", Type::integer().range(0, double(CareerFileLimit)) },
        { "data", Type::text().max(double(DataLimit)) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Education --------------------------------------------------------------------

Schema GrowthSchemas::careerSettings()
{
    // The cycle's first year has no fixed default: a settings record is
    // written only when the user saves it, with the year then chosen.
    static const QString hours = s("Enter hours as a number, like 40.");
    // The id is the literal "pe" and defaults to it, so this kind holds a single record. The
    // categories default is a fresh QVariantList copied from defaultPeCategories, and each
    // category is trimmed text of 1 to 80 characters.
    static const Schema schema {
        { "id", Type::literal(s("pe")).withDefault(s("pe")) },
        { "categories",
            Type::list(Type::text().trimmed().min(1).max(80))
                .withDefault(
                    QVariantList(defaultPeCategories().cbegin(), defaultPeCategories().cend())) },
        { "yearlyTargetHours",
            Type::number().range(0, 10000, hours).message(hours).withDefault(40) },
        { "cycleYears",
            Type::integer().range(1, 10, s("A cycle is 1 to 10 years.")).withDefault(3) },
        { "cycleStartYear",
            Type::integer()
                .range(1900, 3000)
                .message(s("Enter the year the cycle started, like 2025.")) },
        { "cycleTargetHours",
            Type::number().range(0, 100000, hours).message(hours).withDefault(120) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::activity()
{
    // Hours range from 0 to 1000. Nothing in this schema reads the formats its message mentions;
    // it only checks the number.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "activity", FieldTypes::name(200, s("Describe the activity.")) },
        { "provider", FieldTypes::trimmedText(120) },
        { "date", day() },
        { "hours", Type::number().range(0, 1000).message(s("Enter the hours, like 1,5 or 1:30.")) },
        { "category", FieldTypes::optionalText(80) },
        { "certificateFileId", FieldTypes::link() },
        { "notes", FieldTypes::optionalText(5000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::course()
{
    // "progress" is an integer percentage from 0 to 100. "remindDaysBefore" defaults to 60 and
    // accepts 0 to 365.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "title", FieldTypes::name(200, s("Give it a name.")) },
        { "kind", Type::choice(courseKinds()).withDefault(s("course")) },
        { "provider", FieldTypes::trimmedText(120) },
        { "status", Type::choice(courseStatuses()).withDefault(s("planned")) },
        { "progress", Type::integer().range(0, 100).withDefault(0) },
        { "startDate", dayOrNull() },
        { "completedDate", dayOrNull() },
        { "expiryDate", dayOrNull() },
        { "remindDaysBefore",
            Type::integer().range(0, 365, s("Enter 0 to 365 days.")).withDefault(60) },
        { "reminderTaskId", FieldTypes::link() },
        { "certificateFileId", FieldTypes::link() },
        { "link", FieldTypes::webLink(1000) },
        { "notes", FieldTypes::optionalText(5000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

// Life areas, Wheel of Life, year themes ---------------------------------------

Schema GrowthSchemas::lifeArea()
{
    // The icon default "⭐" relies on s() decoding UTF-8. Its cap of 8 applies to that text as the
    // text type measures it.
    static const Schema schema {
        { "id", FieldTypes::id() },
        { "name", FieldTypes::name(AreaNameLimit, s("Give the area a name.")) },
        { "color", FieldTypes::color(s("#0A84FF")) },
        { "icon", Type::text().max(8).withDefault(s("⭐")) },
        { "archived", Type::boolean().withDefault(false) },
        { "order", order() },
        { "vision", FieldTypes::optionalText(3000) },
        { "why", FieldTypes::optionalText(1000) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::wheelScore()
{
    // A score is an integer from 1 to 10 with no default. The note is trimmed text up to 500
    // characters.
    static const Schema schema {
        { "score", Type::integer().range(1, 10) },
        { "note", FieldTypes::trimmedText(500) },
    };
    return schema;
}

Schema GrowthSchemas::wheelRating()
{
    // Keyed by month. "scores" maps open keys to wheelScore objects and defaults to an empty map.
    static const Schema schema {
        { "id", FieldTypes::monthKey() },
        { "scores", Type::map(Type::object(wheelScore())).withDefault(QVariantMap {}) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

Schema GrowthSchemas::yearTheme()
{
    // One theme per yearKey, trimmed and capped at YearThemeLimit.
    static const Schema schema {
        { "id", FieldTypes::yearKey() },
        { "theme", Type::text().trimmed().max(YearThemeLimit) },
        { "createdAt", moment() },
        { "updatedAt", moment() },
    };
    return schema;
}

void GrowthSchemas::registerKinds()
{
    using records::Catalogue;
    // Each call builds the schema on first use, then hands it to the Catalogue under the kind's
    // name. Several of these names differ from the function names, such as "futureLetters" for
    // letter and "peActivities" for activity.
    Catalogue::registerSchema(u"goals", goal());
    Catalogue::registerSchema(u"goalCheckins", checkin());
    Catalogue::registerSchema(u"dreams", dream());
    Catalogue::registerSchema(u"futureLetters", letter());
    Catalogue::registerSchema(u"journal", journalEntry());
    Catalogue::registerSchema(u"notes", note());
    Catalogue::registerSchema(u"noteFolders", noteFolder());
    Catalogue::registerSchema(u"media", media());
    Catalogue::registerSchema(u"readingGoals", readingGoal());
    Catalogue::registerSchema(u"careerApplications", application());
    Catalogue::registerSchema(u"careerFiles", careerFile());
    Catalogue::registerSchema(u"careerSettings", careerSettings());
    Catalogue::registerSchema(u"peActivities", activity());
    Catalogue::registerSchema(u"courses", course());
    Catalogue::registerSchema(u"lifeAreas", lifeArea());
    Catalogue::registerSchema(u"wheelRatings", wheelRating());
    Catalogue::registerSchema(u"yearThemes", yearTheme());
}

// Option lists -----------------------------------------------------------------

const QStringList &GrowthSchemas::goalStatuses()
{
    // The option lists are built once and returned by reference. The stored values must match
    // these strings exactly.
    static const QStringList list { s("active"), s("achieved"), s("archived") };
    return list;
}

const QStringList &GrowthSchemas::timeframes()
{
    static const QStringList list { s("none"), s("year"), s("quarter"), s("month"), s("custom") };
    return list;
}

const QStringList &GrowthSchemas::healths()
{
    static const QStringList list { s("notStarted"), s("onTrack"), s("atRisk"), s("offTrack") };
    return list;
}

const QStringList &GrowthSchemas::keyResultSources()
{
    static const QStringList list { s("manual"), s("habitRate"), s("habitCount"), s("listDone"),
        s("books") };
    return list;
}

const QStringList &GrowthSchemas::goalColors()
{
    // Eight hex colors, the first of which matches the default color of goals and life areas.
    static const QStringList list { s("#0A84FF"), s("#30D158"), s("#FF9F0A"), s("#FF375F"),
        s("#BF5AF2"), s("#40C8E0"), s("#FFD60A"), s("#8E8E93") };
    return list;
}

const QStringList &GrowthSchemas::dreamSizes()
{
    static const QStringList list { s("small"), s("big"), s("lifetime") };
    return list;
}

const QStringList &GrowthSchemas::dreamStatuses()
{
    static const QStringList list { s("dreaming"), s("planning"), s("inProgress"), s("achieved"),
        s("letGo") };
    return list;
}

const QStringList &GrowthSchemas::mediaKinds()
{
    static const QStringList list { s("book"), s("film"), s("series"), s("podcast") };
    return list;
}

const QStringList &GrowthSchemas::mediaStatuses()
{
    static const QStringList list { s("want"), s("inProgress"), s("done"), s("abandoned") };
    return list;
}

const QStringList &GrowthSchemas::stages()
{
    static const QStringList list { s("saved"), s("applied"), s("interview"), s("offer"),
        s("rejected"), s("withdrawn") };
    return list;
}

const QStringList &GrowthSchemas::courseKinds()
{
    static const QStringList list { s("course"), s("certification") };
    return list;
}

const QStringList &GrowthSchemas::courseStatuses()
{
    // "in_progress" is spelled with an underscore here, while media and dream statuses use
    // "inProgress". Code shared across kinds must compare against each list's own spelling.
    static const QStringList list { s("planned"), s("in_progress"), s("completed"), s("paused"),
        s("dropped") };
    return list;
}

const QStringList &GrowthSchemas::defaultPeCategories()
{
    // These names seed the default categories of careerSettings. Changing them affects only
    // records that take the default.
    static const QStringList list { s("Technical"), s("Professional skills"), s("Ethics"),
        s("Other") };
    return list;
}

} // namespace quillor::growth
