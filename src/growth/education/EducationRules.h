#pragma once

// The arithmetic of the education log and the courses: hours typed as text,
// the settings in effect (the stored record or the defaults), cycles of
// years, the progress of a year and of a cycle against their targets, hours
// per category, and the reminder date and expiry state of a course.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillor::education {

// The settings in effect: the stored record merged over the defaults.
struct PeSettings {
    QStringList categories;
    double yearlyTargetHours = 40;
    int cycleYears = 3;
    int cycleStartYear = 0;
    double cycleTargetHours = 120;
    bool stored = false;
};

struct Cycle {
    int from = 0;
    int to = 0;
};

struct ProgressPart {
    QString label;
    double hours = 0;
    double target = 0;
    QDate first;
    QDate last;
    double expected = 0;
    double ratio = 0;
    bool behind = false;
    bool reached = false;
};

struct CategoryHours {
    QString name;
    double hours = 0;
};

class EducationRules {
public:
    // "1,5", "1.5", "90" (one to four digits, up to two decimals) or "1:30"
    // (h:mm, minutes 00 to 59); anything else, or blank, gives none.
    static std::optional<double> hoursFromText(const QString &text);
    static double roundHours(double hours);

    static QStringList defaultCategories();
    // `stored` is the settings record or a null record. Without one the
    // cycle starts in the year of the oldest activity (this year when none
    // is logged), so a new calendar year does not start a new cycle by
    // itself.
    static PeSettings settings(const records::Record &stored, const QList<records::Record> &activities,
                               const QDate &today);

    static Cycle cycleOf(const PeSettings &settings, int year);
    // "2025–2027", or "2025" for a one-year cycle.
    static QString cycleLabel(const Cycle &cycle);

    static ProgressPart progressPart(const QString &label, double hours, double target, const QDate &first,
                                     const QDate &last, const QDate &today);

    struct Progress {
        std::optional<ProgressPart> year;
        std::optional<ProgressPart> cycle;
    };
    static Progress progress(const QList<records::Record> &activities, const PeSettings &settings, const QDate &today);

    // Summed per category ("Uncategorised" for none), rounded, largest first.
    static QList<CategoryHours> hoursPerCategory(const QList<records::Record> &activities);
    static double totalHours(const QList<records::Record> &activities);

    // Expiry date minus the days' notice; none without an expiry date or
    // for a dropped course.
    static std::optional<QDate> reminderDate(const records::Record &course);
    // "", "expired", "soon" or "ok".
    static QString expiryState(const records::Record &course, const QDate &today);
    // "Renew {title}" due on the reminder date (no title without one), with
    // "{Certification|Course} expires on {yyyy-MM-dd}".
    static QString reminderTitle(const records::Record &course);
    static QString reminderNotes(const records::Record &course);

    static QString statusLabel(const QString &status);
    static QString kindLabel(const QString &kind);
    // Rank of a status in the courses page's order.
    static int statusRank(const QString &status);
};

} // namespace quillor::education
