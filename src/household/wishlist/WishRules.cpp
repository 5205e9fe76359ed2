/*
 * Stateless helpers over wish records: labels for priority and status, the cooling-off wait
 * counted from the added-on date, the saved percentage, the order of wanted and finished wishes,
 * totals over wanted wishes, and turning typed link text into an openable web address. Each reads
 * fields by WishField keys from the records it is given. Dates are ISO texts handled through
 * CalendarDate.
 */
#include "WishRules.h"

#include "CalendarDate.h"
#include "HouseholdSchemas.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quillor::wishlist {

namespace WishField = household::WishField;
using records::Record;
using settings::CalendarDate;

namespace {

// Sort rank for priority: high gives 0 and low gives 2, while any other text, including empty,
// gives the middle value 1.
int rank(const QString &priority)
{
    if (priority == QLatin1String("high"))
        return 0;
    if (priority == QLatin1String("low"))
        return 2;
    return 1;
}

} // namespace

QString WishRules::priorityLabel(const QString &priority)
{
    if (priority == QLatin1String("high"))
        return QStringLiteral("Must have");
    if (priority == QLatin1String("low"))
        return QStringLiteral("Someday");
    return QStringLiteral("Would like");
}

QString WishRules::statusLabel(const QString &status)
{
    if (status == QLatin1String("bought"))
        return QStringLiteral("Bought");
    if (status == QLatin1String("dropped"))
        return QStringLiteral("Dropped");
    return QStringLiteral("Wanted");
}

// Example: cooling 30 days, added 12 days before today, gives 18, and it never goes below 0. If
// the dates cannot be measured, 0 days count as passed, so the whole period remains. A zero or
// negative period means no wait.
int WishRules::daysLeft(const Record &wish, const QString &today, int coolingDays)
{
    if (coolingDays <= 0)
        return 0;
    const qint64 since = CalendarDate::daysBetween(wish.at(WishField::AddedOn).toString(), today).value_or(0);
    return int(std::max<qint64>(0, qint64(coolingDays) - since));
}

QString WishRules::canBuyFrom(const Record &wish, int coolingDays)
{
    // A negative period is clamped to 0, so the result is the added-on date itself.
    return CalendarDate::addDays(wish.at(WishField::AddedOn).toString(), std::max(0, coolingDays));
}

std::optional<int> WishRules::savedPercent(const Record &wish)
{
    const records::Value &price = wish.at(WishField::PriceCents);
    // An empty or non-positive price has no percentage, which also avoids dividing by zero.
    if (price.isEmptyValue() || price.toInt() <= 0)
        return std::nullopt;
    // Example: 2500 saved of 10000 gives 25, and saving more than the price is capped at 100.
    const double percent = double(wish.integer(WishField::SavedCents)) / double(price.toInt()) * 100.0;
    return int(std::min<qint64>(100, qRound64(percent)));
}

QList<Record> WishRules::wantedInOrder(const QList<Record> &wishes)
{
    QList<Record> list;
    for (const Record &wish : wishes) {
        if (wish.text(WishField::Status) == QLatin1String("wanted"))
            list.append(wish);
    }
    // The stable sort keeps the input order among wishes with equal priority and date. Within a
    // rank, the oldest added comes first.
    std::stable_sort(list.begin(), list.end(), [](const Record &a, const Record &b) {
        const int ra = rank(a.text(WishField::Priority));
        const int rb = rank(b.text(WishField::Priority));
        if (ra != rb)
            return ra < rb;
        return a.at(WishField::AddedOn).toString() < b.at(WishField::AddedOn).toString();
    });
    return list;
}

QList<Record> WishRules::doneInOrder(const QList<Record> &wishes, const QString &status)
{
    QList<Record> list;
    for (const Record &wish : wishes) {
        if (wish.text(WishField::Status) == status)
            list.append(wish);
    }
    // Dates and timestamps both compare as ISO texts of the same form.
    const auto key = [](const Record &wish) {
        // The bought-on date is used when set, otherwise the last update time.
        return wish.at(WishField::BoughtOn).isEmptyValue() ? wish.at(WishField::UpdatedAt).toString()
                                                           : wish.at(WishField::BoughtOn).toString();
    };
    // Newest first.
    std::stable_sort(list.begin(), list.end(), [&](const Record &a, const Record &b) { return key(a) > key(b); });
    return list;
}

WishRules::Totals WishRules::totals(const QList<Record> &wishes)
{
    Totals totals;
    for (const Record &wish : wishes) {
        if (wish.text(WishField::Status) != QLatin1String("wanted"))
            continue;
        ++totals.wanted;
        const records::Value &price = wish.at(WishField::PriceCents);
        // A wish without a price still counts as wanted but adds nothing to the sums.
        if (price.isEmptyValue())
            continue;
        totals.priceCents += price.toInt();
        if (wish.boolean(WishField::Saving))
            totals.toSaveCents += std::max<qint64>(0, price.toInt() - wish.integer(WishField::SavedCents));
    }
    return totals;
}

int WishRules::pastCoolingOff(const QList<Record> &wishes, const QString &today, int coolingDays)
{
    // With cooling off turned off, no wish is counted.
    if (coolingDays <= 0)
        return 0;
    int count = 0;
    for (const Record &wish : wishes) {
        if (wish.text(WishField::Status) == QLatin1String("wanted") && daysLeft(wish, today, coolingDays) == 0)
            ++count;
    }
    return count;
}

QUrl WishRules::linkToOpen(const QString &link)
{
    // Static, so each pattern is built once.
    static const QRegularExpression scheme(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression domain(QStringLiteral("^[\\w-]+(\\.\\w+)+"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString text = link.trimmed();
    QString address;
    if (scheme.match(text).hasMatch())
        address = text;
    else if (domain.match(text).hasMatch())
        address = QStringLiteral("https://") + text;
    else
        return {};
    const QUrl url(address, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    // The parsed result must still be valid, use http or https, and have a host, or an empty QUrl
    // is returned.
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

} // namespace quillor::wishlist
