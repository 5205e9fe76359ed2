#pragma once

// The travel module's plain rules: the default checklist, trip timing and
// status texts, spending, ID warnings from the vault, the day-by-day
// itinerary, copying a packing template into a list, and packing template
// text both ways. Dates are "yyyy-MM-dd", times "HH:mm"; today comes in.

#include "Record.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace quillor::travel {

class TravelRules {
public:
    static const QStringList &defaultChecklistTexts();
    // The default checklist as list items with fresh ids.
    static QVariantList defaultChecklist();
    static QString statusLabel(const QString &status);
    static QString bookingKindLabel(const QString &kind);

    // "upcoming", "now" or "past".
    static QString timing(const records::Record &trip, const QString &today);
    // Ends on or after today.
    static bool isUpcoming(const records::Record &trip, const QString &today);
    // The next trip: not cancelled, ending today or later, the earliest
    // start (ties: the store's order); null when there is none.
    static records::Record nextTrip(const QList<records::Record> &trips, const QString &today);
    // "Day 2 of 5", "Tomorrow", "In 12 days" or "Done".
    static QString statusText(const records::Record &trip, const QString &today);

    struct Payment {
        QString paidDate;
        qint64 cents = 0;
    };
    struct Spending {
        qint64 bookingsCents = 0;
        qint64 categoryCents = 0;
        qint64 totalCents() const { return bookingsCents + categoryCents; }
    };
    // `payments` are those of the trip's category; only those paid from the
    // start to the end day count.
    static Spending spending(const records::Record &trip, const QList<records::Record> &bookings,
        const QList<Payment> &payments);

    struct IdWarning {
        records::Record item;
        bool expired = false;
    };
    // Vault items of kind `id` expiring before the trip's end plus six
    // months, by expiry date.
    static QList<IdWarning> idWarnings(const records::Record &trip, const QList<records::Record> &vaultItems);

    struct Part {
        enum class Kind { Start, End, Continues };
        Kind kind = Kind::Start;
        records::Record booking;
    };
    struct Day {
        QString date;
        int number = 0; // 1 from the start day; 0 outside the trip
        QList<Part> parts;
    };
    static constexpr int MaxItineraryDays = 400;
    // From the earliest to the latest of the trip's and bookings' dates;
    // empty when that is more than 400 days.
    static QList<Day> itinerary(const records::Record &trip, const QList<records::Record> &bookings);

    struct TemplateItem {
        QString text;
        QString section;
    };
    // The list with the template's items appended (fresh ids, not ticked),
    // skipping those whose section and text are already there (ignoring
    // case). `added` gets the number appended.
    static QVariantList copyTemplate(const QVariantList &list, const QList<TemplateItem> &items, int *added = nullptr);
    // One item per line; "Name:" starts a section; leading "-", "•", "*" dropped.
    static QList<TemplateItem> parseTemplateText(const QString &text);
    static QString templateText(const QList<TemplateItem> &items);
    static QList<TemplateItem> templateItems(const records::Record &packingTemplate);
};

} // namespace quillor::travel
