/*
 * Computes the books' figures from records without touching storage, so every method is static and
 * depends only on its arguments, with the current time passed in as milliseconds or a date.
 * Invoice amounts flow from lineAmount through roundCents into totals. totals groups lines by BTW
 * rate and reverse charge with the private GroupKey ordering and hands the groups out through
 * orderedGroups. quarterReport reuses totals per invoice and merges the groups again under the
 * same key. relinked and listedEntries decide which time entries an invoice change must link or
 * release, and leave the saving to the caller.
 */
#include "BooksRules.h"

#include "Conventions.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>
#include <map>

namespace quillor::business {

using records::Record;
using records::Value;
using records::ValueList;

namespace {

// Groups of BTW: the reverse-charge group sorts after every rate.
struct GroupKey {
    bool reverseCharge;
    double rate;
    // Strict ordering for std::map. Differing flags put the non-reverse key first, and equal flags
    // order rates from high to low, so rates 21, 9 and 0 come out in that order. Rates are
    // compared exactly, so 21 and 21.0001 form separate groups.
    bool operator<(const GroupKey &other) const
    {
        if (reverseCharge != other.reverseCharge)
            return !reverseCharge;
        return rate > other.rate;
    }
};

// std::map iterates in key order, so the list follows GroupKey without a separate sort.
QList<BtwGroup> orderedGroups(const std::map<GroupKey, BtwGroup> &groups)
{
    QList<BtwGroup> result;
    for (const auto &entry : groups)
        result.append(entry.second);
    return result;
}

// Converts each value in the invoice's Lines list to a line record, keeping their order.
QList<Record> linesOf(const Record &invoice)
{
    QList<Record> lines;
    for (const Value &value : invoice.list(InvoiceField::Lines))
        lines.append(value.toRecord());
    return lines;
}

} // namespace

QString BooksRules::hoursMinutes(qint64 minutes)
{
    // The sign is handled apart so division and remainder work on a non-negative number: -90 gives
    // "-1:30", and 5 gives "0:05".
    const bool negative = minutes < 0;
    const qint64 m = negative ? -minutes : minutes;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(m / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(m % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> BooksRules::parseDuration(const QString &input)
{
    // Lowercasing and dropping all whitespace lets "1 H 30 M" match the same patterns as "1h30m".
    QString text = input.toLower();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    if (text.isEmpty())
        return std::nullopt;

    // The patterns are tried in order and the first match wins; each is anchored, so any trailing
    // text rejects that pattern.
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,3}):([0-5]\\d)$"));
    static const QRegularExpression units(QStringLiteral("^(?:(\\d{1,3})h)?(?:(\\d{1,4})(?:min|m))?$"));
    static const QRegularExpression decimal(QStringLiteral("^(\\d{1,3})(?:[.,](\\d{1,2}))?u?$"));

    // Clock form needs minutes 00 to 59, so "1:30" gives 90, while "1:75" falls through to
    // patterns that accept no colon and ends as nothing.
    QRegularExpressionMatch m = clock.match(text);
    if (m.hasMatch())
        return m.captured(1).toInt() * 60 + m.captured(2).toInt();
    m = units.match(text);
    // Both parts are optional in the pattern, so a match needs at least one captured part; a
    // missing part is empty and toInt gives 0, so "2h" gives 120 and "90m" gives 90.
    if (m.hasMatch() && (m.hasCaptured(1) || m.hasCaptured(2)))
        return m.captured(1).toInt() * 60 + m.captured(2).toInt();
    // A bare number counts as hours, with a dot or comma before up to two decimals and an optional
    // trailing "u": "1,5" becomes "1.5" and 90 minutes, "8u" 480, "90" 5400.
    m = decimal.match(text);
    if (m.hasMatch()) {
        const double hours = (m.captured(1) + QLatin1Char('.') + (m.hasCaptured(2) ? m.captured(2) : QStringLiteral("0")))
                                 .toDouble();
        // Rounds to the nearest minute: "1.01" is 60.6 minutes and gives 61.
        return int(std::llround(hours * 60));
    }
    return std::nullopt;
}

QString BooksRules::invoiceNumber(const QString &format, int year, int sequence)
{
    // The year is padded to four digits for {YYYY} and cut to its last two for {YY}.
    QString result = format;
    result.replace(QStringLiteral("{YYYY}"), QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
    result.replace(QStringLiteral("{YY}"), QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')));
    static const QRegularExpression token(QStringLiteral("\\{(N+)\\}"));
    QString out;
    qsizetype last = 0;
    // Each {N...} run becomes the sequence zero-padded to as many digits as the run has N's. The
    // width is a minimum, so {NNN} gives "007" for 7 but "1234" for 1234. Text between runs is
    // copied unchanged.
    auto it = token.globalMatch(result);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(result).mid(last, m.capturedStart() - last);
        out += QStringLiteral("%1").arg(sequence, int(m.capturedLength(1)), 10, QLatin1Char('0'));
        last = m.capturedEnd();
    }
    out += QStringView(result).mid(last);
    return out;
}

qint64 BooksRules::effectiveMinutes(const Record &entry, qint64 nowMs)
{
    const qint64 stored = entry.integer(TimeEntryField::Minutes);
    const Value &started = entry.at(TimeEntryField::StartedAt);
    // A stopped entry has no StartedAt, so its stored minutes are the whole answer.
    if (started.isEmptyValue())
        return stored;
    // Integer division drops partial minutes, and a start after nowMs counts as 0 rather than
    // subtracting: stored 30 with a start 150000 ms ago gives 32.
    const qint64 elapsed = (nowMs - started.timestampMs()) / 60000;
    return stored + std::max<qint64>(0, elapsed);
}

int BooksRules::stoppedMinutes(const Record &entry, qint64 nowMs)
{
    const qint64 stored = entry.integer(TimeEntryField::Minutes);
    const qint64 diff = nowMs - entry.at(TimeEntryField::StartedAt).timestampMs();
    // Rounds elapsed time up to whole minutes and counts at least 1: 61 seconds gives 2, and a
    // start at or after nowMs gives 1.
    const qint64 elapsed = std::max<qint64>(1, diff <= 0 ? 0 : (diff + 59999) / 60000);
    // The cap applies to stored plus elapsed, so an entry that already has minutes still stays
    // within MaxMinutes.
    return int(std::min<qint64>(stored + elapsed, BusinessSchemas::MaxMinutes));
}

qint64 BooksRules::clientRate(const Record &client, const Record &profile)
{
    // A client rate that is set wins even when it is 0; only a null client or an empty rate falls
    // back to the profile default.
    if (!client.isNull() && !client.at(ClientField::HourlyRateCents).isEmptyValue())
        return client.integer(ClientField::HourlyRateCents);
    return profile.integer(ProfileField::DefaultHourlyRateCents);
}

QList<Record> BooksRules::unbilledEntries(const QList<Record> &entries, const QString &clientId)
{
    QList<Record> result;
    for (const Record &entry : entries) {
        // An entry qualifies only if it is billable, unlinked, stopped, has positive minutes and
        // its ClientId text equals clientId exactly.
        if (!entry.boolean(TimeEntryField::Billable) || !entry.text(TimeEntryField::InvoiceId).isEmpty()
            || !entry.at(TimeEntryField::StartedAt).isEmptyValue() || entry.integer(TimeEntryField::Minutes) <= 0
            || entry.text(TimeEntryField::ClientId) != clientId)
            continue;
        result.append(entry);
    }
    // stable_sort keeps the input order among entries on the same date.
    std::stable_sort(result.begin(), result.end(), [](const Record &a, const Record &b) {
        return a.at(TimeEntryField::Date).dateDays() < b.at(TimeEntryField::Date).dateDays();
    });
    return result;
}

HoursSummary BooksRules::hoursSummary(const QList<Record> &entries, int year, qint64 nowMs)
{
    HoursSummary summary;
    for (const Record &entry : entries) {
        // Entries outside the year are skipped. Running entries count with their elapsed minutes,
        // and months 1 to 12 map to indexes 0 to 11.
        const QDate date = entry.at(TimeEntryField::Date).toDate();
        if (date.year() != year)
            continue;
        const qint64 minutes = effectiveMinutes(entry, nowMs);
        summary.totalMinutes += minutes;
        if (entry.boolean(TimeEntryField::Billable))
            summary.billableMinutes += minutes;
        summary.monthMinutes[size_t(date.month() - 1)] += minutes;
    }
    return summary;
}

qint64 BooksRules::expectedMinutes(int targetHours, const QDate &today)
{
    const QDate start(today.year(), 1, 1);
    const qint64 yearDays = start.daysTo(QDate(today.year() + 1, 1, 1));
    // passed counts today itself, so it is 1 on the first day of the year. The min keeps it at
    // most the year's length of 365 or 366.
    const qint64 passed = std::min(yearDays, start.daysTo(today.addDays(1)));
    // round(T x 60 x passed / yearDays) in whole numbers.
    const qint64 numerator = qint64(targetHours) * 60 * passed;
    // Adding yearDays before dividing by 2 x yearDays rounds halves up: 100 hours on day 1 of 365
    // is 6000 / 365 = 16.44, and (12000 + 365) / 730 = 16.
    return (2 * numerator + yearDays) / (2 * yearDays);
}

qint64 BooksRules::roundCents(double value)
{
    // Rounds the magnitude half up and restores the sign, so 2.5 gives 3 and -2.5 gives -3; the
    // 1e-9 lifts 0.4999999999 so it rounds to 1.
    const double magnitude = std::floor(std::fabs(value) + 0.000000001 + 0.5);
    return value < 0 ? -qint64(magnitude) : qint64(magnitude);
}

qint64 BooksRules::lineAmount(double quantity, qint64 unitPriceCents)
{
    // The quantity may be fractional or negative: 1.5 x 1999 cents = 2998.5, which rounds to 2999.
    return roundCents(quantity * double(unitPriceCents));
}

qint64 BooksRules::lineAmount(const Record &line)
{
    return lineAmount(line.number(InvoiceLineField::Quantity), line.integer(InvoiceLineField::UnitPriceCents));
}

InvoiceTotals BooksRules::totals(const QList<Record> &lines)
{
    std::map<GroupKey, BtwGroup> groups;
    for (const Record &line : lines) {
        const bool reverse = line.boolean(InvoiceLineField::ReverseCharge);
        // Reverse-charge lines ignore their stored rate, so they all share one group at rate 0.
        const double rate = reverse ? 0 : line.number(InvoiceLineField::BtwRate);
        BtwGroup &group = groups[GroupKey { reverse, rate }];
        group.reverseCharge = reverse;
        group.rate = rate;
        group.baseCents += lineAmount(line);
    }
    InvoiceTotals result;
    for (auto &entry : groups) {
        BtwGroup &group = entry.second;
        // BTW is rounded once per group on the summed base, not per line: bases 1000 and 1001 at
        // 21% give 2001 x 0.21 = 420.21, so 420.
        group.btwCents = group.reverseCharge ? 0 : roundCents(double(group.baseCents) * group.rate / 100.0);
        result.netCents += group.baseCents;
        result.btwCents += group.btwCents;
        // The invoice counts as reverse charge when any of its groups is.
        result.reverseCharge = result.reverseCharge || group.reverseCharge;
    }
    result.groups = orderedGroups(groups);
    result.grossCents = result.netCents + result.btwCents;
    return result;
}

InvoiceTotals BooksRules::totals(const Record &invoice)
{
    return totals(linesOf(invoice));
}

bool BooksRules::isCredit(const Record &invoice)
{
    return invoice.text(InvoiceField::Kind) == QLatin1String("credit");
}

bool BooksRules::isDraft(const Record &invoice)
{
    return invoice.text(InvoiceField::Status) == QLatin1String("draft");
}

bool BooksRules::isOpen(const Record &invoice)
{
    // A credit is never open, so it neither shows as overdue nor enters openByDueDate.
    return !isCredit(invoice) && invoice.text(InvoiceField::Status) == QLatin1String("sent");
}

QList<Record> BooksRules::openByDueDate(const QList<Record> &invoices)
{
    QList<Record> open;
    for (const Record &invoice : invoices) {
        if (isOpen(invoice))
            open.append(invoice);
    }
    std::stable_sort(open.begin(), open.end(), [](const Record &a, const Record &b) {
        // Compares DueDate as text, which matches date order for ISO yyyy-MM-dd values.
        return a.text(InvoiceField::DueDate) < b.text(InvoiceField::DueDate);
    });
    return open;
}

QString BooksRules::displayStatus(const Record &invoice, const QDate &today)
{
    const QString status = invoice.text(InvoiceField::Status);
    // Only a sent non-credit invoice can become "overdue", and only once its due date is before
    // today; on the due date itself it keeps its stored status.
    if (isOpen(invoice) && invoice.at(InvoiceField::DueDate).toDate() < today)
        return QStringLiteral("overdue");
    return status;
}

double BooksRules::defaultRate(const Record &profile)
{
    // With the Kor flag set, new lines carry no BTW. Otherwise the profile's first listed rate is
    // used, or 21 when the list is empty.
    if (profile.boolean(ProfileField::Kor))
        return 0;
    const ValueList rates = profile.list(ProfileField::BtwRates);
    return rates.isEmpty() ? 21 : rates.first().toDouble();
}

Record BooksRules::newLine(double rate, qint64 priceCents)
{
    // Starts from the schema's blank line and sets every field a line uses, with a fresh id and a
    // quantity of 1.
    Record line = BusinessSchemas::invoiceLine().blank();
    line.set(InvoiceLineField::Id, records::Conventions::newId());
    line.set(InvoiceLineField::Description, QString());
    line.set(InvoiceLineField::Quantity, 1.0);
    line.set(InvoiceLineField::UnitPriceCents, priceCents);
    line.set(InvoiceLineField::BtwRate, rate);
    line.set(InvoiceLineField::ReverseCharge, false);
    line.set(InvoiceLineField::TimeEntryIds, ValueList {});
    return line;
}

QList<Record> BooksRules::linesFromTime(const QList<Record> &entries, qint64 priceCents, double rate)
{
    struct Group {
        QString project;
        qint64 minutes = 0;
        QDate first;
        QDate last;
        ValueList ids;
    };
    QList<Group> groups;
    QHash<QString, qsizetype> index;
    // Groups by project text in order of first appearance. The first date comes from the group's
    // first entry and the last from its last, so the range holds only when entries arrive oldest
    // first.
    for (const Record &entry : entries) {
        const QString project = entry.text(TimeEntryField::Project);
        auto it = index.constFind(project);
        if (it == index.cend()) {
            it = index.insert(project, groups.size());
            groups.append(Group { project, 0, entry.at(TimeEntryField::Date).toDate(), {}, {} });
        }
        Group &group = groups[*it];
        group.minutes += entry.integer(TimeEntryField::Minutes);
        group.last = entry.at(TimeEntryField::Date).toDate();
        group.ids.append(Value(entry.id()));
    }
    QList<Record> lines;
    const QString format = QStringLiteral("dd-MM-yyyy");
    for (const Group &group : groups) {
        // An empty project is described as "Werkzaamheden"; one date is shown alone, and several
        // as a range joined by an en dash.
        QString description = group.project.isEmpty() ? QStringLiteral("Werkzaamheden") : group.project;
        if (group.first == group.last)
            description += QStringLiteral(" (") + group.first.toString(format) + QLatin1Char(')');
        else
            description += QStringLiteral(" (") + group.first.toString(format) + QStringLiteral(" – ")
                + group.last.toString(format) + QLatin1Char(')');
        Record line = newLine(rate, priceCents);
        line.set(InvoiceLineField::Description, description);
        // Minutes become hours rounded to two decimals: 100 minutes gives 166.67, rounded to 167,
        // so 1.67.
        line.set(InvoiceLineField::Quantity, double(std::llround(double(group.minutes) * 100.0 / 60.0)) / 100.0);
        line.set(InvoiceLineField::TimeEntryIds, group.ids);
        lines.append(line);
    }
    return lines;
}

QSet<QString> BooksRules::listedEntries(const Record &invoice)
{
    QSet<QString> ids;
    // A null invoice lists nothing, which lets relinked treat a deleted invoice as releasing all
    // its entries.
    if (invoice.isNull())
        return ids;
    for (const Value &lineValue : invoice.list(InvoiceField::Lines)) {
        for (const Value &id : lineValue.toRecord().list(InvoiceLineField::TimeEntryIds))
            ids.insert(id.toString());
    }
    return ids;
}

QList<Record> BooksRules::relinked(const QList<Record> &entries, const Record &after, const Record &before,
                                   qint64 nowMs)
{
    // The id comes from after when set, so one call covers creation (before null), editing, and
    // deletion (after null).
    const QString invoiceId = after.isNull() ? before.id() : after.id();
    const QSet<QString> listed = listedEntries(after);
    QList<Record> changed;
    for (const Record &entry : entries) {
        const QString linkedTo = entry.text(TimeEntryField::InvoiceId);
        Value target;
        // A listed entry already linked here needs no write; otherwise it is linked to this
        // invoice, even when another invoice held it.
        if (listed.contains(entry.id())) {
            if (linkedTo == invoiceId)
                continue;
            target = Value(invoiceId);
        } else if (!invoiceId.isEmpty() && linkedTo == invoiceId) {
            // Only this invoice's own links are released: an entry the old
            // version listed but that another invoice bills now stays there.
            target = Value(nullptr);
        } else {
            continue;
        }
        // Changed entries come back as copies with a fresh UpdatedAt; entries left alone are not
        // returned, so the caller writes only real changes.
        Record copy = entry;
        copy.set(TimeEntryField::InvoiceId, target);
        copy.set(TimeEntryField::UpdatedAt, Value::timestamp(nowMs));
        changed.append(copy);
    }
    return changed;
}

QuarterReport BooksRules::quarterReport(const QList<Record> &invoices, const QList<Record> &expenses, int year,
                                        int quarter)
{
    QuarterReport report;
    // Quarter 2 runs from 1 April to the day before 1 July, that is 30 June; both ends are
    // inclusive below.
    report.from = QDate(year, (quarter - 1) * 3 + 1, 1);
    report.to = report.from.addMonths(3).addDays(-1);
    std::map<GroupKey, BtwGroup> groups;
    for (const Record &invoice : invoices) {
        // Drafts are skipped. Issued credits are not, and their negative quantities reduce the
        // groups.
        if (isDraft(invoice))
            continue;
        const QDate issued = invoice.at(InvoiceField::IssueDate).toDate();
        if (issued < report.from || issued > report.to)
            continue;
        ++report.invoiceCount;
        // Each invoice's per-group rounding is kept and then summed, rather than rounding the
        // quarter's base again.
        for (const BtwGroup &group : totals(invoice).groups) {
            BtwGroup &sum = groups[GroupKey { group.reverseCharge, group.rate }];
            sum.reverseCharge = group.reverseCharge;
            sum.rate = group.rate;
            sum.baseCents += group.baseCents;
            sum.btwCents += group.btwCents;
        }
    }
    report.groups = orderedGroups(groups);
    for (const BtwGroup &group : report.groups) {
        report.btwChargedCents += group.btwCents;
        if (group.reverseCharge)
            report.reverseChargeTurnoverCents = group.baseCents;
    }
    // Expenses are filtered only by date, and their stored amount and BTW are summed as given.
    for (const Record &expense : expenses) {
        const QDate date = expense.at(ExpenseField::Date).toDate();
        if (date < report.from || date > report.to)
            continue;
        ++report.expenseCount;
        report.spentCents += expense.integer(ExpenseField::AmountCents);
        report.btwPaidCents += expense.integer(ExpenseField::BtwCents);
    }
    report.balanceCents = report.btwChargedCents - report.btwPaidCents;
    return report;
}

NumberingCheck BooksRules::numberingCheck(const QList<Record> &invoices, int year)
{
    NumberingCheck check;
    QSet<int> seen;
    QSet<int> reported;
    int highest = 0;
    for (const Record &invoice : invoices) {
        // Invoices without a year or sequence, such as drafts, are ignored.
        if (invoice.at(InvoiceField::Year).isEmptyValue() || invoice.integer(InvoiceField::Year) != year
            || invoice.at(InvoiceField::Sequence).isEmptyValue())
            continue;
        const int sequence = int(invoice.integer(InvoiceField::Sequence));
        highest = std::max(highest, sequence);
        // A repeated number is reported once, in the order its first repeat is met: sequences 1,
        // 3, 3, 3 give duplicates [3] and missing [2].
        if (seen.contains(sequence)) {
            if (!reported.contains(sequence)) {
                reported.insert(sequence);
                check.duplicates.append(sequence);
            }
        } else {
            seen.insert(sequence);
        }
    }
    // Missing numbers run from 1 up to the highest seen, so gaps after the highest cannot show.
    for (int n = 1; n <= highest; ++n) {
        if (!seen.contains(n))
            check.missing.append(n);
    }
    return check;
}

qint64 BooksRules::btwPart(qint64 amountCents, double rate)
{
    if (rate <= 0)
        return 0;
    // Extracts the BTW from a gross amount: 12100 cents at 21% gives 12100 x 21 / 121 = 2100.
    // floor(x + 0.5) rounds halves up.
    return qint64(std::floor(double(amountCents) * rate / (100.0 + rate) + 0.5));
}

} // namespace quillor::business
