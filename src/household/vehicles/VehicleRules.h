#pragma once

// The vehicles' plain rules: log kinds per fuel type, whole kilometres as
// typed, the statistics over a vehicle's log (consumption per kind, cost
// per 100 km), the figures of each stop, cost per month, the odometer check,
// reminder states and their stepping, and the upcoming list. Dates are
// "yyyy-MM-dd"; today comes in.

#include "DueStatus.h"
#include "Record.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quillor::vehicles {

class VehicleRules {
public:
    static const QStringList &palette();
    // electric: charge; hybrid: fuel, charge; petrol and diesel: fuel.
    static QStringList logKinds(const QString &fuelType);
    static QString fuelLabel(const QString &fuelType);
    // "kWh" or "L".
    static QString unitOf(const QString &logKind);
    static QString locationLabel(const QString &location);

    // Digits only, or one to three digits followed by groups of a
    // separator (point, comma or white space) and three digits.
    static std::optional<qint64> parseKm(const QString &text);

    // Fields of a vehicle as stored: texts trimmed, the plate in capitals,
    // battery only for electric and hybrid, tank only when not electric,
    // bill ids without duplicates.
    static QVariantMap normalised(const QVariantMap &fields);

    // Oldest first: date, then odometer, then createdAt.
    static QList<records::Record> chronological(QList<records::Record> entries);

    struct Stats {
        qint64 distance = 0;
        // Per log kind that occurs after the first entry, when the distance
        // is above 0: amount per 100 km.
        QHash<QString, double> consumption;
        // Amount per kind after the first entry.
        QHash<QString, double> amounts;
        // Cents per 100 km, when the distance is above 0 and there are two
        // entries at least.
        std::optional<qint64> costPer100Cents;
        qint64 totalCents = 0;
        std::optional<qint64> lastOdometer;
        int entries = 0;
    };
    static Stats stats(const QList<records::Record> &entries);

    struct Stop {
        std::optional<qint64> sinceKm;
        std::optional<double> consumption;
        std::optional<qint64> unitPriceCents;
    };
    // By entry id.
    static QHash<QString, Stop> stops(const QList<records::Record> &entries);

    struct MonthCost {
        QString month; // "yyyy-MM"
        qint64 chargeCents = 0;
        qint64 fuelCents = 0;
    };
    // The twelve months up to today's, oldest first.
    static QList<MonthCost> costPerMonth(const QList<records::Record> &entries, const QString &today);

    struct OdometerProblem {
        bool later = false;
        QString date;
        qint64 km = 0;
    };
    // Against the vehicle's other entries; entries of the same day are not
    // compared.
    static std::optional<OdometerProblem> odometerCheck(const QList<records::Record> &others, const QString &date,
        qint64 odometer);
    static QString odometerMessage(const OdometerProblem &problem,
        const std::function<QString(const QString &)> &formatDate, const std::function<QString(qint64)> &formatKm);
    // The highest odometer of the entries dated on or before `date`.
    static std::optional<qint64> lastReading(const QList<records::Record> &others, const QString &date);

    // Reminders.
    static QString reminderKindLabel(const QString &kind);
    static int defaultRepeat(const QString &kind);
    static QString reminderName(const records::Record &reminder);
    // "Doesn't repeat", "Every month", "Every year", "Every 2 years", "Every 3 months".
    static QString repeatChoiceText(int months);
    // "yearly", "every 6 mo", "" for once.
    static QString repeatShort(int months);
    // "done", "overdue", "today", "soon" or "later" (30-day window).
    static QString reminderState(const records::Record &reminder, const QString &today);
    static QString badgeText(const records::Record &reminder, const QString &today,
        const std::function<QString(const QString &)> &formatDate);
    // The reminder after being done on `date`: a repeating one planned
    // `repeatMonths` from that day (clamped to the month's end), a one-time
    // one done.
    // Returns the changed fields.
    static QVariantMap doneOn(const records::Record &reminder, const QString &date);
    // Not done, of vehicles not archived, due within the window (overdue
    // included), by due date.
    static QList<records::Record> upcoming(const QList<records::Record> &vehicles,
        const QList<records::Record> &reminders, const QString &today, int windowDays);
};

} // namespace quillor::vehicles
