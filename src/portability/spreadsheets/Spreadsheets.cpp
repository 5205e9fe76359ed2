/*
 * Turns the app's records, grouped by kind, into one CSV table per export key. tables() pairs each
 * key and label with a writer function. files() and label() read that list, and build() finds the
 * matching entry, runs its writer on a fresh CsvWriter and returns the file bytes. Each writer
 * writes its header, then one row per record of its kind, sometimes after a stable sort. Links to
 * other records are turned into names through the Names helper, so a link whose target is gone
 * yields an empty cell. Unset numbers and amounts also stay empty instead of showing as zero.
 */
#include "Spreadsheets.h"

#include "BillSchemas.h"
#include "ChecklistSchemas.h"
#include "CsvTables.h"
#include "CsvWriter.h"
#include "DeadlineRules.h"
#include "GrowthSchemas.h"
#include "HabitSchemas.h"
#include "HomeRules.h"
#include "HouseholdSchemas.h"
#include "MeterRules.h"
#include "PlanningSchemas.h"
#include "BooksRules.h"
#include "BusinessSchemas.h"
#include "EducationRules.h"
#include "TaskSchemas.h"
#include "TravelRules.h"
#include "VehicleRules.h"
#include "WishRules.h"
#include "VaultRules.h"
#include "VaultSchemas.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace quillor::portability {

using records::Record;
using records::Value;
using records::ValueList;
using csv::CsvWriter;

namespace {

// Names of the records of a kind by id, for linked-name columns.
class Names {
public:
    // A kind missing from the data gives an empty map. When two records share an id, the later one
    // wins, because QHash::insert replaces the earlier entry.
    Names(const RecordsByKind &data, const char *kind, int nameField)
    {
        for (const Record &record : data.value(QString::fromLatin1(kind)))
            m_names.insert(record.id(), record.text(nameField));
    }
    // An unknown id yields an empty string, which makes a dangling link an empty cell. has() is
    // what tells a deleted record apart from one whose name is empty.
    QString operator()(const QString &id) const { return m_names.value(id); }
    bool has(const QString &id) const { return m_names.contains(id); }

private:
    QHash<QString, QString> m_names;
};

// A stored number as a number, nothing when it is not set.
QVariant number(const Value &value)
{
    // An unset value becomes an invalid QVariant, which field() writes as an empty cell.
    if (value.isEmptyValue())
        return {};
    // Integral numbers go out as qint64, so 5.0 is written "5" through the integer path. Anything
    // else, such as 4.5, stays a double and goes through the shortest-form formatting.
    if (value.isNumber() && double(value.toInt()) == value.toDouble())
        return QVariant::fromValue<qint64>(value.toInt());
    return value.toDouble();
}

QVariant optionalAmount(const CsvWriter &out, const Value &cents)
{
    // An unset amount leaves the cell empty, whereas out.amount(integer) on a missing value would
    // write a zero amount.
    if (cents.isEmptyValue())
        return {};
    return out.amount(cents.toInt());
}

QStringList texts(const Value &list)
{
    QStringList out;
    // Each list item is written as its text form, in stored order.
    for (const Value &item : list.toList())
        out << item.toString();
    return out;
}

void header(CsvWriter &out, std::initializer_list<const char *> columns)
{
    QStringList names;
    for (const char *column : columns)
        names << QString::fromUtf8(column);
    // The header goes through addRow like any row, so column names are guarded and quoted by the
    // same rules.
    out.addRow(names);
}

// A number inside a text column: its shortest form.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// "every 2 weekly": the word every, the interval and the frequency.
QString everyText(qint64 interval, const QString &unit)
{
    // Example: interval 2 and unit "weekly" give "every 2 weekly". The unit is used as stored, not
    // translated.
    return QStringLiteral("every %1 %2").arg(interval).arg(unit);
}

void tasksFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace tasks;
    const Names lists(data, "lists", ListName);
    header(out, { "Title", "List", "Due date", "Due time", "Priority", "Tags", "Repeats", "Subtasks done",
                  "Completed", "Completed at", "Notes", "Created" });
    for (const Record &task : data.value(QStringLiteral("tasks"))) {
        const QString listId = task.text(ListId);
        QString repeats;
        // A task with no recurrence rule leaves Repeats empty.
        if (const std::optional<RecurrenceRule> rule = TaskSchemas::ruleOf(task))
            repeats = everyText(rule->interval, RecurrenceRule::frequencyName(rule->freq));
        const ValueList subtasks = task.list(Subtasks);
        QString subtasksDone;
        // A task without subtasks gets an empty cell rather than "0/0". With 2 of 5 done, the cell
        // reads "2/5".
        if (!subtasks.isEmpty()) {
            int done = 0;
            for (const Value &subtask : subtasks)
                done += subtask.toRecord().boolean(SubtaskDone) ? 1 : 0;
            subtasksDone = QStringLiteral("%1/%2").arg(done).arg(subtasks.size());
        }
        // A task with no list id shows "Inbox". A list id that no longer resolves gives an empty
        // List cell.
        out.addRow(QVariantList { task.text(Title), listId.isEmpty() ? QStringLiteral("Inbox") : lists(listId),
                                  task.text(DueDate), task.text(DueTime), task.text(Priority),
                                  texts(task.at(Tags)).join(QStringLiteral(", ")), repeats, subtasksDone,
                                  task.boolean(Completed), task.text(CompletedAt), task.text(Notes),
                                  task.text(CreatedAt) });
    }
}

void billsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace bills;
    const Names categories(data, "categories", CategoryName);
    header(out, { "Name", "Type", "Amount", "Category", "Frequency", "Next due date", "Payment method", "Active",
                  "Paid (one-off)", "Notes" });
    for (const Record &bill : data.value(QStringLiteral("bills"))) {
        QString frequency = bill.text(Frequency);
        // Only the custom frequency is rewritten, e.g. interval 3 and unit "months" give "every 3
        // months". Other frequencies are exported as their stored text.
        if (frequency == u"custom")
            frequency = everyText(bill.integer(CustomInterval), bill.text(CustomUnit));
        out.addRow(QVariantList { bill.text(Name), bill.text(Kind), out.amount(bill.integer(AmountCents)),
                                  categories(bill.text(CategoryId)), frequency, bill.text(NextDueDate),
                                  bill.text(PaymentMethod), bill.boolean(Active), bill.boolean(Paid),
                                  bill.text(Notes) });
    }
}

void paymentsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace bills;
    const Names categories(data, "categories", CategoryName);
    header(out, { "Paid on", "Bill", "Amount", "Category", "Due date" });
    QList<Record> payments = data.value(QStringLiteral("payments"));
    // Newest payment first, comparing the paid dates as text. The stable sort keeps payments with
    // the same date in stored order.
    std::stable_sort(payments.begin(), payments.end(), [](const Record &a, const Record &b) {
        return a.text(PaidDate) > b.text(PaidDate);
    });
    for (const Record &payment : payments)
        out.addRow(QVariantList { payment.text(PaidDate), payment.text(PaymentBillName),
                                  out.amount(payment.integer(PaymentAmountCents)),
                                  categories(payment.text(PaymentCategoryId)), payment.text(PaymentDueDate) });
}

void habitsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace habits;
    header(out, { "Name", "Schedule", "Times done", "Last done", "Dates done", "Archived" });
    for (const Record &habit : data.value(QStringLiteral("habits"))) {
        const QVariantMap schedule = habit.variant(Schedule).toMap();
        const QString type = schedule.value(QStringLiteral("type")).toString();
        // Any schedule type other than the two below, or a missing one, exports as "daily".
        QString scheduleText = QStringLiteral("daily");
        if (type == u"weekdays") {
            QStringList days;
            for (const QVariant &day : schedule.value(QStringLiteral("days")).toList())
                days << day.toString();
            // Example: days 1, 3 and 5 give "days 1 3 5".
            scheduleText = QStringLiteral("days ") + days.join(QLatin1Char(' '));
        } else if (type == u"perWeek") {
            // Example: times 3 gives "3x per week".
            scheduleText = schedule.value(QStringLiteral("times")).toString() + QStringLiteral("x per week");
        }
        QStringList dates = texts(habit.at(Completions));
        // Sorting makes last() the latest date, assuming same-format date strings. Times done
        // counts every stored completion, duplicates included.
        std::sort(dates.begin(), dates.end());
        out.addRow(QVariantList { habit.text(Name), scheduleText, qint64(dates.size()),
                                  dates.isEmpty() ? QString() : dates.last(), dates.join(QLatin1Char(' ')),
                                  habit.boolean(Archived) });
    }
}

void goalsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    const Names areas(data, "lifeAreas", LifeAreaField::Name);
    header(out, { "Title", "Status", "Deadline", "Linked tasks", "Linked habits", "Description", "Achieved at", "Area",
                  "Health", "Start", "Key results", "Milestones" });
    for (const Record &goal : data.value(QStringLiteral("goals"))) {
        QStringList results;
        for (const Value &value : goal.list(GoalField::KeyResults)) {
            const Record kr = value.toRecord();
            // Example: "Run: 12/50 km". The unit and its leading space are added only when a unit
            // is set.
            QString text = kr.text(KeyResultField::Title) + QStringLiteral(": ")
                + plainNumber(kr.number(KeyResultField::Current)) + QLatin1Char('/')
                + plainNumber(kr.number(KeyResultField::Target));
            if (!kr.text(KeyResultField::Unit).isEmpty())
                text += QLatin1Char(' ') + kr.text(KeyResultField::Unit);
            results << text;
        }
        QStringList milestones;
        for (const Value &value : goal.list(GoalField::Milestones)) {
            const Record milestone = value.toRecord();
            // A done milestone reads "[x] title", an open one "[ ] title", and milestones are
            // joined with "; ".
            milestones << (milestone.boolean(MilestoneField::Done) ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                    + milestone.text(MilestoneField::Title);
        }
        // Linked tasks and habits are exported only as counts of their ids, not as names.
        out.addRow(QVariantList { goal.text(GoalField::Title), goal.text(GoalField::Status),
                                  goal.text(GoalField::Deadline), qint64(goal.list(GoalField::TaskIds).size()),
                                  qint64(goal.list(GoalField::HabitIds).size()), goal.text(GoalField::Description),
                                  goal.text(GoalField::AchievedAt), areas(goal.text(GoalField::AreaId)),
                                  goal.text(GoalField::Health), goal.text(GoalField::StartDate),
                                  results.join(QStringLiteral("; ")), milestones.join(QStringLiteral("; ")) });
    }
}

void dreamsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    const Names areas(data, "lifeAreas", LifeAreaField::Name);
    header(out, { "Title", "Area", "Status", "Size", "Target year", "Estimated cost", "Why", "Achieved on",
                  "Reflection", "Let go reason" });
    for (const Record &dream : data.value(QStringLiteral("dreams")))
        out.addRow(QVariantList { dream.text(DreamField::Title), areas(dream.text(DreamField::AreaId)),
                                  dream.text(DreamField::Status), dream.text(DreamField::Size),
                                  number(dream.at(DreamField::TargetYear)),
                                  optionalAmount(out, dream.at(DreamField::CostCents)), dream.text(DreamField::Why),
                                  dream.text(DreamField::AchievedOn), dream.text(DreamField::Reflection),
                                  dream.text(DreamField::LetGoReason) });
}

void checkinsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    // Check-ins name their goal by its title. A check-in for a deleted goal gets an empty Goal
    // cell.
    const Names goals(data, "goals", GoalField::Title);
    header(out, { "Date", "Goal", "Progress %", "Confidence", "Went well", "Blocker", "Next step" });
    for (const Record &checkin : data.value(QStringLiteral("goalCheckins")))
        out.addRow(QVariantList { checkin.text(CheckinField::Date), goals(checkin.text(CheckinField::GoalId)),
                                  number(checkin.at(CheckinField::Progress)),
                                  number(checkin.at(CheckinField::Confidence)), checkin.text(CheckinField::WentWell),
                                  checkin.text(CheckinField::Blocker), checkin.text(CheckinField::NextStep) });
}

void journalFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    header(out, { "Date", "Mood (1-5)", "Grateful for", "Entry", "Wins", "Challenges", "Lessons",
                  "Next week's focus" });
    QList<Record> entries = data.value(QStringLiteral("journal"));
    // Sorted by id descending. The id is also what the Date column shows, so the rows follow the
    // Date column in reverse text order.
    std::stable_sort(entries.begin(), entries.end(), [](const Record &a, const Record &b) { return a.id() > b.id(); });
    for (const Record &entry : entries) {
        QStringList grateful;
        for (const QString &line : texts(entry.at(JournalField::Gratitude))) {
            // Blank or whitespace-only gratitude lines are dropped before joining with " | ".
            if (!line.trimmed().isEmpty())
                grateful << line;
        }
        // An entry without a review gets a default Record. The part lambda then tests it as false
        // and returns empty strings for all four review columns.
        const Record review = entry.at(JournalField::Review).isEmptyValue() ? Record()
                                                                            : entry.record(JournalField::Review);
        auto part = [&](int field) { return review ? review.text(field) : QString(); };
        out.addRow(QVariantList { entry.id(), number(entry.at(JournalField::Mood)), grateful.join(QStringLiteral(" | ")),
                                  entry.text(JournalField::Text), part(ReviewField::Wins),
                                  part(ReviewField::Challenges), part(ReviewField::Lessons),
                                  part(ReviewField::Focus) });
    }
}

void notesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    const Names folders(data, "noteFolders", NoteFolderField::Name);
    header(out, { "Title", "Folder", "Tags", "Pinned", "Text (Markdown)", "Last edited" });
    for (const Record &note : data.value(QStringLiteral("notes")))
        out.addRow(QVariantList { note.text(NoteField::Title), folders(note.text(NoteField::FolderId)),
                                  texts(note.at(NoteField::Tags)).join(QStringLiteral(", ")),
                                  note.boolean(NoteField::Pinned), note.text(NoteField::Body),
                                  note.text(NoteField::UpdatedAt) });
}

void deadlinesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace planning;
    using deadlines::DeadlineRules;
    const Names notes(data, "notes", growth::NoteField::Title);
    // Titles come from the task and note kinds even though this file belongs to planning. A
    // missing kind simply leaves every linked name out.
    const Names tasks(data, "tasks", tasks::Title);
    header(out, { "Title", "Category", "Next date", "Repeats", "Reminders", "Done", "Times done", "Last done",
                  "Linked notes", "Linked tasks", "Notes" });
    QList<Record> deadlines = data.value(QStringLiteral("deadlines"));
    // Soonest date first, by text comparison. The stable sort keeps deadlines with the same date
    // in stored order.
    std::stable_sort(deadlines.begin(), deadlines.end(), [](const Record &a, const Record &b) {
        return a.text(DeadlineField::Date) < b.text(DeadlineField::Date);
    });
    // Unlike the plain Names lookups, ids whose record is gone are skipped rather than written as
    // empty entries. With one live note "Tax" and one deleted note, the cell is just "Tax".
    auto linked = [](const Names &names, const Value &ids) {
        QStringList titles;
        for (const QString &id : texts(ids)) {
            if (names.has(id))
                titles << names(id);
        }
        return titles.join(QStringLiteral(" | "));
    };
    for (const Record &deadline : deadlines) {
        // Times done is the length of the history, and Last done is the DoneAt of the last entry
        // in stored order.
        const ValueList history = deadline.list(DeadlineField::History);
        out.addRow(QVariantList {
            deadline.text(DeadlineField::Title),
            QString::fromUtf8(DeadlineRules::category(deadline.text(DeadlineField::Category)).label),
            deadline.text(DeadlineField::Date),
            DeadlineRules::repeatText(deadline.text(DeadlineField::RepeatUnit),
                                      int(deadline.integer(DeadlineField::RepeatInterval))),
            DeadlineRules::reminderText(DeadlineRules::reminderDays(deadline)), deadline.boolean(DeadlineField::Done),
            qint64(history.size()),
            history.isEmpty() ? QString() : history.last().toRecord().text(DeadlineDoneField::DoneAt),
            linked(notes, deadline.at(DeadlineField::NoteIds)), linked(tasks, deadline.at(DeadlineField::TaskIds)),
            deadline.text(DeadlineField::Notes) });
    }
}

void checklistRunsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace checklists;
    header(out, { "Checklist", "Status", "Scheduled for", "Started", "Finished", "Items done", "Not done", "Note" });
    for (const Record &run : data.value(QStringLiteral("checklistRuns"))) {
        int done = 0;
        int total = 0;
        QStringList open;
        // Items are counted across all sections together. Example: 7 of 9 done across two sections
        // gives "7/9", and the two open item texts go to Not done.
        for (const Value &section : run.list(RunSections)) {
            for (const Value &value : section.toRecord().list(SectionItems)) {
                const Record item = value.toRecord();
                ++total;
                if (item.boolean(ItemDone))
                    ++done;
                else
                    open << item.text(ItemText);
            }
        }
        out.addRow(QVariantList { run.text(RunName),
                                  run.text(RunStatus) == u"done" ? QStringLiteral("finished") : QStringLiteral("in progress"),
                                  run.text(RunScheduledFor), run.text(RunStartedAt), run.text(RunCompletedAt),
                                  QStringLiteral("%1/%2").arg(done).arg(total), open.join(QStringLiteral(" | ")),
                                  run.text(RunNote) });
    }
}

void checklistTemplatesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace checklists;
    header(out, { "Name", "Description", "Items", "Repeats", "Next run", "Created" });
    for (const Record &checklist : data.value(QStringLiteral("checklistTemplates"))) {
        QStringList sections;
        for (const Value &value : checklist.list(TemplateSections)) {
            const Record section = value.toRecord();
            QStringList items;
            for (const Value &item : section.list(SectionItems))
                items << item.toRecord().text(ItemText);
            const QString title = section.text(SectionTitle);
            // A titled section reads "Morning: a, b", an untitled one just "a, b", and sections
            // are joined with " | ".
            sections << (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + items.join(QStringLiteral(", "));
        }
        QString repeats;
        QString nextRun;
        // A template without a schedule leaves both Repeats and Next run empty.
        if (!checklist.at(TemplateSchedule).isEmptyValue()) {
            const Record schedule = checklist.record(TemplateSchedule);
            const QVariantMap rule = schedule.variant(ScheduleRecurrence).toMap();
            // The recurrence is read from a variant map. A missing interval reads as 0 and a
            // missing freq as an empty string.
            repeats = everyText(rule.value(QStringLiteral("interval")).toLongLong(),
                                rule.value(QStringLiteral("freq")).toString());
            if (schedule.boolean(SchedulePaused))
                repeats += QStringLiteral(" (paused)");
            nextRun = schedule.text(ScheduleNextDate);
        }
        out.addRow(QVariantList { checklist.text(TemplateName), checklist.text(TemplateDescription),
                                  sections.join(QStringLiteral(" | ")), repeats, nextRun,
                                  checklist.text(TemplateCreatedAt) });
    }
}

void vaultFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace vault;
    header(out, { "Name", "Type", "Number", "Whose", "Issued by", "Issued on", "Expires on", "Files", "Notes" });
    for (const Record &item : data.value(QStringLiteral("vaultItems")))
        out.addRow(QVariantList { item.text(VaultItemField::Title), VaultRules::kindLabel(item.text(VaultItemField::Kind)),
                                  item.text(VaultItemField::Number), item.text(VaultItemField::Holder),
                                  item.text(VaultItemField::Issuer), item.text(VaultItemField::IssueDate),
                                  item.text(VaultItemField::ExpiryDate),
                                  qint64(item.list(VaultItemField::AttachmentIds).size()),
                                  item.text(VaultItemField::Notes) });
}

void maintenanceFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    header(out, { "Job", "Where", "Repeats", "Next due", "Last done", "Total cost", "Supplier", "Notes" });
    for (const Record &job : data.value(QStringLiteral("homeMaintenance"))) {
        const qint64 every = job.integer(MaintenanceField::Every);
        // The total sums CostCents over all log entries. A job with no log entries still shows a
        // zero amount, not an empty cell.
        qint64 cost = 0;
        for (const Value &entry : job.list(MaintenanceField::Log))
            cost += entry.toRecord().integer(MaintenanceLogField::CostCents);
        QStringList supplier;
        // Name, phone and email are joined with " · " in that order, leaving out the empty ones.
        for (int field : { MaintenanceField::SupplierName, MaintenanceField::SupplierPhone,
                           MaintenanceField::SupplierEmail }) {
            if (!job.text(field).isEmpty())
                supplier << job.text(field);
        }
        out.addRow(QVariantList { job.text(MaintenanceField::Title), job.text(MaintenanceField::Area),
                                  every > 0 ? everyText(every, job.text(MaintenanceField::Unit)) : QStringLiteral("one-off"),
                                  job.boolean(MaintenanceField::Done) ? QString() : job.text(MaintenanceField::NextDue),
                                  job.text(MaintenanceField::LastDone), out.amount(cost),
                                  supplier.join(QStringLiteral(" · ")), job.text(MaintenanceField::Notes) });
    }
}

void appliancesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    header(out, { "Name", "Brand", "Model", "Serial", "Room", "Bought on", "Price", "Warranty ends", "Notes" });
    for (const Record &appliance : data.value(QStringLiteral("homeAppliances")))
        out.addRow(QVariantList { appliance.text(ApplianceField::Name), appliance.text(ApplianceField::Brand),
                                  appliance.text(ApplianceField::Model), appliance.text(ApplianceField::Serial),
                                  appliance.text(ApplianceField::Room), appliance.text(ApplianceField::PurchaseDate),
                                  optionalAmount(out, appliance.at(ApplianceField::PriceCents)),
                                  appliance.text(ApplianceField::WarrantyEnd), appliance.text(ApplianceField::Notes) });
}

void readingsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    // Meters are hashed once by id, so each reading looks up its meter's name, kind and unit
    // without a scan.
    QHash<QString, Record> meters;
    for (const Record &meter : data.value(QStringLiteral("meters")))
        meters.insert(meter.id(), meter);
    header(out, { "Meter", "Type", "Date", "Reading", "Unit", "Note" });
    QList<Record> readings = data.value(QStringLiteral("meterReadings"));
    // Ordering by meter id, then date, puts each meter's readings together in date order.
    std::stable_sort(readings.begin(), readings.end(), [](const Record &a, const Record &b) {
        const QString meterA = a.text(MeterReadingField::MeterId);
        const QString meterB = b.text(MeterReadingField::MeterId);
        return meterA != meterB ? meterA < meterB : a.text(MeterReadingField::Date) < b.text(MeterReadingField::Date);
    });
    for (const Record &reading : readings) {
        const Record meter = meters.value(reading.text(MeterReadingField::MeterId));
        // A reading whose meter is gone gets a default Record, which tests as false. Its Meter,
        // Type and Unit cells are then left empty.
        out.addRow(QVariantList { meter ? meter.text(MeterField::Name) : QString(),
                                  meter ? meters::MeterRules::kindLabel(meter.text(MeterField::Kind)) : QString(),
                                  reading.text(MeterReadingField::Date),
                                  out.measurement(reading.number(MeterReadingField::Value), 3),
                                  meter ? meter.text(MeterField::Unit) : QString(), reading.text(MeterReadingField::Note) });
    }
}

void contractsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    header(out, { "Provider", "Type", "What", "Per month", "Start", "End", "Notice (days)", "Last day to cancel",
                  "Contact", "Notes" });
    for (const Record &contract : data.value(QStringLiteral("homeContracts")))
        out.addRow(QVariantList { contract.text(ContractField::Provider),
                                  home::HomeRules::contractKindLabel(contract.text(ContractField::Kind)),
                                  contract.text(ContractField::Description),
                                  out.amount(contract.integer(ContractField::MonthlyCents)),
                                  contract.text(ContractField::StartDate), contract.text(ContractField::EndDate),
                                  number(contract.at(ContractField::NoticeDays)),
                                  home::HomeRules::lastDayToCancel(contract), contract.text(ContractField::Contact),
                                  contract.text(ContractField::Notes) });
}

void vehiclesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    const Names bills(data, "bills", bills::Name);
    header(out, { "Name", "Plate", "Make", "Model", "Year", "Fuel type", "Battery (kWh)", "Tank (L)", "Linked bills",
                  "Archived", "Notes" });
    // An unset capacity leaves the cell empty. Otherwise the value is rounded to one decimal, e.g.
    // 75.04 gives "75".
    auto measure = [&](const Value &value) -> QVariant {
        return value.isEmptyValue() ? QVariant() : QVariant(out.measurement(value.toDouble(), 1));
    };
    for (const Record &vehicle : data.value(QStringLiteral("vehicles"))) {
        QStringList linked;
        // Only bills that still exist are listed, by name, joined with ", ".
        for (const QString &id : texts(vehicle.at(VehicleField::BillIds))) {
            if (bills.has(id))
                linked << bills(id);
        }
        out.addRow(QVariantList { vehicle.text(VehicleField::Name), vehicle.text(VehicleField::Plate),
                                  vehicle.text(VehicleField::Make), vehicle.text(VehicleField::Model),
                                  number(vehicle.at(VehicleField::Year)),
                                  vehicles::VehicleRules::fuelLabel(vehicle.text(VehicleField::FuelType)),
                                  measure(vehicle.at(VehicleField::BatteryKwh)), measure(vehicle.at(VehicleField::TankLitres)),
                                  linked.join(QStringLiteral(", ")), vehicle.boolean(VehicleField::Archived),
                                  vehicle.text(VehicleField::Notes) });
    }
}

void vehicleRemindersFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    const Names vehicles(data, "vehicles", VehicleField::Name);
    header(out, { "Vehicle", "Type", "Title", "Due date", "Repeats every (months)", "Last done", "Done", "Notes" });
    for (const Record &reminder : data.value(QStringLiteral("vehicleReminders"))) {
        const qint64 months = reminder.integer(VehicleReminderField::RepeatMonths);
        out.addRow(QVariantList { vehicles(reminder.text(VehicleReminderField::VehicleId)),
                                  vehicles::VehicleRules::reminderKindLabel(reminder.text(VehicleReminderField::Kind)),
                                  reminder.text(VehicleReminderField::Title), reminder.text(VehicleReminderField::DueDate),
                                  months > 0 ? QVariant(months) : QVariant(),
                                  reminder.text(VehicleReminderField::LastDoneDate),
                                  reminder.boolean(VehicleReminderField::Done), reminder.text(VehicleReminderField::Notes) });
    }
}

void tripsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    // Booking costs are summed per trip id in one pass before the trip rows. A trip with no
    // bookings gets 0 from value() and shows a zero amount.
    QHash<QString, qint64> booked;
    for (const Record &booking : data.value(QStringLiteral("tripBookings")))
        booked[booking.text(BookingField::TripId)] += booking.integer(BookingField::CostCents);
    header(out, { "Trip", "Destination", "From", "Until", "Status", "Budget", "Bookings total", "Packed", "Notes" });
    for (const Record &trip : data.value(QStringLiteral("trips"))) {
        const ValueList packing = trip.list(TripField::Packing);
        int packed = 0;
        for (const Value &item : packing)
            packed += item.toRecord().boolean(TripItemField::Checked) ? 1 : 0;
        out.addRow(QVariantList { trip.text(TripField::Name), trip.text(TripField::Destination),
                                  trip.text(TripField::StartDate), trip.text(TripField::EndDate),
                                  travel::TravelRules::statusLabel(trip.text(TripField::Status)),
                                  optionalAmount(out, trip.at(TripField::BudgetCents)), out.amount(booked.value(trip.id())),
                                  QStringLiteral("%1/%2").arg(packed).arg(packing.size()), trip.text(TripField::Notes) });
    }
}

void bookingsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    const Names trips(data, "trips", TripField::Name);
    header(out, { "Trip", "Type", "Name", "Date", "Time", "Ends", "End time", "Where", "Confirmation", "Cost", "Notes" });
    for (const Record &booking : data.value(QStringLiteral("tripBookings")))
        out.addRow(QVariantList { trips(booking.text(BookingField::TripId)),
                                  travel::TravelRules::bookingKindLabel(booking.text(BookingField::Kind)),
                                  booking.text(BookingField::Title), booking.text(BookingField::Date),
                                  booking.text(BookingField::Time), booking.text(BookingField::EndDate),
                                  booking.text(BookingField::EndTime), booking.text(BookingField::Location),
                                  booking.text(BookingField::Confirmation),
                                  optionalAmount(out, booking.at(BookingField::CostCents)), booking.text(BookingField::Notes) });
}

void wishesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    using wishlist::WishRules;
    header(out, { "Name", "Price", "Priority", "Category", "Status", "Saved", "Added", "Bought", "Paid", "Store", "Link",
                  "Notes" });
    for (const Record &wish : data.value(QStringLiteral("wishItems")))
        out.addRow(QVariantList { wish.text(WishField::Name), optionalAmount(out, wish.at(WishField::PriceCents)),
                                  WishRules::priorityLabel(wish.text(WishField::Priority)), wish.text(WishField::Category),
                                  WishRules::statusLabel(wish.text(WishField::Status)),
                                  wish.boolean(WishField::Saving) ? QVariant(out.amount(wish.integer(WishField::SavedCents)))
                                                                  : QVariant(),
                                  wish.text(WishField::AddedOn), wish.text(WishField::BoughtOn),
                                  optionalAmount(out, wish.at(WishField::PaidCents)), wish.text(WishField::Store),
                                  wish.text(WishField::Link), wish.text(WishField::Notes) });
}

void clientsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace business;
    header(out, { "Name", "Contact", "Email", "Phone", "Address", "BTW number", "Hourly rate", "Archived", "Notes" });
    for (const Record &client : data.value(QStringLiteral("bizClients")))
        out.addRow(QVariantList { client.text(ClientField::Name), client.text(ClientField::ContactPerson),
                                  client.text(ClientField::Email), client.text(ClientField::Phone),
                                  client.text(ClientField::Address), client.text(ClientField::BtwNumber),
                                  optionalAmount(out, client.at(ClientField::HourlyRateCents)),
                                  client.boolean(ClientField::Archived), client.text(ClientField::Notes) });
}

void applicationsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    header(out, { "Company", "Role", "Stage", "Location", "Date applied", "First response", "Salary from", "Salary to",
                  "Contact", "Source", "Link", "Next action", "Next action date", "Interviews", "Notes" });
    // The board's order: by position, then newest first.
    QList<Record> rows = data.value(QStringLiteral("careerApplications"));
    std::stable_sort(rows.begin(), rows.end(), [](const Record &a, const Record &b) {
        const double oa = a.number(ApplicationField::Order);
        const double ob = b.number(ApplicationField::Order);
        if (oa != ob)
            return oa < ob;
        return a.at(ApplicationField::CreatedAt).timestampMs() > b.at(ApplicationField::CreatedAt).timestampMs();
    });
    for (const Record &application : rows)
        out.addRow(QVariantList { application.text(ApplicationField::Company), application.text(ApplicationField::Role),
                                  application.text(ApplicationField::Stage), application.text(ApplicationField::Location),
                                  application.text(ApplicationField::AppliedDate),
                                  application.text(ApplicationField::ResponseDate),
                                  optionalAmount(out, application.at(ApplicationField::SalaryMinCents)),
                                  optionalAmount(out, application.at(ApplicationField::SalaryMaxCents)),
                                  application.text(ApplicationField::ContactPerson),
                                  application.text(ApplicationField::Source), application.text(ApplicationField::Link),
                                  application.text(ApplicationField::NextAction),
                                  application.text(ApplicationField::NextActionDate),
                                  qint64(application.at(ApplicationField::Interviews).listSize()),
                                  application.text(ApplicationField::Notes) });
}

void activitiesFile(CsvWriter &out, const RecordsByKind &data)
{
    const Names files(data, "careerFiles", growth::CareerFileField::Name);
    // The callback returns nullopt for an id with no file record, and otherwise the file's name,
    // which may be empty. That lets peActivities tell a linked file that is gone from one that
    // exists.
    csv::CsvTables::peActivities(out, data.value(QStringLiteral("peActivities")),
                                 [&](const QString &id) -> std::optional<QString> {
                                     if (!files.has(id))
                                         return std::nullopt;
                                     return files(id);
                                 });
}

void coursesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    header(out, { "Title", "Type", "Provider", "Status", "Progress %", "Started", "Completed", "Expires", "Link", "Notes" });
    for (const Record &course : data.value(QStringLiteral("courses")))
        out.addRow(QVariantList { course.text(CourseField::Title), course.text(CourseField::Kind),
                                  course.text(CourseField::Provider), course.text(CourseField::Status),
                                  number(course.at(CourseField::Progress)), course.text(CourseField::StartDate),
                                  course.text(CourseField::CompletedDate), course.text(CourseField::ExpiryDate),
                                  course.text(CourseField::Link), course.text(CourseField::Notes) });
}

void vehicleLogsFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    using vehicles::VehicleRules;
    const Names vehicles(data, "vehicles", VehicleField::Name);
    QList<Record> entries = data.value(QStringLiteral("vehicleLogs"));
    // The distance and consumption of each entry, worked out per vehicle.
    QHash<QString, QList<Record>> byVehicle;
    for (const Record &entry : entries)
        byVehicle[entry.text(VehicleLogField::VehicleId)].append(entry);
    QHash<QString, VehicleRules::Stop> stops;
    // Each vehicle's result hash is merged into one hash, which the rows below look up by entry
    // id.
    for (const QList<Record> &own : std::as_const(byVehicle))
        stops.insert(VehicleRules::stops(own));
    // Newest date first. On the same date the higher odometer comes first, so later fill-ups on a
    // day lead.
    std::stable_sort(entries.begin(), entries.end(), [](const Record &a, const Record &b) {
        const QString dateA = a.text(VehicleLogField::Date);
        const QString dateB = b.text(VehicleLogField::Date);
        if (dateA != dateB)
            return dateA > dateB;
        return a.integer(VehicleLogField::Odometer) > b.integer(VehicleLogField::Odometer);
    });
    header(out, { "Date", "Vehicle", "Odometer (km)", "Type", "Amount", "Unit", "Cost", "Location", "Km since previous",
                  "Per 100 km", "Notes" });
    for (const Record &entry : entries) {
        const QString kind = entry.text(VehicleLogField::Kind);
        // An entry with no computed stop gets a default Stop. Any of its values that are not set
        // leave Km since previous and Per 100 km empty.
        const VehicleRules::Stop stop = stops.value(entry.id());
        out.addRow(QVariantList { entry.text(VehicleLogField::Date), vehicles(entry.text(VehicleLogField::VehicleId)),
                                  number(entry.at(VehicleLogField::Odometer)),
                                  kind == u"charge" ? QStringLiteral("Charging") : QStringLiteral("Fuel"),
                                  out.measurement(entry.number(VehicleLogField::Amount), 2), VehicleRules::unitOf(kind),
                                  optionalAmount(out, entry.at(VehicleLogField::CostCents)),
                                  VehicleRules::locationLabel(entry.text(VehicleLogField::Location)),
                                  stop.sinceKm ? QVariant(*stop.sinceKm) : QVariant(),
                                  stop.consumption ? QVariant(out.measurement(*stop.consumption, 1)) : QVariant(),
                                  entry.text(VehicleLogField::Notes) });
    }
}

void mediaFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace growth;
    QList<Record> items = data.value(QStringLiteral("media"));
    // Grouped by kind, then by title ignoring case, so "apple" and "Banana" sort as a, B.
    std::stable_sort(items.begin(), items.end(), [](const Record &a, const Record &b) {
        const QString kindA = a.text(MediaField::Kind);
        const QString kindB = b.text(MediaField::Kind);
        return kindA != kindB ? kindA < kindB
                              : a.text(MediaField::Title).compare(b.text(MediaField::Title), Qt::CaseInsensitive) < 0;
    });
    header(out, { "Type", "Title", "Author / creator", "Status", "Rating (1-5)", "Started", "Finished", "Tags", "Notes",
                  "Highlights" });
    for (const Record &item : items) {
        QStringList highlights;
        for (const Value &value : item.list(MediaField::Highlights)) {
            const Record highlight = value.toRecord();
            const QString location = highlight.text(HighlightField::Location);
            // A highlight with a location reads "p. 12: text", and one without a location is just
            // its text.
            highlights << (location.isEmpty() ? QString() : location + QStringLiteral(": "))
                    + highlight.text(HighlightField::Text);
        }
        const QString status = item.text(MediaField::Status);
        out.addRow(QVariantList { item.text(MediaField::Kind), item.text(MediaField::Title), item.text(MediaField::Creator),
                                  status == u"inProgress" ? QStringLiteral("in progress") : status,
                                  number(item.at(MediaField::Rating)), item.text(MediaField::StartedOn),
                                  item.text(MediaField::FinishedOn),
                                  texts(item.at(MediaField::Tags)).join(QStringLiteral(", ")), item.text(MediaField::Notes),
                                  highlights.join(QStringLiteral(" | ")) });
    }
}

void mealPlanFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    const Names recipes(data, "recipes", RecipeField::Title);
    // Slots sort in the order of this list. A slot not in it gets index -1 and sorts before the
    // known slots of the same day.
    const QStringList &slots = HouseholdSchemas::mealSlots();
    QList<Record> meals = data.value(QStringLiteral("mealPlan"));
    std::stable_sort(meals.begin(), meals.end(), [&](const Record &a, const Record &b) {
        const QString dateA = a.text(MealField::Date);
        const QString dateB = b.text(MealField::Date);
        return dateA != dateB ? dateA < dateB
                              : slots.indexOf(a.text(MealField::Slot)) < slots.indexOf(b.text(MealField::Slot));
    });
    header(out, { "Date", "Meal", "Recipe or meal", "Servings" });
    for (const Record &meal : meals) {
        const QString recipeId = meal.text(MealField::RecipeId);
        out.addRow(QVariantList { meal.text(MealField::Date), meal.text(MealField::Slot),
                                  !recipeId.isEmpty() && recipes.has(recipeId) ? recipes(recipeId) : meal.text(MealField::Title),
                                  number(meal.at(MealField::Servings)) });
    }
}

void groceriesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    header(out, { "Item", "Amount", "Unit", "Section", "Bought", "From" });
    for (const Record &item : data.value(QStringLiteral("groceryItems")))
        out.addRow(QVariantList { item.text(GroceryField::Name), number(item.at(GroceryField::Amount)),
                                  item.text(GroceryField::Unit), item.text(GroceryField::Section),
                                  item.boolean(GroceryField::Checked),
                                  item.text(GroceryField::Source) == u"plan"
                                      ? QStringLiteral("Meal plan: ") + texts(item.at(GroceryField::Recipes)).join(QStringLiteral(", "))
                                      : QStringLiteral("Added by hand") });
}

void recipesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace household;
    header(out, { "Title", "Servings", "Prep (min)", "Cook (min)", "Tags", "Favourite", "Ingredients", "Steps",
                  "Description", "Source" });
    for (const Record &recipe : data.value(QStringLiteral("recipes"))) {
        QStringList ingredients;
        for (const Value &value : recipe.list(RecipeField::Ingredients)) {
            const Record ingredient = value.toRecord();
            QStringList parts;
            const Value &amount = ingredient.at(IngredientField::Amount);
            // Example: amount 0.5, unit "kg", name "flour" and note "sifted" give "0.5 kg flour
            // (sifted)".
            if (!amount.isEmptyValue())
                parts << out.measurement(amount.toDouble(), 3);
            parts << ingredient.text(IngredientField::Unit) << ingredient.text(IngredientField::Name);
            const QString note = ingredient.text(IngredientField::Note);
            if (!note.isEmpty())
                parts << QLatin1Char('(') + note + QLatin1Char(')');
            // Dropping empty parts keeps a missing unit or name from leaving a double space.
            parts.removeAll(QString());
            ingredients << parts.join(QLatin1Char(' '));
        }
        QStringList steps;
        for (const QString &step : texts(recipe.at(RecipeField::Steps)))
            steps << QStringLiteral("%1. %2").arg(steps.size() + 1).arg(step);
        out.addRow(QVariantList { recipe.text(RecipeField::Title), number(recipe.at(RecipeField::Servings)),
                                  number(recipe.at(RecipeField::PrepMinutes)), number(recipe.at(RecipeField::CookMinutes)),
                                  texts(recipe.at(RecipeField::Tags)).join(QStringLiteral(", ")),
                                  recipe.boolean(RecipeField::Favorite), ingredients.join(QStringLiteral(" | ")),
                                  steps.join(QLatin1Char('\n')), recipe.text(RecipeField::Description),
                                  recipe.text(RecipeField::Source) });
    }
}

void timeEntriesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace business;
    const Names clients(data, "bizClients", ClientField::Name);
    const Names invoices(data, "bizInvoices", InvoiceField::Number);
    QList<Record> entries = data.value(QStringLiteral("bizTimeEntries"));
    std::stable_sort(entries.begin(), entries.end(), [](const Record &a, const Record &b) {
        return a.text(TimeEntryField::Date) > b.text(TimeEntryField::Date);
    });
    header(out, { "Date", "Client", "Project", "Description", "Hours", "Billable", "Invoice" });
    for (const Record &entry : entries) {
        const QString invoiceId = entry.text(TimeEntryField::InvoiceId);
        QString invoice;
        // A known invoice gives its number, or "draft" while it has none. An empty or dangling
        // invoice id leaves the cell empty.
        if (!invoiceId.isEmpty() && invoices.has(invoiceId)) {
            invoice = invoices(invoiceId);
            if (invoice.isEmpty())
                invoice = QStringLiteral("draft");
        }
        out.addRow(QVariantList { entry.text(TimeEntryField::Date), clients(entry.text(TimeEntryField::ClientId)),
                                  entry.text(TimeEntryField::Project), entry.text(TimeEntryField::Description),
                                  out.amountOf(entry.number(TimeEntryField::Minutes) / 60.0),
                                  entry.boolean(TimeEntryField::Billable), invoice });
    }
}

void invoicesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace business;
    header(out, { "Number", "Type", "Status", "Client", "Invoice date", "Due date", "Excl. BTW", "BTW", "Incl. BTW",
                  "BTW verlegd", "Paid on", "Reference" });
    for (const Record &invoice : data.value(QStringLiteral("bizInvoices"))) {
        // Net, BTW, gross and the reverse-charge flag all come from BooksRules, not from stored
        // fields.
        const InvoiceTotals totals = BooksRules::totals(invoice);
        const QString number = invoice.text(InvoiceField::Number);
        // An invoice without a number is labelled "draft", matching the Invoice column of the time
        // entries.
        out.addRow(QVariantList { number.isEmpty() ? QStringLiteral("draft") : number, invoice.text(InvoiceField::Kind),
                                  invoice.text(InvoiceField::Status), invoice.text(InvoiceField::ClientName),
                                  invoice.text(InvoiceField::IssueDate), invoice.text(InvoiceField::DueDate),
                                  out.amount(totals.netCents), out.amount(totals.btwCents), out.amount(totals.grossCents),
                                  totals.reverseCharge, invoice.text(InvoiceField::PaidDate),
                                  invoice.text(InvoiceField::Reference) });
    }
}

void expensesFile(CsvWriter &out, const RecordsByKind &data)
{
    using namespace business;
    header(out, { "Date", "Supplier", "Description", "Category", "Amount incl. BTW", "BTW", "BTW rate",
                  "Receipt attached", "Notes" });
    for (const Record &expense : data.value(QStringLiteral("bizExpenses")))
        out.addRow(QVariantList { expense.text(ExpenseField::Date), expense.text(ExpenseField::Supplier),
                                  expense.text(ExpenseField::Description), expense.text(ExpenseField::Category),
                                  out.amount(expense.at(ExpenseField::AmountCents).toInt()),
                                  out.amount(expense.at(ExpenseField::BtwCents).toInt()),
                                  number(expense.at(ExpenseField::BtwRate)),
                                  !expense.text(ExpenseField::ReceiptFileId).isEmpty(), expense.text(ExpenseField::Notes) });
}

// Pairs an export entry (key and label) with the function that writes its table.
struct Table {
    SpreadsheetFile file;
    std::function<void(CsvWriter &, const RecordsByKind &)> write;
};

const QList<Table> &tables()
{
    // Built once on first use. The order here is the order files() reports. Each key is also the
    // record kind that rowCount counts and that the writer reads.
    static const QList<Table> list {
        { { QStringLiteral("tasks"), QStringLiteral("Tasks") }, tasksFile },
        { { QStringLiteral("bills"), QStringLiteral("Bills") }, billsFile },
        { { QStringLiteral("payments"), QStringLiteral("Payments") }, paymentsFile },
        { { QStringLiteral("habits"), QStringLiteral("Habits") }, habitsFile },
        { { QStringLiteral("goals"), QStringLiteral("Goals") }, goalsFile },
        { { QStringLiteral("dreams"), QStringLiteral("Dreams") }, dreamsFile },
        { { QStringLiteral("goalCheckins"), QStringLiteral("Goal check-ins") }, checkinsFile },
        { { QStringLiteral("journal"), QStringLiteral("Journal") }, journalFile },
        { { QStringLiteral("notes"), QStringLiteral("Notes") }, notesFile },
        { { QStringLiteral("deadlines"), QStringLiteral("Deadlines") }, deadlinesFile },
        { { QStringLiteral("media"), QStringLiteral("Reading & Media") }, mediaFile },
        { { QStringLiteral("checklistRuns"), QStringLiteral("Checklist history") }, checklistRunsFile },
        { { QStringLiteral("checklistTemplates"), QStringLiteral("Checklist templates") }, checklistTemplatesFile },
        { { QStringLiteral("vehicles"), QStringLiteral("Vehicles") }, vehiclesFile },
        { { QStringLiteral("vehicleLogs"), QStringLiteral("Fuel & charging log") }, vehicleLogsFile },
        { { QStringLiteral("recipes"), QStringLiteral("Recipes") }, recipesFile },
        { { QStringLiteral("mealPlan"), QStringLiteral("Meal plan") }, mealPlanFile },
        { { QStringLiteral("groceryItems"), QStringLiteral("Shopping list") }, groceriesFile },
        { { QStringLiteral("vehicleReminders"), QStringLiteral("Vehicle reminders") }, vehicleRemindersFile },
        { { QStringLiteral("vaultItems"), QStringLiteral("Vault") }, vaultFile },
        { { QStringLiteral("homeMaintenance"), QStringLiteral("Home maintenance") }, maintenanceFile },
        { { QStringLiteral("homeAppliances"), QStringLiteral("Appliances") }, appliancesFile },
        { { QStringLiteral("meterReadings"), QStringLiteral("Meter readings") }, readingsFile },
        { { QStringLiteral("homeContracts"), QStringLiteral("Contracts") }, contractsFile },
        { { QStringLiteral("trips"), QStringLiteral("Trips") }, tripsFile },
        { { QStringLiteral("tripBookings"), QStringLiteral("Trip bookings") }, bookingsFile },
        { { QStringLiteral("wishItems"), QStringLiteral("Wishlist") }, wishesFile },
        { { QStringLiteral("bizClients"), QStringLiteral("Clients") }, clientsFile },
        { { QStringLiteral("bizTimeEntries"), QStringLiteral("Time entries") }, timeEntriesFile },
        { { QStringLiteral("bizInvoices"), QStringLiteral("Invoices") }, invoicesFile },
        { { QStringLiteral("bizExpenses"), QStringLiteral("Business expenses") }, expensesFile },
        { { QStringLiteral("careerApplications"), QStringLiteral("Job applications") }, applicationsFile },
        { { QStringLiteral("peActivities"), QStringLiteral("Professional education log") }, activitiesFile },
        { { QStringLiteral("courses"), QStringLiteral("Courses & certifications") }, coursesFile },
    };
    return list;
}

} // namespace

const QList<SpreadsheetFile> &Spreadsheets::files()
{
    // Copied once from tables(), so the keys, labels and their order always match what build() can
    // write.
    static const QList<SpreadsheetFile> list = [] {
        QList<SpreadsheetFile> out;
        for (const Table &table : tables())
            out << table.file;
        return out;
    }();
    return list;
}

QString Spreadsheets::label(const QString &key)
{
    // A linear search over the entries; an unknown key gives an empty label.
    for (const SpreadsheetFile &file : files()) {
        if (file.key == key)
            return file.label;
    }
    return {};
}

int Spreadsheets::rowCount(const RecordsByKind &data, const QString &key)
{
    // Counts the stored records of that kind without building the file. Each writer writes one row
    // per such record, so the header line is not counted.
    return int(data.value(key).size());
}

QByteArray Spreadsheets::build(const RecordsByKind &data, const QString &key, const QString &decimalSeparator)
{
    for (const Table &table : tables()) {
        if (table.file.key == key) {
            // A fresh writer per call means every file starts from an empty buffer. The decimal
            // separator decides between "," and ";" and the decimal mark of amounts.
            CsvWriter out(decimalSeparator);
            table.write(out, data);
            return out.bytes();
        }
    }
    // An unknown key gives an empty byte array rather than a file with only a byte-order mark.
    return {};
}

} // namespace quillor::portability
