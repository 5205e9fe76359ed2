/*
 * Holds the rules behind education tracking: parsing typed hours, rounding, turning stored targets
 * into PeSettings, placing a year in its multi-year cycle, measuring year and cycle progress
 * against an expectation that grows with time, grouping hours by category, and deriving course
 * reminder dates, expiry states and labels. The functions get everything through parameters and
 * keep no state between calls. progress builds on cycleOf, cycleLabel and progressPart. The expiry
 * helpers all go through reminderDate, so a dropped course or a missing expiry date yields no
 * reminder in any of them.
 */
#include "EducationRules.h"

#include "GrowthSchemas.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quillor::education {

using records::Record;
namespace AF = growth::ActivityField;
namespace CF = growth::CourseField;
namespace SF = growth::CareerSettingsField;

std::optional<double> EducationRules::hoursFromText(const QString &text)
{
    // Accepts hours and minutes, with minutes 00–59; "1:30" gives 1 + 30/60 = 1.5.
    static const QRegularExpression clock(QStringLiteral("^([0-9]{1,4}):([0-5][0-9])$"));
    // Accepts whole hours with up to two decimals after a dot or a comma; signs, more than four
    // integer digits or three decimals fail.
    static const QRegularExpression plain(QStringLiteral("^([0-9]{1,4})(?:[.,]([0-9]{1,2}))?$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch time = clock.match(trimmed);
    if (time.hasMatch())
        return time.captured(1).toInt() + time.captured(2).toInt() / 60.0;
    const QRegularExpressionMatch number = plain.match(trimmed);
    if (number.hasMatch()) {
        const QString fraction = number.captured(2);
        // The decimals are read as "0." plus the digits, so "2,5" gives 2.5 and "2,05" gives 2.05.
        return number.captured(1).toInt() + (fraction.isEmpty() ? 0.0 : (QLatin1String("0.") + fraction).toDouble());
    }
    return std::nullopt;
}

double EducationRules::roundHours(double hours)
{
    // Keeps two decimals: 1.6666 becomes 166.66, rounds to 167 and gives 1.67.
    return std::round(hours * 100) / 100;
}

QStringList EducationRules::defaultCategories()
{
    return growth::GrowthSchemas::defaultPeCategories();
}

// With no stored record, the default categories are used and the other fields keep PeSettings'
// defaults.
PeSettings EducationRules::settings(const Record &stored, const QList<Record> &activities, const QDate &today)
{
    PeSettings result;
    result.categories = defaultCategories();
    if (!stored.isNull()) {
        result.stored = true;
        // A stored record replaces the defaults entirely, so a stored empty list stays empty.
        result.categories.clear();
        for (const records::Value &category : stored.list(SF::Categories))
            result.categories.append(category.toString());
        result.yearlyTargetHours = stored.number(SF::YearlyTargetHours);
        result.cycleYears = std::clamp(int(stored.integer(SF::CycleYears)), 1, 10);
        result.cycleTargetHours = stored.number(SF::CycleTargetHours);
        // Only an explicit start year returns early; otherwise the start year is inferred below.
        if (!stored.at(SF::CycleStartYear).isEmptyValue()) {
            result.cycleStartYear = int(stored.integer(SF::CycleStartYear));
            return result;
        }
    }
    // The start year becomes the oldest valid ISO activity year, or else today's year; activities
    // from 2023 and 2025 give 2023.
    int oldest = 0;
    for (const Record &activity : activities) {
        const int year = QDate::fromString(activity.text(AF::Date), Qt::ISODate).year();
        if (year > 0 && (oldest == 0 || year < oldest))
            oldest = year;
    }
    result.cycleStartYear = oldest > 0 ? oldest : today.year();
    return result;
}

Cycle EducationRules::cycleOf(const PeSettings &settings, int year)
{
    // Guards the division when the settings did not pass through the clamp above.
    const int length = std::max(1, settings.cycleYears);
    const int offset = year - settings.cycleStartYear;
    // Floor division: years before the start fall into earlier cycles.
    const int index = offset >= 0 ? offset / length : -((-offset + length - 1) / length);
    Cycle cycle;
    // Start 2023, length 3, year 2021: offset −2, index −((2+2)/3) = −1, so the cycle is
    // 2020–2022.
    cycle.from = settings.cycleStartYear + index * length;
    cycle.to = cycle.from + length - 1;
    return cycle;
}

QString EducationRules::cycleLabel(const Cycle &cycle)
{
    if (cycle.from == cycle.to)
        return QString::number(cycle.from);
    return QStringLiteral("%1–%2").arg(cycle.from).arg(cycle.to);
}

ProgressPart EducationRules::progressPart(const QString &label, double hours, double target, const QDate &first,
                                          const QDate &last, const QDate &today)
{
    ProgressPart part;
    part.label = label;
    part.hours = hours;
    part.target = target;
    part.first = first;
    part.last = last;
    // Both ends are counted. Elapsed includes today and is clamped to 0..totalDays, so the
    // expectation is 0 before the period and the full target after it.
    const qint64 totalDays = first.daysTo(last) + 1;
    const qint64 elapsed = std::min(totalDays, std::max<qint64>(0, first.daysTo(today) + 1));
    // The expectation grows linearly: a target of 40 over 365 days expects 8 hours after 73 days.
    part.expected = totalDays > 0 ? target * double(elapsed) / double(totalDays) : 0;
    part.ratio = target > 0 ? std::min(1.0, hours / target) : 0;
    part.reached = target > 0 && hours >= target;
    // Behind means short of the expected hours by more than 10% of the target. With target 40 and
    // expected 20, 15 hours is 5 short, more than 4, so behind; 17 hours is not.
    part.behind = target > 0 && hours < target && part.expected - hours > 0.1 * target;
    return part;
}

EducationRules::Progress EducationRules::progress(const QList<Record> &activities, const PeSettings &settings,
                                                  const QDate &today)
{
    const int year = today.year();
    const Cycle cycle = cycleOf(settings, year);
    double yearHours = 0;
    double cycleHours = 0;
    for (const Record &activity : activities) {
        const QString date = activity.text(AF::Date);
        // The year comes from the first four characters, so a malformed date gives 0 and falls in
        // neither total.
        const int activityYear = date.left(4).toInt();
        const double hours = activity.number(AF::Hours);
        if (activityYear == year)
            yearHours += hours;
        if (activityYear >= cycle.from && activityYear <= cycle.to)
            cycleHours += hours;
    }
    Progress result;
    // Each part exists only for a positive target; otherwise its optional stays empty.
    if (settings.yearlyTargetHours > 0) {
        result.year = progressPart(QString::number(year), roundHours(yearHours), settings.yearlyTargetHours,
                                   QDate(year, 1, 1), QDate(year, 12, 31), today);
    }
    if (settings.cycleTargetHours > 0) {
        result.cycle = progressPart(cycleLabel(cycle), roundHours(cycleHours), settings.cycleTargetHours,
                                    QDate(cycle.from, 1, 1), QDate(cycle.to, 12, 31), today);
    }
    return result;
}

QList<CategoryHours> EducationRules::hoursPerCategory(const QList<Record> &activities)
{
    QHash<QString, double> sums;
    QStringList order;
    for (const Record &activity : activities) {
        // Blank categories are pooled as "Uncategorised"; `order` keeps the first-seen order.
        QString name = activity.text(AF::Category).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("Uncategorised");
        if (!sums.contains(name))
            order.append(name);
        sums[name] += activity.number(AF::Hours);
    }
    QList<CategoryHours> result;
    for (const QString &name : order)
        result.append({ name, roundHours(sums.value(name)) });
    // Sorts by most hours first, then by locale-aware name. Stable sorting keeps the first-seen
    // order when both compare equal.
    std::stable_sort(result.begin(), result.end(), [](const CategoryHours &a, const CategoryHours &b) {
        if (a.hours != b.hours)
            return a.hours > b.hours;
        return a.name.localeAwareCompare(b.name) < 0;
    });
    return result;
}

double EducationRules::totalHours(const QList<Record> &activities)
{
    double total = 0;
    for (const Record &activity : activities)
        total += activity.number(AF::Hours);
    return roundHours(total);
}

std::optional<QDate> EducationRules::reminderDate(const Record &course)
{
    // Dropped courses never get a reminder, whatever their expiry date.
    if (course.text(CF::Status) == QLatin1String("dropped"))
        return std::nullopt;
    const QDate expiry = QDate::fromString(course.text(CF::ExpiryDate), Qt::ISODate);
    if (!expiry.isValid())
        return std::nullopt;
    // The reminder falls the given number of days before expiry; a value of 0 means on the expiry
    // day itself.
    return expiry.addDays(-course.integer(CF::RemindDaysBefore));
}

QString EducationRules::expiryState(const Record &course, const QDate &today)
{
    const std::optional<QDate> remind = reminderDate(course);
    if (!remind)
        return QString();
    const QDate expiry = QDate::fromString(course.text(CF::ExpiryDate), Qt::ISODate);
    // Expired is checked before soon, so a past expiry never reads as "soon".
    if (expiry < today)
        return QStringLiteral("expired");
    if (*remind <= today)
        return QStringLiteral("soon");
    return QStringLiteral("ok");
}

QString EducationRules::reminderTitle(const Record &course)
{
    // A title exists only when reminderDate gives a date, which keeps it in step with expiryState.
    if (!reminderDate(course))
        return QString();
    return QStringLiteral("Renew ") + course.text(CF::Title);
}

QString EducationRules::reminderNotes(const Record &course)
{
    return QStringLiteral("%1 expires on %2").arg(kindLabel(course.text(CF::Kind)), course.text(CF::ExpiryDate));
}

QString EducationRules::statusLabel(const QString &status)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("planned"), QStringLiteral("Planned") },
        { QStringLiteral("in_progress"), QStringLiteral("In progress") },
        { QStringLiteral("completed"), QStringLiteral("Completed") },
        { QStringLiteral("paused"), QStringLiteral("Paused") },
        { QStringLiteral("dropped"), QStringLiteral("Dropped") },
    };
    // An unknown status is shown as its raw value.
    return labels.value(status, status);
}

QString EducationRules::kindLabel(const QString &kind)
{
    // Any kind other than "certification", including empty, is labelled Course.
    return kind == QLatin1String("certification") ? QStringLiteral("Certification") : QStringLiteral("Course");
}

int EducationRules::statusRank(const QString &status)
{
    static const QStringList order { QStringLiteral("in_progress"), QStringLiteral("planned"), QStringLiteral("paused"),
                                     QStringLiteral("completed"), QStringLiteral("dropped") };
    const int rank = int(order.indexOf(status));
    // An unknown status ranks 5, after all five known ones.
    return rank < 0 ? int(order.size()) : rank;
}

} // namespace quillor::education
