/*
 * Turns stored or incoming CBOR into a complete Settings value and back again. repair() starts
 * from the defaults and overwrites a field only when the stored value passes that field's own
 * check. The list fields are filtered against SettingsCatalogue and padded with any missing ids.
 * toCbor() writes every field in record order, with null for an absent timestamp. merged() lays
 * changes over that map and repairs the result, so every path that produces settings ends in
 * repair().
 */
#include "Settings.h"

#include "SettingsCatalogue.h"

#include <QCborArray>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace quillor::settings {

namespace {

// The match is exact and case-sensitive; anything that is not text, including a missing field,
// yields nothing.
std::optional<QString> oneOf(const QCborValue &value, std::initializer_list<const char *> allowed)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    for (const char *option : allowed) {
        if (text == QLatin1String(option))
            return text;
    }
    return std::nullopt;
}

// Whole numbers arrive as CBOR integers from our own writer and as integral
// doubles from JSON (backups, QML); both count.
std::optional<qint64> wholeNumber(const QCborValue &value)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Only finite, integral doubles well inside the qint64 range convert: 3.0 counts, while
        // 3.5, NaN and 1e20 do not.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 9.0e15)
            return static_cast<qint64>(number);
    }
    return std::nullopt;
}

// Both bounds are inclusive. For example, autoLockMinutes 300 against 0..240 yields the fallback,
// the default 15.
int intInRange(const QCborValue &value, qint64 low, qint64 high, int fallback)
{
    const std::optional<qint64> number = wholeNumber(value);
    if (number && *number >= low && *number <= high)
        return static_cast<int>(*number);
    return fallback;
}

bool boolean(const QCborValue &value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

// The text is returned unchanged, not normalised; null, a number or unparsable text yields
// nothing, which clears the field.
std::optional<QString> timestamp(const QCborValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (!QDateTime::fromString(text, Qt::ISODateWithMs).isValid())
        return std::nullopt;
    return text;
}

// A list whose every element is text, or nothing.
std::optional<QStringList> textList(const QCborValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    // One non-text element rejects the whole list, so callers fall back to catalogue order.
    QStringList list;
    for (const QCborValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// Catalogue ids only, first occurrence wins.
QStringList keepKnown(const QStringList &ids, const QStringList &catalogue)
{
    QStringList kept;
    for (const QString &id : ids) {
        // Drops unknown ids and repeats: ["tasks", "x", "tasks"] gives ["tasks"].
        if (catalogue.contains(id) && !kept.contains(id))
            kept.append(id);
    }
    return kept;
}

// Known ids in their given order, then every missing catalogue id in
// catalogue order, so a newly added widget or page shows at the end.
QStringList completeOrder(const QStringList &ids, const QStringList &catalogue)
{
    // With the pages catalogue, ["tasks", "x", "today"] keeps "tasks" and "today", then appends
    // "habits", "goals" and the remaining pages in catalogue order.
    QStringList order = keepKnown(ids, catalogue);
    for (const QString &id : catalogue) {
        if (!order.contains(id))
            order.append(id);
    }
    return order;
}

DashboardLayout repairDashboard(const QCborValue &value)
{
    // A missing or non-map dashboard resets both the order and the hidden list.
    if (!value.isMap())
        return Settings::defaultDashboard();
    const QCborMap map = value.toMap();
    const QStringList &catalogue = SettingsCatalogue::dashboardWidgets();

    DashboardLayout layout;
    // The order goes through the strict textList, so a single non-text entry resets the whole
    // order to catalogue order.
    layout.order
        = completeOrder(textList(map.value(QLatin1String("order"))).value_or(catalogue), catalogue);
    // "hidden" only has to be a list; anything in it that is not a catalogue
    // id (non-text included) is dropped by the filter.
    QStringList hidden;
    const QCborValue hiddenValue = map.value(QLatin1String("hidden"));
    if (hiddenValue.isArray()) {
        for (const QCborValue &item : hiddenValue.toArray()) {
            if (item.isString())
                hidden.append(item.toString());
        }
    }
    layout.hidden = keepKnown(hidden, catalogue);
    return layout;
}

QCborArray toArray(const QStringList &list)
{
    QCborArray array;
    for (const QString &item : list)
        array.append(item);
    return array;
}

QCborValue optionalText(const std::optional<QString> &text)
{
    return text ? QCborValue(*text) : QCborValue(QCborValue::Null);
}

} // namespace

const QStringList &Settings::fieldNames()
{
    // These are the same keys, in the same order, that toCbor() writes.
    static const QStringList names {
        QStringLiteral("theme"),
        QStringLiteral("accent"),
        QStringLiteral("timeZone"),
        QStringLiteral("weekStartsOn"),
        QStringLiteral("timeFormat"),
        QStringLiteral("dateFormat"),
        QStringLiteral("currency"),
        QStringLiteral("numberLocale"),
        QStringLiteral("autoLockMinutes"),
        QStringLiteral("displayName"),
        QStringLiteral("dashboard"),
        QStringLiteral("navOrder"),
        QStringLiteral("lastBackupAt"),
        QStringLiteral("backupReminder"),
        QStringLiteral("businessEnabled"),
        QStringLiteral("mealsEnabled"),
        QStringLiteral("goalsEnabled"),
        QStringLiteral("homeEnabled"),
        QStringLiteral("travelEnabled"),
        QStringLiteral("wishlistEnabled"),
        QStringLiteral("wishlistCoolingDays"),
        QStringLiteral("careerEnabled"),
        QStringLiteral("backupSnoozedUntil"),
    };
    return names;
}

DashboardLayout Settings::defaultDashboard()
{
    // All widgets appear in catalogue order and none are hidden.
    return { SettingsCatalogue::dashboardWidgets(), {} };
}

QStringList Settings::defaultNavOrder()
{
    return SettingsCatalogue::pages();
}

Settings Settings::repair(const QCborValue &stored)
{
    Settings s;
    // Anything but a map, such as null or a list, yields the defaults unchanged.
    if (!stored.isMap())
        return s;
    const QCborMap map = stored.toMap();
    // A missing key yields an undefined value, which fails every check below and so keeps the
    // default.
    const auto field = [&map](const char *name) { return map.value(QLatin1String(name)); };

    s.theme = oneOf(field("theme"), { "light", "dark", "system" }).value_or(s.theme);

    // The pattern is compiled once. Any six-digit hex colour passes, not only the catalogue
    // accents, and its case is kept.
    static const QRegularExpression hexColour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QCborValue accent = field("accent");
    if (accent.isString() && hexColour.match(accent.toString()).hasMatch())
        s.accent = accent.toString();

    // Any non-empty name is kept: a zone this device does not know may still
    // be known after an update of the zone data, and the date functions fall
    // back to the device's zone meanwhile.
    const QCborValue zone = field("timeZone");
    if (zone.isString() && !zone.toString().isEmpty())
        s.timeZone = zone.toString();

    // Only 0 or 1 is accepted; anything else keeps the default of 1.
    s.weekStartsOn = intInRange(field("weekStartsOn"), 0, 1, s.weekStartsOn);
    s.timeFormat = oneOf(field("timeFormat"), { "24h", "12h" }).value_or(s.timeFormat);
    const QCborValue dateFormat = field("dateFormat");
    if (dateFormat.isString() && SettingsCatalogue::dateFormats().contains(dateFormat.toString()))
        s.dateFormat = dateFormat.toString();

    const QCborValue currency = field("currency");
    // Only the length is checked here; MoneyFormatter::isKnownCurrency is the test that consults
    // ICU.
    if (currency.isString() && currency.toString().size() == 3)
        s.currency = currency.toString();

    const QCborValue locale = field("numberLocale");
    // Only a minimum length is checked; the tag is not parsed here.
    if (locale.isString() && locale.toString().size() >= 2)
        s.numberLocale = locale.toString();

    s.autoLockMinutes = intInRange(field("autoLockMinutes"), 0, 240, s.autoLockMinutes);

    const QCborValue name = field("displayName");
    // The length counts UTF-16 units. An empty name is kept, and a longer name reverts to the
    // empty default.
    if (name.isString() && name.toString().size() <= 40)
        s.displayName = name.toString();

    s.dashboard = repairDashboard(field("dashboard"));
    // A missing, non-list or partly non-text value yields the full page catalogue in its own
    // order.
    s.navOrder = completeOrder(textList(field("navOrder")).value_or(SettingsCatalogue::pages()),
        SettingsCatalogue::pages());

    // Both timestamps default to nothing, so an invalid stored value clears them.
    s.lastBackupAt = timestamp(field("lastBackupAt"));
    s.backupReminder = boolean(field("backupReminder"), s.backupReminder);
    s.businessEnabled = boolean(field("businessEnabled"), s.businessEnabled);
    s.mealsEnabled = boolean(field("mealsEnabled"), s.mealsEnabled);
    s.goalsEnabled = boolean(field("goalsEnabled"), s.goalsEnabled);
    s.homeEnabled = boolean(field("homeEnabled"), s.homeEnabled);
    s.travelEnabled = boolean(field("travelEnabled"), s.travelEnabled);
    s.wishlistEnabled = boolean(field("wishlistEnabled"), s.wishlistEnabled);
    s.wishlistCoolingDays = intInRange(field("wishlistCoolingDays"), 0, 365, s.wishlistCoolingDays);
    s.careerEnabled = boolean(field("careerEnabled"), s.careerEnabled);
    s.backupSnoozedUntil = timestamp(field("backupSnoozedUntil"));
    return s;
}

QCborMap Settings::toCbor() const
{
    QCborMap dashboardMap;
    dashboardMap.insert(QLatin1String("order"), toArray(dashboard.order));
    dashboardMap.insert(QLatin1String("hidden"), toArray(dashboard.hidden));

    // QCborMap keeps insertion order, so this is the record's field order.
    QCborMap map;
    map.insert(QLatin1String("theme"), theme);
    map.insert(QLatin1String("accent"), accent);
    map.insert(QLatin1String("timeZone"), timeZone);
    map.insert(QLatin1String("weekStartsOn"), weekStartsOn);
    map.insert(QLatin1String("timeFormat"), timeFormat);
    map.insert(QLatin1String("dateFormat"), dateFormat);
    map.insert(QLatin1String("currency"), currency);
    map.insert(QLatin1String("numberLocale"), numberLocale);
    map.insert(QLatin1String("autoLockMinutes"), autoLockMinutes);
    map.insert(QLatin1String("displayName"), displayName);
    map.insert(QLatin1String("dashboard"), dashboardMap);
    map.insert(QLatin1String("navOrder"), toArray(navOrder));
    map.insert(QLatin1String("lastBackupAt"), optionalText(lastBackupAt));
    map.insert(QLatin1String("backupReminder"), backupReminder);
    map.insert(QLatin1String("businessEnabled"), businessEnabled);
    map.insert(QLatin1String("mealsEnabled"), mealsEnabled);
    map.insert(QLatin1String("goalsEnabled"), goalsEnabled);
    map.insert(QLatin1String("homeEnabled"), homeEnabled);
    map.insert(QLatin1String("travelEnabled"), travelEnabled);
    map.insert(QLatin1String("wishlistEnabled"), wishlistEnabled);
    map.insert(QLatin1String("wishlistCoolingDays"), wishlistCoolingDays);
    map.insert(QLatin1String("careerEnabled"), careerEnabled);
    map.insert(QLatin1String("backupSnoozedUntil"), optionalText(backupSnoozedUntil));
    return map;
}

QVariantMap Settings::toVariantMap() const
{
    // CBOR null converts to a std::nullptr_t variant, which QML reads as null.
    return toCbor().toVariantMap();
}

Settings Settings::merged(const QCborMap &changes) const
{
    // repair() restarts from the defaults, so a change that fails its check resets that field to
    // its default, not to this record's value. Unknown keys in changes are dropped.
    QCborMap map = toCbor();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        map.insert(it.key(), it.value());
    return repair(map);
}

} // namespace quillor::settings
