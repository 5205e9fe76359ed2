/*
 * Pure functions over household records and "yyyy-MM-dd" strings, with today always passed in by
 * the caller. Repeat and contract-kind labels, date stepping for repeating jobs, and the due
 * wordings of jobs and warranties are built on DueStatus, with a 30-day window for jobs and a
 * 60-day window for warranties. contractStatus walks a contract through the open, ended,
 * notice-passed, remind and running states. upcoming gathers open jobs, contracts in the remind
 * state and soon-ending warranties into one list sorted by date. Dates are compared as plain
 * strings, which orders them correctly only because of the fixed ISO layout.
 */
#include "HomeRules.h"

#include <QHash>

#include "CalendarDate.h"
#include "HouseholdSchemas.h"

#include <algorithm>

namespace quillor::home {

namespace ApplianceField = household::ApplianceField;
namespace ContractField = household::ContractField;
namespace MaintenanceField = household::MaintenanceField;
using records::Record;
using settings::CalendarDate;
using settings::DueStatus;

namespace {

// Returns an empty string for an empty field, so callers can test isEmpty instead of depending on
// the value's own text form.
QString dateOf(const Record &record, int position)
{
    const records::Value &value = record.at(position);
    return value.isEmptyValue() ? QString() : value.toString();
}

} // namespace

QString HomeRules::repeatText(int every, const QString &unit)
{
    // Zero or a negative count means a one-off job.
    if (every <= 0)
        return QStringLiteral("Doesn't repeat");
    if (every == 1)
        return QStringLiteral("Every ") + unit;
    // The plural is made by appending an s to the unit, so every 3 with "month" gives "Every 3
    // months".
    return QStringLiteral("Every %1 %2s").arg(every).arg(unit);
}

QString HomeRules::contractKindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels { { "energy", "Energy" }, { "internet", "Internet" },
        { "phone", "Phone" }, { "water", "Water" }, { "insurance", "Insurance" }, { "tv", "TV & streaming" },
        { "other", "Other" } };
    // Unknown kinds, including an empty one, fall back to "Other".
    return labels.value(kind, QStringLiteral("Other"));
}

QString HomeRules::stepDate(const QString &date, int every, const QString &unit)
{
    // A date that cannot be parsed yields an empty string instead of a stepped date.
    const QDate day = CalendarDate::toDate(date);
    if (!day.isValid())
        return {};
    // QDate::addMonths and addYears take the month's last day when the day
    // does not exist there.
    if (unit == QLatin1String("week"))
        return CalendarDate::fromDate(day.addDays(qint64(every) * 7));
    if (unit == QLatin1String("year"))
        return CalendarDate::fromDate(day.addYears(every));
    // Any unit other than "week" or "year", including an empty one, steps by months; for example,
    // 2024-01-31 with every 1 gives 2024-02-29.
    return CalendarDate::fromDate(day.addMonths(every));
}

DueStatus HomeRules::jobStatus(const Record &job, const QString &today)
{
    // The 30-day window decides whether a job counts as due soon or only shows its date.
    return DueStatus::of(dateOf(job, MaintenanceField::NextDue), today, 30);
}

QString HomeRules::jobDueText(const Record &job, const QString &today,
    const std::function<QString(const QString &)> &formatDate)
{
    const DueStatus status = jobStatus(job, today);
    // Overdue is worded here with a day count instead of through DueStatus::text, so it reads
    // "Overdue by 1 day" or "Overdue by 3 days"; every other kind uses the shared wording with the
    // Due prefix.
    if (status.kind == DueStatus::Kind::Overdue)
        return QStringLiteral("Overdue by %1 day%2").arg(status.days).arg(status.days == 1 ? "" : "s");
    return status.text(dateOf(job, MaintenanceField::NextDue), QStringLiteral("Due"), QStringLiteral("Overdue since"),
        formatDate);
}

QString HomeRules::warrantyDate(const Record &appliance, const VaultExpiry &vaultExpiry)
{
    const QString linked = dateOf(appliance, ApplianceField::VaultItemId);
    // The Vault expiry wins only when the appliance has a linked item, a lookup was supplied and
    // that lookup returns a date; otherwise the appliance's own warranty end is used.
    if (!linked.isEmpty() && vaultExpiry) {
        const QString expiry = vaultExpiry(linked);
        if (!expiry.isEmpty())
            return expiry;
    }
    return dateOf(appliance, ApplianceField::WarrantyEnd);
}

QString HomeRules::warrantyText(const QString &date, const QString &today,
    const std::function<QString(const QString &)> &formatDate)
{
    if (date.isEmpty())
        return {};
    // Today and soon get warranty-specific wording; the other kinds, including ended and far-off
    // dates, go through DueStatus::text with the warranty prefixes.
    const DueStatus status = DueStatus::of(date, today, 60);
    switch (status.kind) {
    case DueStatus::Kind::Today:
        return QStringLiteral("Warranty ends today");
    case DueStatus::Kind::Soon:
        return status.days == 1 ? QStringLiteral("Warranty ends tomorrow")
                                : QStringLiteral("Warranty ends in %1 days").arg(status.days);
    default:
        return status.text(date, QStringLiteral("Warranty until"), QStringLiteral("Warranty ended"), formatDate);
    }
}

QString HomeRules::lastDayToCancel(const Record &contract)
{
    const QString end = dateOf(contract, ContractField::EndDate);
    if (end.isEmpty())
        return {};
    // Subtracts the notice days from the end date: an end of 2025-06-30 with 30 days' notice gives
    // 2025-05-31.
    return CalendarDate::addDays(end, -contract.integer(ContractField::NoticeDays));
}

bool HomeRules::isActive(const Record &contract, const QString &today)
{
    const QString end = dateOf(contract, ContractField::EndDate);
    // An open-ended contract is always active, and the end day itself still counts because the
    // comparison is >= on ISO strings.
    return end.isEmpty() || end >= today;
}

HomeRules::ContractStatus HomeRules::contractStatus(const Record &contract, const QString &today,
    const std::function<QString(const QString &)> &formatDate)
{
    const QString end = dateOf(contract, ContractField::EndDate);
    // The checks run in order and the first match wins, so an ended contract never reports a
    // passed notice date.
    if (end.isEmpty()) {
        return { QStringLiteral("open"),
            QStringLiteral("Runs on · %1 days' notice").arg(contract.integer(ContractField::NoticeDays)),
            QStringLiteral("muted") };
    }
    if (end < today)
        return { QStringLiteral("ended"), QStringLiteral("Ended ") + formatDate(end), QStringLiteral("muted") };
    const QString last = lastDayToCancel(contract);
    // Once the last day to cancel is behind today, the contract can no longer be stopped before
    // its end, so it warns without a day count.
    if (last < today) {
        return { QStringLiteral("noticePassed"), QStringLiteral("Notice date passed · ends ") + formatDate(end),
            QStringLiteral("warning") };
    }
    // A day count that cannot be computed is taken as zero. For example, a last day of 2025-05-31
    // with today 2025-05-25 gives 6; with 14 remind days that reads "Cancel within 6 days" in the
    // danger tone, while 0 gives the warning "Cancel today at the latest".
    const qint64 d = CalendarDate::daysBetween(today, last).value_or(0);
    if (d <= contract.integer(ContractField::RemindDays)) {
        if (d == 0)
            return { QStringLiteral("remind"), QStringLiteral("Cancel today at the latest"), QStringLiteral("warning") };
        return { QStringLiteral("remind"), QStringLiteral("Cancel within %1 day%2").arg(d).arg(d == 1 ? "" : "s"),
            QStringLiteral("danger") };
    }
    // When the last day is further away than the remind window, only the cancel-by date is shown.
    return { QStringLiteral("running"), QStringLiteral("Cancel by ") + formatDate(last), QStringLiteral("muted") };
}

QList<HomeRules::Upcoming> HomeRules::upcoming(const QList<Record> &jobs, const QList<Record> &contracts,
    const QList<Record> &appliances, const QString &today, int windowDays, const VaultExpiry &vaultExpiry)
{
    QList<Upcoming> list;
    for (const Record &job : jobs) {
        // Done one-off jobs never appear, however old their due date.
        if (job.boolean(MaintenanceField::Done))
            continue;
        const QString due = dateOf(job, MaintenanceField::NextDue);
        if (DueStatus::of(due, today, windowDays).needsAttention())
            list.append({ QStringLiteral("job"), job, due });
    }
    // Only the state is read below, so the dates need no formatting.
    const auto plain = [](const QString &date) { return date; };
    for (const Record &contract : contracts) {
        // Contracts enter only in the remind state, and they are dated by their last day to
        // cancel, not by their end date.
        if (contractStatus(contract, today, plain).state == QLatin1String("remind"))
            list.append({ QStringLiteral("contract"), contract, lastDayToCancel(contract) });
    }
    // The warranty date the appliance's row shows, so that the list, the
    // count and the row never disagree.
    for (const Record &appliance : appliances) {
        const QString end = warrantyDate(appliance, vaultExpiry);
        // Ended warranties are dropped here before the window check, so past dates never show up
        // as overdue.
        if (end.isEmpty() || end < today)
            continue;
        if (DueStatus::of(end, today, windowDays).needsAttention())
            list.append({ QStringLiteral("appliance"), appliance, end });
    }
    // Stable: equal dates keep jobs, then contracts, then appliances.
    std::stable_sort(list.begin(), list.end(), [](const Upcoming &a, const Upcoming &b) { return a.date < b.date; });
    return list;
}

} // namespace quillor::home
