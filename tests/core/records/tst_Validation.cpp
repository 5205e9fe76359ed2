/*
 * Checks how a Schema validates task records and settings: which inputs are accepted, which issue
 * path and message each failure reports, and what is trimmed, repaired or filled in. Most cases
 * start from minimalTaskJson() and change one field through taskWith. Each input then goes through
 * the JSON reader and the variant reader, in lenient form (a null Record plus an Issue) and strict
 * form (a thrown Error), and all of them must agree. Further cases cover defaults, dropped unknown
 * members, revalidation after set(), per-field fallbacks, map values, and the id and timestamp
 * helpers in Conventions.
 */
#include "TestSchemas.h"

#include "Clock.h"
#include "Conventions.h"
#include "Error.h"
#include "Schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quillor;
using namespace quillor::records;
using namespace quillor::records::test;

namespace {

// The minimal task with one field replaced (or removed, for an empty value text).
QByteArray taskWith(const QString &field, const QByteArray &valueJson)
{
    // Works on the parsed object instead of editing text, so the result is well-formed JSON
    // whatever the field.
    QJsonObject task = QJsonDocument::fromJson(minimalTaskJson()).object();
    if (valueJson.isEmpty()) {
        task.remove(field);
    } else {
        // The value is wrapped in brackets because fromJson accepts only an array or object at the
        // top level, so a bare string or number would not parse alone.
        const QJsonDocument value = QJsonDocument::fromJson("[" + valueJson + "]");
        // A value that fails to parse gives an empty document, and the assert stops such a
        // malformed row in debug builds.
        Q_ASSERT(value.isArray());
        task.insert(field, value.array().first());
    }
    return QJsonDocument(task).toJson(QJsonDocument::Compact);
}

// Shows that text limits count UTF-16 code units: 100 of these fill a 200-character limit exactly.
const QString Emoji = QStringLiteral("\U0001F600"); // two UTF-16 code units

} // namespace

// QTest runs each slot as a case; each _data slot supplies rows that the slot of the same name
// reads with QFETCH.
class TestValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data();
    void fields();
    void wholeRecordFailures_data();
    void wholeRecordFailures();
    void defaultsFilledUnknownFieldsDropped();
    void textsTrimmedBeforeLimits();
    void revalidatesChangedRecords();
    void fallbackRepairsFieldByField();
    void mapValuesAreChecked();
    void conventions();
};

// Each row changes one field of a valid task. Every row runs through the JSON
// reader, the variant reader, strict and lenient, which must all agree.
void TestValidation::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("value"); // JSON text; empty: the field is left out
    QTest::addColumn<QString>("path");     // empty: the record is valid
    QTest::addColumn<QString>("message");

    // Turns a QString into its JSON string literal, quotes included, by writing a one-element
    // array and dropping the brackets. For example, Buy milk becomes "Buy milk" with Qt's
    // escaping.
    const auto text = [](const QString &s) {
        return QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };

    // Texts: the kind's own messages, trimming, UTF-16 limits.
    QTest::newRow("title ok") << "title" << text("Buy milk") << "" << "";
    // A missing title, an empty or blank one and a non-text value all give the same title message.
    QTest::newRow("title missing") << "title" << QByteArray() << "title" << "Give the task a title.";
    QTest::newRow("title empty") << "title" << text("") << "title" << "Give the task a title.";
    QTest::newRow("title blank") << "title" << text(" \t\n ") << "title" << "Give the task a title.";
    QTest::newRow("title not text") << "title" << QByteArray("5") << "title" << "Give the task a title.";
    // 200 characters pass and 201 fail. Outer spaces are trimmed before the length check, so 204
    // characters with four spaces around them pass.
    QTest::newRow("title 200") << "title" << text(QString(200, u'x')) << "" << "";
    QTest::newRow("title 201") << "title" << text(QString(201, u'x')) << "title"
                               << "Keep the title under 200 characters.";
    QTest::newRow("title 200 after trim") << "title" << text("  " + QString(200, u'x') + "  ")
                                          << "" << "";
    // Each emoji counts as two units, so 100 emoji make 200 and pass, and one more letter makes
    // 201 and fails.
    QTest::newRow("title 100 emoji") << "title" << text(Emoji.repeated(100)) << "" << "";
    QTest::newRow("title 100 emoji and a letter")
        << "title" << text(Emoji.repeated(100) + "a") << "title"
        << "Keep the title under 200 characters.";
    QTest::newRow("notes generic limit") << "notes" << text(QString(5001, u'n')) << "notes"
                                         << "Keep the notes under 5000 characters.";
    // A missing id gives "Fill in", while a present null gives the general "Check" message, so
    // absent and null are told apart.
    QTest::newRow("id required") << "id" << QByteArray() << "id" << "Fill in the id.";
    QTest::newRow("id null") << "id" << QByteArray("null") << "id" << "Check the id.";

    // Nullable texts, choices.
    QTest::newRow("listId null") << "listId" << QByteArray("null") << "" << "";
    QTest::newRow("listId number") << "listId" << QByteArray("7") << "listId" << "Check the list id.";
    QTest::newRow("priority high") << "priority" << text("high") << "" << "";
    QTest::newRow("priority unknown") << "priority" << text("urgent") << "priority"
                                      << "Choose a valid priority.";
    // Choices must match exactly, including case.
    QTest::newRow("priority case") << "priority" << text("High") << "priority"
                                   << "Choose a valid priority.";

    // Dates, times, moments: exact forms and real calendar days.
    QTest::newRow("leap day") << "dueDate" << text("2024-02-29") << "" << "";
    QTest::newRow("no leap day") << "dueDate" << text("2023-02-29") << "dueDate"
                                 << "Enter a valid date for the due date.";
    QTest::newRow("century not leap") << "dueDate" << text("1900-02-29") << "dueDate"
                                      << "Enter a valid date for the due date.";
    QTest::newRow("400 years leap") << "dueDate" << text("2000-02-29") << "" << "";
    QTest::newRow("April 31") << "dueDate" << text("2024-04-31") << "dueDate"
                              << "Enter a valid date for the due date.";
    // Dates need the exact yyyy-MM-dd form, so one-digit parts or an added time part fail.
    QTest::newRow("short date") << "dueDate" << text("2024-3-1") << "dueDate"
                                << "Enter a valid date for the due date.";
    QTest::newRow("date with time") << "dueDate" << text("2024-03-01T10:00") << "dueDate"
                                    << "Enter a valid date for the due date.";
    QTest::newRow("month 13") << "dueDate" << text("2024-13-01") << "dueDate"
                              << "Enter a valid date for the due date.";
    // The minimal task has no due date, so even a well-formed time fails, with its own message.
    QTest::newRow("time without date") << "dueTime" << text("09:30") << "dueTime"
                                       << "Pick a date before a time.";
    // Times run from 00:00 to 23:59, so 24:00 and times with seconds are refused.
    QTest::newRow("midnight is 00:00") << "dueTime" << text("24:00") << "dueTime"
                                       << "Enter a valid time for the due time.";
    QTest::newRow("time seconds") << "dueTime" << text("09:30:00") << "dueTime"
                                  << "Enter a valid time for the due time.";
    // Moments need milliseconds and the Z suffix; an offset or second 60 is refused.
    QTest::newRow("moment without ms") << "createdAt" << text("2024-03-01T08:00:00Z")
                                       << "createdAt" << "Check the created at.";
    QTest::newRow("moment with zone") << "createdAt" << text("2024-03-01T08:00:00.000+01:00")
                                      << "createdAt" << "Check the created at.";
    QTest::newRow("moment 60 s") << "completedAt" << text("2024-03-01T08:00:60.000Z")
                                 << "completedAt" << "Check the completed at.";

    // Numbers.
    QTest::newRow("integral number as integer") << "occurrence" << QByteArray("2.0") << "" << "";
    QTest::newRow("fraction as integer") << "occurrence" << QByteArray("1.5") << "occurrence"
                                         << "Use a whole number for the occurrence.";
    QTest::newRow("integer below min") << "occurrence" << QByteArray("0") << "occurrence"
                                       << "Use a number of at least 1 for the occurrence.";
    QTest::newRow("integer as text") << "occurrence" << QByteArray("\"2\"") << "occurrence"
                                     << "Check the occurrence.";
    QTest::newRow("number fraction") << "order" << QByteArray("2.75") << "" << "";
    // A number field accepts a double as large as 1e308.
    QTest::newRow("number huge") << "order" << QByteArray("1e308") << "" << "";
    // A boolean field does not accept 1.
    QTest::newRow("boolean as number") << "completed" << QByteArray("1") << "completed"
                                       << "Check the completed.";

    // Lists: item limits, the list's limit, the path of the failing item.
    QTest::newRow("tags") << "tags" << QByteArray(R"([" home ","work"])") << "" << "";
    // A failing item puts its index in the path, here tags.1 for the second item.
    QTest::newRow("tag too long") << "tags" << "[\"ok\"," + text(QString(31, u't')) + "]"
                                  << "tags.1" << "Keep the tag under 30 characters.";
    QTest::newRow("tag not text") << "tags" << QByteArray(R"(["ok",3])") << "tags.1"
                                  << "Check the tag.";
    // 20 repeats plus a last item make 21 tags, one over the limit, and the failure is reported on
    // the list itself.
    QTest::newRow("21 tags") << "tags" << "[" + QByteArray("\"t\",").repeated(20) + "\"t\"]"
                             << "tags" << "Use at most 20 tags.";
    QTest::newRow("tags not a list") << "tags" << text("home") << "tags" << "Check the tags.";

    // Nested objects in a list.
    QTest::newRow("subtask ok") << "subtasks" << QByteArray(R"([{"id":"s1","title":"Milk"}])")
                                << "" << "";
    // Paths inside nested records join field names and indexes with dots, as in subtasks.0.title.
    QTest::newRow("subtask title blank") << "subtasks"
                                         << QByteArray(R"([{"id":"s1","title":"  "}])")
                                         << "subtasks.0.title" << "Give the subtask a title.";
    QTest::newRow("second subtask without id")
        << "subtasks" << QByteArray(R"([{"id":"s1","title":"a"},{"title":"b"}])")
        << "subtasks.1.id" << "Fill in the id.";
    // An item that is not an object gets the list's general message at the item's path.
    QTest::newRow("subtask not an object") << "subtasks" << QByteArray(R"(["milk"])")
                                           << "subtasks.0" << "Check the subtasks.";

    // A nested rule with a tagged union.
    QTest::newRow("rule never") << "recurrence"
                                << QByteArray(R"({"freq":"daily","interval":1,"end":{"type":"never"}})")
                                << "" << "";
    QTest::newRow("rule after count")
        << "recurrence"
        << QByteArray(R"({"freq":"weekly","interval":2,"weekdays":[1,5],"end":{"type":"afterCount","count":3}})")
        << "" << "";
    QTest::newRow("rule count zero")
        << "recurrence"
        << QByteArray(R"({"freq":"daily","interval":1,"end":{"type":"afterCount","count":0}})")
        << "recurrence.end.count" << "Use a number from 1 to 999 for the count.";
    QTest::newRow("rule unknown end")
        << "recurrence"
        << QByteArray(R"({"freq":"daily","interval":1,"end":{"type":"sometimes"}})")
        << "recurrence.end.type" << "Choose a valid type.";
    // A missing tag is reported on type, the same way as an unknown one.
    QTest::newRow("rule end without tag")
        << "recurrence" << QByteArray(R"({"freq":"daily","interval":1,"end":{"count":3}})")
        << "recurrence.end.type" << "Choose a valid type.";
    QTest::newRow("rule end on date without date")
        << "recurrence" << QByteArray(R"({"freq":"daily","interval":1,"end":{"type":"onDate"}})")
        << "recurrence.end.date" << "Fill in the date.";
    QTest::newRow("rule end on bad date")
        << "recurrence"
        << QByteArray(R"({"freq":"daily","interval":1,"end":{"type":"onDate","date":"2025-02-30"}})")
        << "recurrence.end.date" << "Enter a valid date for the date.";
    // Weekdays run from 1 to 7, so 8 fails at index 1.
    QTest::newRow("rule bad weekday")
        << "recurrence" << QByteArray(R"({"freq":"weekly","interval":1,"weekdays":[1,8]})")
        << "recurrence.weekdays.1" << "Use a number from 1 to 7 for the weekdays.";
    // interval must be given; weekdays and end may be left out, as the rule never row shows.
    QTest::newRow("rule interval missing") << "recurrence" << QByteArray(R"({"freq":"daily"})")
                                           << "recurrence.interval" << "Fill in the interval.";
}

void TestValidation::fields()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, value);
    QFETCH(QString, path);
    QFETCH(QString, message);

    const QByteArray json = taskWith(field, value);
    const bool valid = path.isEmpty();
    const Schema schema = taskSchema();
    // The variant input comes from Qt's parser, so both readers get the same values through
    // different entry points.
    const QVariantMap variant = QJsonDocument::fromJson(json).object().toVariantMap();

    Issue jsonIssue;
    // read and fromVariant are the lenient forms: they return a null Record and fill the Issue
    // instead of throwing.
    const Record fromJson = schema.read(json, &jsonIssue);
    Issue variantIssue;
    const Record fromVariant = schema.fromVariant(variant, &variantIssue);
    QCOMPARE(!fromJson.isNull(), valid);
    QCOMPARE(!fromVariant.isNull(), valid);
    // Lenient without asking why gives the same answer.
    QCOMPARE(schema.read(json).isNull(), !valid);

    if (valid) {
        // On success both readers must build equal records, and the strict reader must not throw.
        QCOMPARE(fromJson, fromVariant);
        QVERIFY_THROWS_NO_EXCEPTION(schema.readStrict(json));
        return;
    }
    QCOMPARE(jsonIssue.path, path);
    QCOMPARE(jsonIssue.message, message);
    QCOMPARE(variantIssue.path, path);
    QCOMPARE(variantIssue.message, message);
    // The strict form throws an Error of kind Validation whose message is the issue message and
    // whose subKind holds the path.
    try {
        schema.fromVariantStrict(variant);
        // Reached only when no exception was thrown.
        QFAIL("strict validation accepted an invalid record");
    } catch (const Error &error) {
        QCOMPARE(error.kind(), Error::Kind::Validation);
        QCOMPARE(error.message(), message);
        QCOMPARE(error.subKind(), path);
    }
}

void TestValidation::wholeRecordFailures_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    // Input that does not parse, including bytes that are not valid UTF-8, gets the "not valid
    // JSON" message. Valid JSON whose top level is not an object gets "could not be read".
    QTest::newRow("truncated") << minimalTaskJson().chopped(3) << "This record is not valid JSON.";
    QTest::newRow("not JSON") << QByteArray("task") << "This record is not valid JSON.";
    QTest::newRow("invalid UTF-8") << QByteArray("{\"id\":\"\xff\"}") << "This record is not valid JSON.";
    QTest::newRow("list") << QByteArray("[1,2]") << "This record could not be read.";
    QTest::newRow("null") << QByteArray("null") << "This record could not be read.";
}

void TestValidation::wholeRecordFailures()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    Issue issue;
    QVERIFY(taskSchema().read(json, &issue).isNull());
    // Whole-record failures have an empty path, since no single field is at fault.
    QCOMPARE(issue.path, QString());
    QCOMPARE(issue.message, message);
    QVERIFY_THROWS_EXCEPTION(Error, taskSchema().readStrict(json));
}

void TestValidation::defaultsFilledUnknownFieldsDropped()
{
    // Members come out of schema order, with an unknown colour at the top and an unknown extra
    // inside a subtask; many fields are left out.
    const QByteArray json = R"({"colour":"red","updatedAt":"2024-03-01T08:00:00.000Z",)"
                            R"("subtasks":[{"title":"Milk","id":"s1","extra":{"a":[1]}}],)"
                            R"("id":"t1","title":"Buy milk","createdAt":"2024-03-01T08:00:00.000Z",)"
                            R"("recurrence":{"interval":1,"freq":"daily"}})";
    const Record task = taskSchema().readStrict(json);

    QCOMPARE(task.text(Notes), QString(""));
    QCOMPARE(task.text(Priority), QString("none"));
    QVERIFY(task.at(ListId).isNull());
    QCOMPARE(task.integer(Occurrence), 1);
    // order takes its default as a double, even though it is written as 0.
    QCOMPARE(task.at(Order).kind(), Value::Kind::Double);
    QVERIFY(task.at(Scores).isAbsent()); // optional: stays out
    QCOMPARE(task.list(Subtasks).size(), 1);
    // Index 2 of a subtask is done, following the stored order id, title, done.
    QCOMPARE(task.list(Subtasks).first().toRecord().boolean(2), false);
    // Index 4 of the recurrence is end: freq, interval and weekdays come first, then the optional
    // anchorDay at 3, which is left out here. Index 0 of end is type, which defaults to never.
    QCOMPARE(task.record(Recurrence).record(4).text(0), QString("never"));
    // Looking up a name the schema lacks gives absent, since unknown members are dropped on
    // reading.
    QVERIFY(task.value(u"colour").isAbsent());

    // The stored form: every field in schema order, defaults written out,
    // unknown members gone, the optional map left out.
    QCOMPARE(task.toJson(),
             QByteArray(R"({"id":"t1","title":"Buy milk","notes":"","listId":null,"priority":"none",)"
                        R"("tags":[],"dueDate":null,"dueTime":null,)"
                        R"("recurrence":{"freq":"daily","interval":1,"weekdays":[],"end":{"type":"never"}},)"
                        R"("occurrence":1,"subtasks":[{"id":"s1","title":"Milk","done":false}],)"
                        R"("completed":false,"completedAt":null,"order":0,)"
                        R"("createdAt":"2024-03-01T08:00:00.000Z","updatedAt":"2024-03-01T08:00:00.000Z"})"));

    // The blank record of a schema holds the same defaults.
    const Record blank = taskSchema().blank();
    // blank() fills defaults, but a required field with no default, such as title, stays absent.
    QCOMPARE(blank.at(Tags), task.at(Tags));
    QCOMPARE(blank.at(Priority), task.at(Priority));
    QVERIFY(blank.at(Title).isAbsent());
}

void TestValidation::textsTrimmedBeforeLimits()
{
    QVariantMap input = taskSchema().readStrict(minimalTaskJson()).toVariantMap();
    input["title"] = "\t  Buy milk \n";
    // Trimming removes outer whitespace only; the inner newline stays.
    input["notes"] = QString("  two\nlines  ");
    input["tags"] = QStringList{"  home", "work  "};
    input["id"] = " t1 "; // ids are not free text: kept as given
    const Record task = taskSchema().fromVariantStrict(input);
    QCOMPARE(task.text(Title), QString("Buy milk"));
    QCOMPARE(task.text(Notes), QString("two\nlines"));
    QCOMPARE(task.list(Tags), (ValueList{"home", "work"}));
    QCOMPARE(task.id(), QString(" t1 "));

    // A lone surrogate cannot be stored as UTF-8: it is replaced, never lost
    // as a whole record later.
    input["title"] = QString(QChar(0xD83D)) + "x";
    const Record repaired = taskSchema().fromVariantStrict(input);
    // Length 2: the surrogate became one replacement character, followed by x.
    QCOMPARE(repaired.text(Title).size(), 2);
    // The repaired text survives a write and a strict read unchanged.
    QCOMPARE(taskSchema().readStrict(repaired.toJson()), repaired);
}

void TestValidation::revalidatesChangedRecords()
{
    const Schema schema = taskSchema();
    const Record stored = schema.readStrict(minimalTaskJson());

    Record edited = stored;
    // set() leaves the spaces in place; validateStrict trims them below.
    edited.set(Title, QString("  Buy oat milk  "));
    edited.set(DueDate, QString("2024-03-05")); // text in the exact form becomes a date
    QCOMPARE(edited.at(DueDate).kind(), Value::Kind::Date);
    // Without this change, order would still hold its double default.
    edited.set(Order, 3); // an integer given to a number field
    QCOMPARE(edited.at(Order).kind(), Value::Kind::Double);
    QCOMPARE(stored.text(Title), QString("Buy milk")); // copy on write

    // validateStrict checks and trims the edited record and returns a new one. Validating that
    // result again gives an equal record.
    const Record valid = schema.validateStrict(edited);
    QCOMPARE(valid.text(Title), QString("Buy oat milk"));
    QCOMPARE(valid.text(DueDate), QString("2024-03-05"));
    QCOMPARE(schema.validateStrict(valid), valid);

    Record badSubtask = valid;
    // A blank subtask has no id, so validation fails at subtasks.0.id.
    badSubtask.set(Subtasks, ValueList{Value(schema.fieldType(Subtasks).item().schema().blank())});
    Issue issue;
    // The same Issue is reused below; each failing call overwrites its path.
    QVERIFY(schema.validate(badSubtask, &issue).isNull());
    QCOMPARE(issue.path, QString("subtasks.0.id"));

    Record badDate = valid;
    // Text that is not in the exact date form fails at dueDate.
    badDate.set(DueDate, QString("tomorrow"));
    QVERIFY(schema.validate(badDate, &issue).isNull());
    QCOMPARE(issue.path, QString("dueDate"));

    Record timeOnly = valid;
    // A null due date with a time set breaks the rule that a time needs a date, so strict
    // validation throws.
    timeOnly.set(DueDate, nullptr);
    timeOnly.set(DueTime, QString("10:00"));
    QVERIFY_THROWS_EXCEPTION(Error, schema.validateStrict(timeOnly));
    // A null Record fails validation too.
    QVERIFY(schema.validate(Record(), &issue).isNull());
}

void TestValidation::fallbackRepairsFieldByField()
{
    // Every settings field has a fallback, so an invalid or missing value is replaced for that
    // field alone instead of failing the record.
    const Schema settings{
        {"theme", Type::choice({"light", "dark", "system"}).fallback("system")},
        {"accent", Type::text().pattern("#[0-9A-Fa-f]{6}").fallback("#5E5CE6")},
        {"weekStartsOn", Type::integer().range(0, 1).fallback(1)},
        {"displayName", Type::text().max(40).fallback("")},
        {"lastBackupAt", Type::timestamp().nullable().fallback(QVariant::fromValue(nullptr))},
    };
    // dark is a valid theme and stays. red fails the accent pattern, 7 is outside 0 to 1, null is
    // not text, and yesterday is not a moment, so each of these takes its fallback. The unknown x
    // is dropped.
    const Record repaired = settings.readStrict(
        R"({"theme":"dark","accent":"red","weekStartsOn":7,"displayName":null,"lastBackupAt":"yesterday","x":1})");
    QCOMPARE(repaired.toJson(),
             QByteArray(R"({"theme":"dark","accent":"#5E5CE6","weekStartsOn":1,"displayName":"","lastBackupAt":null})"));
    // An empty object gives every field its fallback.
    QCOMPARE(settings.readStrict("{}").toJson(),
             QByteArray(R"({"theme":"system","accent":"#5E5CE6","weekStartsOn":1,"displayName":"","lastBackupAt":null})"));
    // A valid value is kept, and the pattern accepts lower-case hex.
    QCOMPARE(settings.readStrict(R"({"accent":"#0a84ff"})").text(1), QString("#0a84ff"));
}

void TestValidation::mapValuesAreChecked()
{
    // The keys are given as kr2 then kr1; the written form sorts them, kr1 first.
    const Record task =
        taskSchema().readStrict(taskWith("scores", R"({"kr2":40,"kr1":12.5})"));
    QCOMPARE(task.at(Scores).toMap().value("kr1").toDouble(), 12.5);
    QVERIFY(task.toJson().contains(R"("scores":{"kr1":12.5,"kr2":40})"));

    Issue issue;
    // A bad map value is reported under its key, here scores.kr2.
    QVERIFY(taskSchema().read(taskWith("scores", R"({"kr1":5,"kr2":"x"})"), &issue).isNull());
    QCOMPARE(issue.path, QString("scores.kr2"));
    // 101 fails while 40 and 12.5 pass, so map values have an upper limit below 101.
    QVERIFY(taskSchema().read(taskWith("scores", R"({"kr1":101})"), &issue).isNull());
    QCOMPARE(issue.path, QString("scores.kr1"));
}

void TestValidation::conventions()
{
    // Ids: version 4, lower case, with hyphens.
    const QString id = Conventions::newId();
    QVERIFY2(Conventions::isUuid(id), qPrintable(id));
    // Position 14 holds the version digit, 4, and position 19 the variant digit, which must be 8,
    // 9, a or b.
    QCOMPARE(id[14], u'4');
    QVERIFY(QStringLiteral("89ab").contains(id[19]));
    // Two calls give different ids.
    QVERIFY(id != Conventions::newId());
    // isUuid accepts only lower case without braces.
    QVERIFY(!Conventions::isUuid(id.toUpper()));
    QVERIFY(!Conventions::isUuid(QStringLiteral("{") + id + QStringLiteral("}")));

    // FixedClock returns a set time that moves only when advanced, so stamps can be compared
    // exactly.
    FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 15, 30, 250), Qt::UTC));
    Record task = taskSchema().readStrict(minimalTaskJson());
    Conventions::stampCreated(task, clock);
    QCOMPARE(task.text(CreatedAt), QString("2024-03-01T09:15:30.250Z"));
    QCOMPARE(task.text(CreatedAt), clock.nowIso());
    clock.advanceMs(1000);
    // stampUpdated sets only updatedAt: after the clock moves 1000 ms to 09:15:31.250, createdAt
    // keeps its first value.
    Conventions::stampUpdated(task, clock);
    QCOMPARE(task.text(CreatedAt), QString("2024-03-01T09:15:30.250Z"));
    QCOMPARE(task.text(UpdatedAt), QString("2024-03-01T09:15:31.250Z"));
}

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_Validation.moc"
