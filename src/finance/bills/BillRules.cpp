/*
 * Static date and money rules over bill and payment records, with no state kept between calls.
 * ruleOf turns a bill's frequency text into a recurrence rule, and nextDueAfter hands stepping to
 * recurrence::nextRepeatDate. dueList repeats that step from each open bill's next due date,
 * bounded by a date and a per-bill cap. monthlyCostCents scales the amount to one month,
 * latestPayments keeps one payment per bill, and counts buckets open bills into overdue and due
 * soon.
 */
#include "BillRules.h"

#include "BillSchemas.h"
#include "Recurrence.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace quillor::bills {

using records::Record;
using quillor::RecurrenceRule;

namespace {

// A bill's frequency as a recurrence rule (the one stepping implementation);
// none for one-off bills.
std::optional<RecurrenceRule> ruleOf(const Record &bill)
{
    // "once" and any text that is not a known frequency end in the final else and yield no rule.
    const QString frequency = bill.text(Frequency);
    RecurrenceRule rule;
    if (frequency == QLatin1String("weekly") || frequency == QLatin1String("biweekly")) {
        rule.freq = RecurrenceRule::Frequency::Weekly;
        // "weekly" steps 1 week and "biweekly" steps 2 weeks.
        rule.interval = frequency == QLatin1String("weekly") ? 1 : 2;
    } else if (frequency == QLatin1String("monthly") || frequency == QLatin1String("bimonthly")
               || frequency == QLatin1String("quarterly") || frequency == QLatin1String("halfyearly")) {
        rule.freq = RecurrenceRule::Frequency::Monthly;
        rule.interval = frequency == QLatin1String("monthly") ? 1
            : frequency == QLatin1String("bimonthly")         ? 2
            : frequency == QLatin1String("quarterly")         ? 3
                                                              : 6;
    } else if (frequency == QLatin1String("yearly")) {
        rule.freq = RecurrenceRule::Frequency::Yearly;
    } else if (frequency == QLatin1String("custom")) {
        const QString unit = bill.text(CustomUnit);
        // A custom unit other than day, week or year, including an empty one, falls back to
        // months.
        rule.freq = unit == QLatin1String("day") ? RecurrenceRule::Frequency::Daily
            : unit == QLatin1String("week")      ? RecurrenceRule::Frequency::Weekly
            : unit == QLatin1String("year")      ? RecurrenceRule::Frequency::Yearly
                                                 : RecurrenceRule::Frequency::Monthly;
        // The interval is clamped to at least 1, so a stored 0 or a negative value never gives a
        // zero step.
        rule.interval = int(std::max<qint64>(1, bill.integer(CustomInterval)));
    } else {
        return std::nullopt;
    }
    // An empty anchor leaves the rule's default anchorDay in place.
    if (!bill.at(AnchorDay).isEmptyValue())
        rule.anchorDay = int(bill.integer(AnchorDay));
    return rule;
}

} // namespace

std::optional<QDate> BillRules::nextDueAfter(const Record &bill, const QDate &date)
{
    const std::optional<RecurrenceRule> rule = ruleOf(bill);
    if (!rule || !date.isValid())
        return std::nullopt;
    return recurrence::nextRepeatDate(date, *rule);
}

// Only month- and year-based steps keep an anchor. For example, a monthly bill due on the 31st
// gets 31, while weekly bills get none.
std::optional<int> BillRules::anchorFor(const QString &frequency, const QString &customUnit, const QDate &due)
{
    static const QStringList monthly { QStringLiteral("monthly"), QStringLiteral("bimonthly"),
                                       QStringLiteral("quarterly"), QStringLiteral("halfyearly"),
                                       QStringLiteral("yearly") };
    const bool byMonth = monthly.contains(frequency)
        || (frequency == QLatin1String("custom")
            && (customUnit == QLatin1String("month") || customUnit == QLatin1String("year")));
    if (!byMonth || !due.isValid())
        return std::nullopt;
    return due.day();
}

bool BillRules::isOpen(const Record &bill)
{
    return bill.boolean(Active) && !bill.boolean(Paid);
}

QList<DueEntry> BillRules::dueList(const QList<Record> &bills, const QDate &until)
{
    QList<DueEntry> entries;
    for (const Record &bill : bills) {
        if (!isOpen(bill))
            continue;
        QDate date = bill.at(NextDueDate).toDate();
        // MaxDatesPerBill (500) caps how many dates a frequent bill can add before `until`. An
        // invalid next due date adds nothing. A one-off bill adds its single date and then stops,
        // because nextDueAfter returns nothing.
        for (int n = 0; n < MaxDatesPerBill && date.isValid() && date <= until; ++n) {
            entries.append({ bill, date });
            const std::optional<QDate> next = nextDueAfter(bill, date);
            if (!next)
                break;
            date = *next;
        }
    }
    // Bills due on the same day are ordered by name without regard to case. The stable sort keeps
    // input order for equal names.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const DueEntry &a, const DueEntry &b) {
        if (a.date != b.date)
            return a.date < b.date;
        return collator.compare(a.bill.text(Name), b.bill.text(Name)) < 0;
    });
    return entries;
}

qint64 BillRules::monthlyCostCents(const Record &bill)
{
    const QString frequency = bill.text(Frequency);
    // Frequencies outside the named ones fall into the custom branch below.
    if (frequency == QLatin1String("once"))
        return 0;
    QString unit;
    qint64 interval = 1;
    if (frequency == QLatin1String("weekly") || frequency == QLatin1String("biweekly")) {
        unit = QStringLiteral("week");
        interval = frequency == QLatin1String("weekly") ? 1 : 2;
    } else if (frequency == QLatin1String("monthly")) {
        unit = QStringLiteral("month");
    } else if (frequency == QLatin1String("bimonthly")) {
        unit = QStringLiteral("month");
        interval = 2;
    } else if (frequency == QLatin1String("quarterly")) {
        unit = QStringLiteral("month");
        interval = 3;
    } else if (frequency == QLatin1String("halfyearly")) {
        unit = QStringLiteral("month");
        interval = 6;
    } else if (frequency == QLatin1String("yearly")) {
        unit = QStringLiteral("year");
    } else {
        unit = bill.text(CustomUnit);
        interval = std::max<qint64>(1, bill.integer(CustomInterval));
    }
    // The factors convert one period to months: days 365.25/12 ≈ 30.44, weeks 52.1775/12 =
    // 4.348125. For example, weekly 1000 cents gives 4348.125, rounded to 4348; quarterly 3000
    // cents gives 1000. Any other unit counts as months.
    const double factor = unit == QLatin1String("day") ? 365.25 / 12
        : unit == QLatin1String("week")                ? 52.1775 / 12
        : unit == QLatin1String("year")                ? 1.0 / 12
                                                       : 1.0;
    return qint64(std::llround(double(bill.integer(AmountCents)) * factor / double(interval)));
}

QHash<QString, Record> BillRules::latestPayments(const QList<Record> &payments)
{
    // Keyed by views into the records while walking: no string is made per
    // payment, only one per bill at the end.
    QHash<QStringView, qsizetype> latestAt;
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const Record &payment = payments[i];
        const QStringView billId = payment.at(PaymentBillId).textView();
        // The first payment seen for a bill is kept. A later one replaces it if it was paid on a
        // later day, or on the same day but created later. A full tie keeps the earlier index.
        auto it = latestAt.find(billId);
        if (it == latestAt.end()) {
            latestAt.insert(billId, i);
            continue;
        }
        const Record &known = payments[*it];
        const qint32 paid = payment.at(PaidDate).dateDays();
        const qint32 knownPaid = known.at(PaidDate).dateDays();
        if (paid > knownPaid
            || (paid == knownPaid
                && payment.at(PaymentCreatedAt).timestampMs() > known.at(PaymentCreatedAt).timestampMs()))
            *it = i;
    }
    // The views point into `payments`, which outlives this function call, so they stay valid until
    // they are copied into owned keys here.
    QHash<QString, Record> latest;
    latest.reserve(latestAt.size());
    for (auto it = latestAt.cbegin(); it != latestAt.cend(); ++it)
        latest.insert(it.key().toString(), payments[it.value()]);
    return latest;
}

BillCounts BillRules::counts(const QList<Record> &bills, const QDate &today)
{
    BillCounts counts;
    // Overdue means strictly before today. Due soon runs from today to today + 7 inclusive, and
    // later dates are not counted.
    const QDate soon = today.addDays(7);
    for (const Record &bill : bills) {
        if (!isOpen(bill))
            continue;
        const QDate due = bill.at(NextDueDate).toDate();
        if (due < today)
            ++counts.overdue;
        else if (due <= soon)
            ++counts.dueSoon;
    }
    return counts;
}

} // namespace quillor::bills
