/*
 * Stateless travel rules that work on trip, booking, template and vault records, with today's date
 * passed in by the caller. Dates are compared as "yyyy-MM-dd" strings, so string order is calendar
 * order and a missing date reads as "", which sorts before any real date. Results are plain
 * values, lists of Day and Part for the itinerary, or list items shaped {id, text, section,
 * checked} for the caller to store. parseTemplateText and templateText turn a packing template
 * into editable text and back, with "Name:" lines marking sections.
 */
#include "TravelRules.h"

#include "CalendarDate.h"
#include "Conventions.h"
#include "HouseholdSchemas.h"
#include "VaultSchemas.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace quillor::travel {

namespace TripField = household::TripField;
namespace BookingField = household::BookingField;
namespace TemplateField = household::PackingTemplateField;
namespace TemplateItemField = household::TemplateItemField;
namespace TripItemField = household::TripItemField;
using records::Record;
using records::Value;
using settings::CalendarDate;

namespace {

// An empty field comes back as a null QString rather than whatever toString() gives for an empty
// value, so date comparisons and isEmpty() checks see "".
QString text(const Record &record, int position)
{
    return record.at(position).isEmptyValue() ? QString() : record.at(position).toString();
}

// A single-day booking has no end date, so it is treated as ending on the day it starts.
QString endOf(const Record &booking)
{
    const QString end = text(booking, BookingField::EndDate);
    return end.isEmpty() ? text(booking, BookingField::Date) : end;
}

} // namespace

// Built once on first call; the returned reference stays valid for the rest of the program.
const QStringList &TravelRules::defaultChecklistTexts()
{
    static const QStringList texts { QStringLiteral("Check passport or ID is valid"), QStringLiteral("Travel insurance"),
        QStringLiteral("Transport to the airport or station"), QStringLiteral("Plants, pets and post looked after"),
        QStringLiteral("Download tickets and maps offline") };
    return texts;
}

// A new id is drawn for each item on every call, so each trip gets its own item ids.
QVariantList TravelRules::defaultChecklist()
{
    QVariantList list;
    for (const QString &item : defaultChecklistTexts())
        list.append(QVariantMap { { QStringLiteral("id"), records::Conventions::newId() }, { QStringLiteral("text"), item },
            { QStringLiteral("section"), QString() }, { QStringLiteral("checked"), false } });
    return list;
}

QString TravelRules::statusLabel(const QString &status)
{
    static const QHash<QString, QString> labels { { QStringLiteral("planning"), QStringLiteral("Planning") },
        { QStringLiteral("booked"), QStringLiteral("Booked") }, { QStringLiteral("done"), QStringLiteral("Done") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelled") } };
    // An unknown or empty status shows as "Planning".
    return labels.value(status, QStringLiteral("Planning"));
}

QString TravelRules::bookingKindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels { { QStringLiteral("flight"), QStringLiteral("Flight") },
        { QStringLiteral("hotel"), QStringLiteral("Stay") }, { QStringLiteral("train"), QStringLiteral("Train or bus") },
        { QStringLiteral("car"), QStringLiteral("Car rental") }, { QStringLiteral("activity"), QStringLiteral("Activity") },
        { QStringLiteral("other"), QStringLiteral("Other") } };
    // An unknown kind shows as "Other"; the stored kind "hotel" is labelled "Stay".
    return labels.value(kind, QStringLiteral("Other"));
}

// Both ends are inclusive: a trip that starts and ends on the same day is "now" on that day.
QString TravelRules::timing(const Record &trip, const QString &today)
{
    if (today < text(trip, TripField::StartDate))
        return QStringLiteral("upcoming");
    if (today > text(trip, TripField::EndDate))
        return QStringLiteral("past");
    return QStringLiteral("now");
}

bool TravelRules::isUpcoming(const Record &trip, const QString &today)
{
    // Only the end date is checked, so a trip already under way still counts as upcoming.
    return text(trip, TripField::EndDate) >= today;
}

Record TravelRules::nextTrip(const QList<Record> &trips, const QString &today)
{
    Record next;
    for (const Record &trip : trips) {
        if (trip.text(TripField::Status) == QLatin1String("cancelled") || !isUpcoming(trip, today))
            continue;
        // The strict < keeps the first trip seen when start dates tie, so the order of `trips`
        // decides ties. Cancelled trips are skipped even when they lie ahead.
        if (next.isNull() || text(trip, TripField::StartDate) < text(next, TripField::StartDate))
            next = trip;
    }
    return next;
}

QString TravelRules::statusText(const Record &trip, const QString &today)
{
    const QString start = text(trip, TripField::StartDate);
    const QString when = timing(trip, today);
    if (when == QLatin1String("now")) {
        // Both counts are inclusive. On the third day of a five-day trip, daysBetween gives 2 and
        // 4, so the text is "Day 3 of 5". An unparseable date falls back to 0.
        const qint64 day = CalendarDate::daysBetween(start, today).value_or(0) + 1;
        const qint64 length = CalendarDate::daysBetween(start, text(trip, TripField::EndDate)).value_or(0) + 1;
        return QStringLiteral("Day %1 of %2").arg(day).arg(length);
    }
    if (when == QLatin1String("upcoming")) {
        const qint64 days = CalendarDate::daysBetween(today, start).value_or(0);
        // The start is one day away only the day before the trip, which gives "Tomorrow";
        // otherwise the text is "In N days".
        return days == 1 ? QStringLiteral("Tomorrow") : QStringLiteral("In %1 days").arg(days);
    }
    return QStringLiteral("Done");
}

TravelRules::Spending TravelRules::spending(const Record &trip, const QList<Record> &bookings, const QList<Payment> &payments)
{
    Spending spending;
    // Booking costs always count. Category payments count only when the trip has a category.
    for (const Record &booking : bookings)
        spending.bookingsCents += booking.integer(BookingField::CostCents);
    if (trip.at(TripField::CategoryId).isEmptyValue())
        return spending;
    const QString start = text(trip, TripField::StartDate);
    const QString end = text(trip, TripField::EndDate);
    for (const Payment &payment : payments) {
        // Both the start day and the end day are included.
        if (payment.paidDate >= start && payment.paidDate <= end)
            spending.categoryCents += payment.cents;
    }
    return spending;
}

QList<TravelRules::IdWarning> TravelRules::idWarnings(const Record &trip, const QList<Record> &vaultItems)
{
    const QString end = text(trip, TripField::EndDate);
    // The warning margin is six months after the trip's last day. QDate::addMonths clamps to the
    // last valid day of a shorter month.
    const QString margin = CalendarDate::fromDate(CalendarDate::toDate(end).addMonths(6));
    QList<IdWarning> list;
    for (const Record &item : vaultItems) {
        if (item.text(vault::VaultItemField::Kind) != QLatin1String("id"))
            continue;
        const QString expiry = text(item, vault::VaultItemField::ExpiryDate);
        // Items without an expiry date are ignored. An expiry on the margin day itself raises no
        // warning.
        if (expiry.isEmpty() || expiry >= margin)
            continue;
        // An item is marked expired when it expires on or before the trip's last day, because it
        // will not last the whole trip.
        list.append({ item, expiry <= end });
    }
    // stable_sort keeps the vault's order for items with the same expiry date.
    std::stable_sort(list.begin(), list.end(), [](const IdWarning &a, const IdWarning &b) {
        return text(a.item, vault::VaultItemField::ExpiryDate) < text(b.item, vault::VaultItemField::ExpiryDate);
    });
    return list;
}

QList<TravelRules::Day> TravelRules::itinerary(const Record &trip, const QList<Record> &bookings)
{
    const QString start = text(trip, TripField::StartDate);
    const QString end = text(trip, TripField::EndDate);
    QString first = start;
    QString last = end;
    for (const Record &booking : bookings) {
        // The range is widened to take in bookings that fall outside the trip. With a five-day
        // trip and a booking two days before the start, the span is 6 and the list has 7 days, the
        // first two numbered 0.
        first = std::min(first, text(booking, BookingField::Date));
        last = std::max(last, endOf(booking));
    }
    const std::optional<qint64> span = CalendarDate::daysBetween(first, last);
    // Unparseable dates, an end before the start, or more than 400 days all give an empty
    // itinerary.
    if (!span || *span < 0 || *span + 1 > MaxItineraryDays)
        return {};
    QList<Record> sorted = bookings;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Record &a, const Record &b) {
        // A missing time sorts as "99:99", after any real "HH:mm", so timed bookings come first
        // within a day. Ties are broken by title.
        const QString ta = a.at(BookingField::Time).isEmptyValue() ? QStringLiteral("99:99") : a.at(BookingField::Time).toString();
        const QString tb = b.at(BookingField::Time).isEmptyValue() ? QStringLiteral("99:99") : b.at(BookingField::Time).toString();
        if (ta != tb)
            return ta < tb;
        return a.text(BookingField::Title) < b.text(BookingField::Title);
    });
    QList<Day> days;
    const QDate from = CalendarDate::toDate(first);
    // The loop is inclusive, so a span of N yields N + 1 days.
    for (qint64 i = 0; i <= *span; ++i) {
        Day day;
        day.date = CalendarDate::fromDate(from.addDays(i));
        if (day.date >= start && day.date <= end)
            day.number = int(CalendarDate::daysBetween(start, day.date).value_or(0)) + 1;
        for (const Record &booking : sorted) {
            const QString date = text(booking, BookingField::Date);
            const QString until = endOf(booking);
            // A booking shows as Start on its date, as End on its end date only when that differs,
            // and as Continues on each day strictly between. A three-night stay therefore gives
            // Start, Continues, Continues, End, while a single-day booking appears once.
            if (date == day.date)
                day.parts.append({ Part::Kind::Start, booking });
            else if (until == day.date && until != date)
                day.parts.append({ Part::Kind::End, booking });
            else if (day.date > date && day.date < until)
                day.parts.append({ Part::Kind::Continues, booking });
        }
        days.append(day);
    }
    return days;
}

QVariantList TravelRules::copyTemplate(const QVariantList &list, const QList<TemplateItem> &items, int *added)
{
    QSet<QString> present;
    const auto key = [](const QString &section, const QString &text) {
        // Section and text are trimmed and case-folded, then joined by a control character so that
        // different splits of the same characters give different keys.
        return section.trimmed().toCaseFolded() + QChar(0x1F) + text.trimmed().toCaseFolded();
    };
    for (const QVariant &value : list) {
        const QVariantMap item = value.toMap();
        present.insert(key(item.value(QStringLiteral("section")).toString(), item.value(QStringLiteral("text")).toString()));
    }
    // The existing items keep their order and ids; new items go on the end.
    QVariantList out = list;
    int count = 0;
    for (const TemplateItem &item : items) {
        const QString k = key(item.section, item.text);
        if (present.contains(k))
            continue;
        // Adding each new key also drops duplicates inside the template itself, not only those
        // already in the list.
        present.insert(k);
        out.append(QVariantMap { { QStringLiteral("id"), records::Conventions::newId() }, { QStringLiteral("text"), item.text },
            { QStringLiteral("section"), item.section }, { QStringLiteral("checked"), false } });
        ++count;
    }
    if (added)
        *added = count;
    return out;
}

QList<TravelRules::TemplateItem> TravelRules::parseTemplateText(const QString &text)
{
    static const QRegularExpression bullet(QStringLiteral("^[-•*]\\s*"));
    QList<TemplateItem> items;
    QString section;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Blank lines are skipped. A line ending in ":" sets the section for every item until the
        // next header, capped at 60 characters. Items before any header get an empty section.
        QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.endsWith(QLatin1Char(':'))) {
            section = line.chopped(1).trimmed().left(60);
            continue;
        }
        // Only one leading bullet and the spaces after it are removed. Text is capped at 200
        // characters, and a line that was only a bullet is dropped.
        line.remove(bullet);
        line = line.trimmed().left(200);
        if (!line.isEmpty())
            items.append({ line, section });
    }
    return items;
}

QString TravelRules::templateText(const QList<TemplateItem> &items)
{
    QStringList lines;
    QString previous;
    for (const TemplateItem &item : items) {
        // A header is written whenever a non-empty section starts, with a blank line before it
        // unless it is the first line. A section whose items are not adjacent gets its header
        // again.
        if (item.section != previous && !item.section.isEmpty()) {
            if (!lines.isEmpty())
                lines.append(QString());
            lines.append(item.section + QLatin1Char(':'));
        }
        previous = item.section;
        lines.append(item.text);
    }
    return lines.join(QLatin1Char('\n'));
}

// Items are read from the template's nested records in stored order.
QList<TravelRules::TemplateItem> TravelRules::templateItems(const Record &packingTemplate)
{
    QList<TemplateItem> items;
    for (const Value &value : packingTemplate.list(TemplateField::Items)) {
        const Record item = value.toRecord();
        items.append({ item.text(TemplateItemField::Text), item.text(TemplateItemField::Section) });
    }
    return items;
}

} // namespace quillor::travel
