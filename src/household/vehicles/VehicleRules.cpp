/*
 * Pure, stateless rules for vehicles, their fuel and charging log and their reminders; nothing
 * here reads a store, so callers pass in records and today's date. Log figures all go through
 * chronological, which orders entries oldest first, and stats and stops then read consecutive
 * odometer readings from that order. Dates are compared as "yyyy-MM-dd" strings, so string order
 * is calendar order throughout. Reminder texts build on reminderState, and doneOn returns only the
 * changed fields for the store to apply.
 */
#include "VehicleRules.h"

#include "CalendarDate.h"
#include "HouseholdSchemas.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quillor::vehicles {

namespace VehicleField = household::VehicleField;
namespace LogField = household::VehicleLogField;
namespace ReminderField = household::VehicleReminderField;
using records::Record;
using settings::CalendarDate;
using settings::DueStatus;

namespace {

// An empty stored value gives a null QString, so callers can test the date with isEmpty before
// comparing it.
QString dateOf(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

} // namespace

const QStringList &VehicleRules::palette()
{
    return household::HouseholdSchemas::vehicleColors();
}

QStringList VehicleRules::logKinds(const QString &fuelType)
{
    // Unknown fuel types fall through to the fuel-only list, the same as petrol and diesel.
    if (fuelType == QLatin1String("electric"))
        return { QStringLiteral("charge") };
    if (fuelType == QLatin1String("hybrid"))
        return { QStringLiteral("fuel"), QStringLiteral("charge") };
    return { QStringLiteral("fuel") };
}

QString VehicleRules::fuelLabel(const QString &fuelType)
{
    static const QHash<QString, QString> labels { { QStringLiteral("electric"), QStringLiteral("Electric") },
        { QStringLiteral("petrol"), QStringLiteral("Petrol") }, { QStringLiteral("diesel"), QStringLiteral("Diesel") },
        { QStringLiteral("hybrid"), QStringLiteral("Hybrid") } };
    // An unknown or empty fuel type is labelled as petrol.
    return labels.value(fuelType, QStringLiteral("Petrol"));
}

QString VehicleRules::unitOf(const QString &logKind)
{
    return logKind == QLatin1String("charge") ? QStringLiteral("kWh") : QStringLiteral("L");
}

QString VehicleRules::locationLabel(const QString &location)
{
    static const QHash<QString, QString> labels { { QStringLiteral("home"), QStringLiteral("Home") },
        { QStringLiteral("public"), QStringLiteral("Public charger") },
        { QStringLiteral("fast"), QStringLiteral("Fast charger") },
        { QStringLiteral("station"), QStringLiteral("Fuel station") } };
    // An unknown location gives an empty string.
    return labels.value(location);
}

std::optional<qint64> VehicleRules::parseKm(const QString &text)
{
    // Both patterns are anchored, so a value is accepted only when it matches as a whole: "12345",
    // "12.345" and "12 345" pass, while "1,23" and "12.34.5" fail.
    static const QRegularExpression plain(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression grouped(QStringLiteral("^[0-9]{1,3}(?:[.,\\s][0-9]{3})+$"));
    const QString t = text.trimmed();
    // The length cap keeps absurd inputs away from the regular expressions.
    if (t.isEmpty() || t.size() > 40)
        return std::nullopt;
    if (!plain.match(t).hasMatch() && !grouped.match(t).hasMatch())
        return std::nullopt;
    // Once a pattern has matched, only the separators are left to drop: "12.345" becomes "12345".
    QString digits;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    bool ok = false;
    const qint64 km = digits.toLongLong(&ok);
    // toLongLong fails when the digits overflow a 64-bit integer, so such input gives no value.
    if (!ok)
        return std::nullopt;
    return km;
}

QVariantMap VehicleRules::normalised(const QVariantMap &fields)
{
    QVariantMap out = fields;
    // Only keys that are present are touched, so a partial change map stays partial.
    for (const char *key : { "name", "make", "model", "notes" }) {
        if (out.contains(QLatin1String(key)))
            out.insert(QLatin1String(key), out.value(QLatin1String(key)).toString().trimmed());
    }
    if (out.contains(QStringLiteral("plate")))
        out.insert(QStringLiteral("plate"), out.value(QStringLiteral("plate")).toString().trimmed().toUpper());
    const QString fuel = out.value(QStringLiteral("fuelType")).toString();
    // Sizes are cleared only when a fuel type is known. For petrol or diesel both the battery size
    // is nulled and the tank size kept; for electric both are nulled, the battery being kept only
    // because electric is excluded by the first test.
    if (!fuel.isEmpty()) {
        if (fuel != QLatin1String("electric") && fuel != QLatin1String("hybrid"))
            out.insert(QStringLiteral("batteryKwh"), QVariant::fromValue(nullptr));
        if (fuel == QLatin1String("electric"))
            out.insert(QStringLiteral("tankLitres"), QVariant::fromValue(nullptr));
    }
    // Empty ids are dropped and the first occurrence keeps its place: ["b", "a", "b", ""] becomes
    // ["b", "a"].
    if (out.contains(QStringLiteral("billIds"))) {
        QStringList unique;
        for (const QString &id : out.value(QStringLiteral("billIds")).toStringList()) {
            if (!id.isEmpty() && !unique.contains(id))
                unique.append(id);
        }
        out.insert(QStringLiteral("billIds"), unique);
    }
    return out;
}

QList<Record> VehicleRules::chronological(QList<Record> entries)
{
    // The stable sort keeps the input order for entries tied on date, odometer and creation time.
    std::stable_sort(entries.begin(), entries.end(), [](const Record &a, const Record &b) {
        const QString da = a.at(LogField::Date).toString();
        const QString db = b.at(LogField::Date).toString();
        if (da != db)
            return da < db;
        if (a.integer(LogField::Odometer) != b.integer(LogField::Odometer))
            return a.integer(LogField::Odometer) < b.integer(LogField::Odometer);
        return a.at(LogField::CreatedAt).timestampMs() < b.at(LogField::CreatedAt).timestampMs();
    });
    return entries;
}

VehicleRules::Stats VehicleRules::stats(const QList<Record> &entries)
{
    Stats stats;
    const QList<Record> sorted = chronological(entries);
    stats.entries = int(sorted.size());
    // With no entries every figure keeps its default, and lastOdometer stays empty.
    if (sorted.isEmpty())
        return stats;
    // Distance runs from the first reading to the last. For entries at 10000, 10500 and 11000 km
    // it is 1000.
    stats.distance = sorted.last().integer(LogField::Odometer) - sorted.first().integer(LogField::Odometer);
    stats.lastOdometer = sorted.last().integer(LogField::Odometer);
    qint64 laterCost = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const Record &entry = sorted.at(i);
        stats.totalCents += entry.integer(LogField::CostCents);
        // The first entry's amount and cost are left out of consumption and cost per 100 km
        // because the distance is measured only from its reading onward, though its cost still
        // counts in totalCents.
        if (i == 0)
            continue;
        laterCost += entry.integer(LogField::CostCents);
        stats.amounts[entry.text(LogField::Kind)] += entry.number(LogField::Amount);
    }
    if (stats.distance > 0) {
        for (auto it = stats.amounts.cbegin(); it != stats.amounts.cend(); ++it)
            stats.consumption.insert(it.key(), it.value() / double(stats.distance) * 100.0);
        if (sorted.size() >= 2)
            stats.costPer100Cents = qRound64(double(laterCost) * 100.0 / double(stats.distance));
    }
    return stats;
}

QHash<QString, VehicleRules::Stop> VehicleRules::stops(const QList<Record> &entries)
{
    QHash<QString, Stop> out;
    const QList<Record> sorted = chronological(entries);
    QSet<QString> kinds;
    for (const Record &entry : sorted)
        kinds.insert(entry.text(LogField::Kind));
    // Consumption per stop is given only when every entry has the same kind; otherwise the
    // previous reading may belong to a fuel fill before a charge, and the amount would not cover
    // that stretch.
    const bool oneKind = kinds.size() == 1;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const Record &entry = sorted.at(i);
        Stop stop;
        const double amount = entry.number(LogField::Amount);
        if (i > 0) {
            // The distance is counted from the previous entry in date order, so the first entry
            // has no sinceKm.
            const qint64 since = entry.integer(LogField::Odometer) - sorted.at(i - 1).integer(LogField::Odometer);
            stop.sinceKm = since;
            if (oneKind && since > 0)
                stop.consumption = amount / double(since) * 100.0;
        }
        if (amount > 0)
            stop.unitPriceCents = qRound64(double(entry.integer(LogField::CostCents)) / amount);
        out.insert(entry.id(), stop);
    }
    return out;
}

QList<VehicleRules::MonthCost> VehicleRules::costPerMonth(const QList<Record> &entries, const QString &today)
{
    const QDate now = CalendarDate::toDate(today);
    QList<MonthCost> months;
    // An unreadable today gives an empty list instead of twelve months.
    if (!now.isValid())
        return months;
    // Counting back eleven months from the first of today's month gives twelve slots ending with
    // today's month; a today in the fifth month starts the list at the sixth month of the year
    // before.
    const QDate first = QDate(now.year(), now.month(), 1).addMonths(-11);
    QHash<QString, qsizetype> index;
    for (int i = 0; i < 12; ++i) {
        MonthCost month;
        month.month = first.addMonths(i).toString(QStringLiteral("yyyy-MM"));
        index.insert(month.month, i);
        months.append(month);
    }
    for (const Record &entry : entries) {
        // The first seven characters of a "yyyy-MM-dd" date are its "yyyy-MM" key; entries outside
        // the twelve months are skipped.
        const auto it = index.constFind(entry.at(LogField::Date).toString().left(7));
        if (it == index.cend())
            continue;
        MonthCost &month = months[*it];
        (entry.text(LogField::Kind) == QLatin1String("charge") ? month.chargeCents : month.fuelCents)
            += entry.integer(LogField::CostCents);
    }
    return months;
}

std::optional<VehicleRules::OdometerProblem> VehicleRules::odometerCheck(const QList<Record> &others,
    const QString &date, qint64 odometer)
{
    const Record *before = nullptr;
    const Record *after = nullptr;
    for (const Record &entry : others) {
        const QString day = entry.at(LogField::Date).toString();
        const qint64 km = entry.integer(LogField::Odometer);
        // Of the entries dated earlier that read higher, the highest is kept. Entries of the same
        // day never match either test.
        if (day < date && km > odometer && (!before || km > before->integer(LogField::Odometer)))
            before = &entry;
        // Of the entries dated later that read lower, the lowest is kept.
        if (day > date && km < odometer && (!after || km < after->integer(LogField::Odometer)))
            after = &entry;
    }
    // A conflict with an earlier date is reported first. A new 12000 km entry after one of 12500
    // km gives later = false with 12500.
    if (before)
        return OdometerProblem { false, before->at(LogField::Date).toString(), before->integer(LogField::Odometer) };
    if (after)
        return OdometerProblem { true, after->at(LogField::Date).toString(), after->integer(LogField::Odometer) };
    return std::nullopt;
}

QString VehicleRules::odometerMessage(const OdometerProblem &problem,
    const std::function<QString(const QString &)> &formatDate, const std::function<QString(qint64)> &formatKm)
{
    // The two callbacks let the caller decide how the date and the kilometres are written.
    if (problem.later) {
        return QStringLiteral("The odometer can't go backwards: a later entry on ") + formatDate(problem.date)
            + QStringLiteral(" reads only ") + formatKm(problem.km) + QLatin1Char('.');
    }
    return QStringLiteral("The odometer can't go backwards: on ") + formatDate(problem.date)
        + QStringLiteral(" it already read ") + formatKm(problem.km) + QLatin1Char('.');
}

std::optional<qint64> VehicleRules::lastReading(const QList<Record> &others, const QString &date)
{
    std::optional<qint64> best;
    for (const Record &entry : others) {
        // Entries of the same day still count, since only later dates are skipped.
        if (entry.at(LogField::Date).toString() > date)
            continue;
        const qint64 km = entry.integer(LogField::Odometer);
        if (!best || km > *best)
            best = km;
    }
    // Empty when no entry is dated on or before the date.
    return best;
}

QString VehicleRules::reminderKindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels { { QStringLiteral("apk"), QStringLiteral("APK (MOT)") },
        { QStringLiteral("service"), QStringLiteral("Service") },
        { QStringLiteral("tyres"), QStringLiteral("Tyre change") },
        { QStringLiteral("insurance"), QStringLiteral("Insurance renewal") },
        { QStringLiteral("other"), QStringLiteral("Other") } };
    // An unknown kind is labelled as "Other".
    return labels.value(kind, QStringLiteral("Other"));
}

int VehicleRules::defaultRepeat(const QString &kind)
{
    // Tyre changes repeat every six months, "other" does not repeat, and every other kind, known
    // or not, repeats yearly.
    if (kind == QLatin1String("tyres"))
        return 6;
    if (kind == QLatin1String("other"))
        return 0;
    return 12;
}

QString VehicleRules::reminderName(const Record &reminder)
{
    const QString title = reminder.text(ReminderField::Title).trimmed();
    // A blank or all-space title falls back to the kind's label.
    return title.isEmpty() ? reminderKindLabel(reminder.text(ReminderField::Kind)) : title;
}

QString VehicleRules::repeatChoiceText(int months)
{
    if (months <= 0)
        return QStringLiteral("Doesn't repeat");
    if (months == 1)
        return QStringLiteral("Every month");
    if (months == 12)
        return QStringLiteral("Every year");
    // Whole years are named in years: 24 gives "Every 2 years", while 18 gives "Every 18 months".
    if (months % 12 == 0)
        return QStringLiteral("Every %1 years").arg(months / 12);
    return QStringLiteral("Every %1 months").arg(months);
}

QString VehicleRules::repeatShort(int months)
{
    if (months <= 0)
        return {};
    if (months == 12)
        return QStringLiteral("yearly");
    return QStringLiteral("every %1 mo").arg(months);
}

QString VehicleRules::reminderState(const Record &reminder, const QString &today)
{
    // A done reminder is reported as done whatever its date.
    if (reminder.boolean(ReminderField::Done))
        return QStringLiteral("done");
    const DueStatus status = DueStatus::of(dateOf(reminder, ReminderField::DueDate), today, 30);
    switch (status.kind) {
    case DueStatus::Kind::Overdue:
        return QStringLiteral("overdue");
    case DueStatus::Kind::Today:
        return QStringLiteral("today");
    case DueStatus::Kind::Soon:
        return QStringLiteral("soon");
    // Any status other than the three listed, including an empty due date, reads as "later".
    default:
        return QStringLiteral("later");
    }
}

QString VehicleRules::badgeText(const Record &reminder, const QString &today,
    const std::function<QString(const QString &)> &formatDate)
{
    const QString state = reminderState(reminder, today);
    const QString due = dateOf(reminder, ReminderField::DueDate);
    // Days run from today to the due date, so an overdue reminder gives a negative number, which
    // is turned positive for the text; an unreadable date counts as 0.
    const qint64 days = CalendarDate::daysBetween(today, due).value_or(0);
    if (state == QLatin1String("done"))
        return QStringLiteral("Done");
    if (state == QLatin1String("overdue"))
        return -days == 1 ? QStringLiteral("Overdue by 1 day") : QStringLiteral("Overdue by %1 days").arg(-days);
    if (state == QLatin1String("today"))
        return QStringLiteral("Due today");
    if (state == QLatin1String("soon"))
        return days == 1 ? QStringLiteral("Due tomorrow") : QStringLiteral("Due in %1 days").arg(days);
    // Reminders further out show their date as written by the caller.
    return QStringLiteral("Due ") + formatDate(due);
}

QVariantMap VehicleRules::doneOn(const Record &reminder, const QString &date)
{
    const int repeat = int(reminder.integer(ReminderField::RepeatMonths));
    // A repeating reminder stays open with a new due date counted from the day it was done, not
    // from the old due date.
    if (repeat > 0) {
        // QDate::addMonths takes the month's last day when the day does not
        // exist there (31 January + 1 month: 28 or 29 February).
        return { { QStringLiteral("dueDate"), CalendarDate::fromDate(CalendarDate::toDate(date).addMonths(repeat)) },
            { QStringLiteral("lastDoneDate"), date }, { QStringLiteral("done"), false } };
    }
    // A one-time reminder keeps its due date and is only marked done.
    return { { QStringLiteral("lastDoneDate"), date }, { QStringLiteral("done"), true } };
}

QList<Record> VehicleRules::upcoming(const QList<Record> &vehicles, const QList<Record> &reminders,
    const QString &today, int windowDays)
{
    QSet<QString> inUse;
    for (const Record &vehicle : vehicles) {
        if (!vehicle.boolean(VehicleField::Archived))
            inUse.insert(vehicle.id());
    }
    QList<Record> list;
    // The window ends windowDays after today, and anything due on or before that day is listed, so
    // overdue reminders stay in.
    const QString until = CalendarDate::addDays(today, windowDays);
    for (const Record &reminder : reminders) {
        if (reminder.boolean(ReminderField::Done) || !inUse.contains(reminder.text(ReminderField::VehicleId)))
            continue;
        const QString due = dateOf(reminder, ReminderField::DueDate);
        // Reminders without a due date are never listed.
        if (!due.isEmpty() && due <= until)
            list.append(reminder);
    }
    // The stable sort keeps the input order for reminders due on the same day.
    std::stable_sort(list.begin(), list.end(), [](const Record &a, const Record &b) {
        return a.at(ReminderField::DueDate).toString() < b.at(ReminderField::DueDate).toString();
    });
    return list;
}

} // namespace quillor::vehicles
