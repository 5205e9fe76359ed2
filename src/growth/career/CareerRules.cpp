/*
 * Implements the job search's rules as static functions over records and dates, with no store
 * involved. The stage table from stages() is the one list that stageLabel and stageColour search,
 * and isOpen decides which applications get reminder titles and count as due. stageDates and
 * dropOrder compute the dates and order that a card move writes. statistics sorts applied dates
 * into the last twelve months, and sizeText formats byte counts.
 */
#include "CareerRules.h"

#include "GrowthSchemas.h"

#include <algorithm>
#include <cmath>

namespace quillor::career {

using records::Record;
namespace AP = growth::ApplicationField;

const QList<Stage> &CareerRules::stages()
{
    // A function-local static is built once on the first call, so the returned reference stays
    // valid for the whole program.
    static const QList<Stage> list {
        { QStringLiteral("saved"), QStringLiteral("Saved"), QStringLiteral("#8E8E93") },
        { QStringLiteral("applied"), QStringLiteral("Applied"), QStringLiteral("#0A84FF") },
        { QStringLiteral("interview"), QStringLiteral("Interview"), QStringLiteral("#BF5AF2") },
        { QStringLiteral("offer"), QStringLiteral("Offer"), QStringLiteral("#30D158") },
        { QStringLiteral("rejected"), QStringLiteral("Rejected"), QStringLiteral("#FF453A") },
        { QStringLiteral("withdrawn"), QStringLiteral("Withdrawn"), QStringLiteral("#FF9F0A") },
    };
    return list;
}

QString CareerRules::searchTitle(const records::Record &application)
{
    const QString company = application.text(AP::Company);
    const QString role = application.text(AP::Role);
    return role.isEmpty() ? company : role + QStringLiteral(" · ") + company;
}

QString CareerRules::stageLabel(const QString &stage)
{
    for (const Stage &s : stages())
        if (s.value == stage)
            return s.label;
    // An unknown stage shows its raw value as its label, while stageColour falls back to the grey
    // of "saved".
    return stage;
}

QString CareerRules::stageColour(const QString &stage)
{
    for (const Stage &s : stages())
        if (s.value == stage)
            return s.colour;
    return QStringLiteral("#8E8E93");
}

bool CareerRules::isOpen(const QString &stage)
{
    return stage != QLatin1String("rejected") && stage != QLatin1String("withdrawn");
}

StageDates CareerRules::stageDates(const QDate &applied, const QDate &response, const QString &newStage,
                                   const QDate &today)
{
    StageDates dates;
    dates.applied = applied;
    // The applied date is filled before the response check, so a never-applied card moved to
    // "interview" gets both dates set to today in one call.
    if (!dates.applied.isValid() && newStage != QLatin1String("saved") && newStage != QLatin1String("withdrawn"))
        dates.applied = today;
    dates.response = response;
    // A move to "applied" never sets a response date, and neither does a move to any stage while
    // the applied date stays empty.
    if (!dates.response.isValid() && dates.applied.isValid()
        && (newStage == QLatin1String("interview") || newStage == QLatin1String("offer")
            || newStage == QLatin1String("rejected")))
        dates.response = today;
    return dates;
}

double CareerRules::dropOrder(const QStringList &columnIds, const QList<double> &columnOrders,
                              const QString &beforeId, double ownOrder)
{
    // p is -1 when beforeId is empty or not in this column, and the card then goes to the end.
    const qsizetype p = beforeId.isEmpty() ? -1 : columnIds.indexOf(beforeId);
    if (p >= 0) {
        const double c = columnOrders.at(p);
        // The new order is the midpoint with the previous card: for orders [1, 2, 4], a drop
        // before index 2 gives (2+4)/2 = 3, and a drop before index 0 gives (-1+1)/2 = 0.
        const double previous = p == 0 ? c - 2 : columnOrders.at(p - 1);
        return (previous + c) / 2;
    }
    // An empty column keeps the card's own order; otherwise the card gets one more than the last
    // card, e.g. 5 after [1, 2, 4].
    return columnOrders.isEmpty() ? ownOrder : columnOrders.last() + 1;
}

QString CareerRules::reminderTitle(const Record &application)
{
    if (!isOpen(application.text(AP::Stage)))
        return QString();
    const QString company = application.text(AP::Company);
    const QString action = application.text(AP::NextAction).trimmed();
    if (!action.isEmpty())
        return QStringLiteral("%1 (%2)").arg(action, company);
    return QStringLiteral("Follow up with %1").arg(company);
}

QString CareerRules::reminderNotes(const Record &application)
{
    const QString company = application.text(AP::Company);
    const QString role = application.text(AP::Role);
    if (role.isEmpty())
        return QStringLiteral("Job application: %1").arg(company);
    return QStringLiteral("Job application: %1 at %2").arg(role, company);
}

ApplicationStats CareerRules::statistics(const QList<Record> &applications, const QDate &today)
{
    ApplicationStats stats;
    const QDate thisMonth(today.year(), today.month(), 1);
    // The months run oldest first, ending with the current month, e.g. today in March gives April
    // of last year through March.
    for (int i = 11; i >= 0; --i)
        stats.months.append(thisMonth.addMonths(-i));
    stats.perMonth = QList<int>(12, 0);
    double daysSum = 0;
    int daysCount = 0;
    for (const Record &application : applications) {
        const QDate applied = application.at(AP::AppliedDate).toDate();
        if (!applied.isValid())
            continue;
        ++stats.applied;
        const QDate response = application.at(AP::ResponseDate).toDate();
        const QString stage = application.text(AP::Stage);
        // Only applications with an applied date count here. A stage that implies a reply counts
        // even when no response date is stored.
        if (response.isValid() || stage == QLatin1String("interview") || stage == QLatin1String("offer")
            || stage == QLatin1String("rejected"))
            ++stats.responded;
        if (response.isValid()) {
            // A response dated before the application counts as zero days.
            daysSum += double(std::max<qint64>(0, applied.daysTo(response)));
            ++daysCount;
        }
        const QDate first = stats.months.first();
        // This is the month offset from the oldest month: with April of last year first, an
        // application in March gives 12*1 + 3 - 4 = 11. Older dates still count in applied but
        // fall in no month.
        const int monthIndex = (applied.year() - first.year()) * 12 + applied.month() - first.month();
        if (monthIndex >= 0 && monthIndex < 12)
            ++stats.perMonth[monthIndex];
    }
    // With no dated applications, responseRate and averageDaysToReply stay unset rather than zero.
    if (stats.applied > 0)
        stats.responseRate = double(stats.responded) / stats.applied;
    if (daysCount > 0)
        stats.averageDaysToReply = daysSum / daysCount;
    return stats;
}

QList<Record> CareerRules::nextActionsDue(const QList<Record> &applications, const QDate &today, int days)
{
    // There is no lower bound, so overdue actions are included as well.
    const QDate until = today.addDays(days);
    QList<Record> due;
    for (const Record &application : applications) {
        if (!isOpen(application.text(AP::Stage)))
            continue;
        const QDate date = application.at(AP::NextActionDate).toDate();
        if (date.isValid() && date <= until)
            due.append(application);
    }
    // The stable sort keeps the input order for actions with equal dates.
    std::stable_sort(due.begin(), due.end(), [](const Record &a, const Record &b) {
        return a.at(AP::NextActionDate).dateDays() < b.at(AP::NextActionDate).dateDays();
    });
    return due;
}

QString CareerRules::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // For example, 1536 bytes gives "2 KB" after rounding, and 1572864 bytes gives "1.5 MB".
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(qRound64(double(bytes) / 1024));
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

} // namespace quillor::career
