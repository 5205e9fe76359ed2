/*
 * Converts RecurrenceRule to and from map form, and checks its bounds. fromVariantMap() reads the
 * fields in a fixed order and throws Error::validation with a user text and a field path at the
 * first bad field. The CBOR and JSON readers convert to a variant map first and reuse the same
 * checks. Writing goes through toCborMap(), from which the variant and JSON forms are derived, so
 * all three use the same keys. validate() checks a rule that is already built and returns the
 * error instead of throwing. The name functions map the enums to the stored strings and back.
 */
#include "RecurrenceRule.h"

#include <QCborArray>
#include <QJsonArray>

#include <cmath>

namespace quillor {

namespace {

// The same format is used to read and to write end dates.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The user-facing texts of the rule's bounds. The interval, count and end date
// texts are the ones the schedule dialog shows at its fields.
QString freqMessage() { return QStringLiteral("Choose how often it repeats."); }
QString intervalMessage() { return QStringLiteral("Use a whole number from 1 to 365."); }
QString weekdaysMessage() { return QStringLiteral("Pick days of the week from Monday to Sunday."); }
QString anchorDayMessage() { return QStringLiteral("Use a day of the month from 1 to 31."); }
QString endTypeMessage() { return QStringLiteral("Choose when the repeat ends."); }
QString endDateMessage() { return QStringLiteral("Pick an end date."); }
QString countMessage() { return QStringLiteral("Use a whole number from 1 to 999."); }

bool isAbsent(const QVariant &value)
{
    // A missing key gives an invalid QVariant, and an explicit null gives the Nullptr type; both
    // count as absent.
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

// A whole number held in any integer type, or in a double without a fraction
// (JSON numbers arrive as doubles). Booleans and texts are not numbers here.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        // Unsigned values above the largest qint64 are rejected, because they cannot be narrowed
        // without wrapping.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 3.0 gives 3, while 3.5, NaN, infinity and anything above 1e15 in size are rejected.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e15)
            return std::nullopt;
        return qint64(d);
    }
    // Strings such as "3", and booleans, fall through to here and are not numbers.
    default:
        return std::nullopt;
    }
}

std::optional<int> boundedWhole(const QVariant &value, int low, int high)
{
    const std::optional<qint64> n = wholeNumber(value);
    // The range is checked on the 64-bit value, so only in-range values reach the narrowing cast
    // to int.
    if (!n || *n < low || *n > high)
        return std::nullopt;
    return int(*n);
}

// A date written exactly as "yyyy-MM-dd".
QDate parseDate(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    // The shape is checked first: "2024-1-05" has 9 characters and fails.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        // isDigit() also accepts digits from other scripts, so the ASCII check limits the text to
        // 0 to 9. QDate::fromString then rejects impossible days such as 2023-02-30.
        if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7f)
            return {};
    }
    return QDate::fromString(text, kDateFormat);
}

bool isWritableDate(const QDate &date)
{
    // Limits years to 1 to 9999, the years that fit the four-digit format.
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

std::optional<QVariantList> listOf(const QVariant &value)
{
    // A QVariantList is taken as is, and a QList<int> is copied into one. Any other type means the
    // value is not a list.
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    if (value.metaType() == QMetaType::fromType<QList<int>>()) {
        QVariantList list;
        for (int n : value.value<QList<int>>())
            list.append(n);
        return list;
    }
    return std::nullopt;
}

RecurrenceEnd parseEnd(const QVariant &value)
{
    // A missing or null end means the series never ends.
    if (isAbsent(value))
        return RecurrenceEnd::never();
    if (value.typeId() != QMetaType::QVariantMap)
        throw Error::validation(endTypeMessage(), QStringLiteral("end"));
    const QVariantMap map = value.toMap();

    const QVariant typeValue = map.value(QStringLiteral("type"));
    std::optional<RecurrenceEnd::Type> type;
    if (typeValue.typeId() == QMetaType::QString)
        type = RecurrenceRule::endTypeFromName(typeValue.toString());
    if (!type)
        throw Error::validation(endTypeMessage(), QStringLiteral("end.type"));

    switch (*type) {
    case RecurrenceEnd::Type::Never:
        return RecurrenceEnd::never();
    case RecurrenceEnd::Type::OnDate: {
        const QDate date = parseDate(map.value(QStringLiteral("date")));
        if (!date.isValid())
            throw Error::validation(endDateMessage(), QStringLiteral("end.date"));
        return RecurrenceEnd::onDate(date);
    }
    case RecurrenceEnd::Type::AfterCount: {
        // A count is required for "afterCount" and must be a whole number from 1 to 999.
        const std::optional<int> count = boundedWhole(map.value(QStringLiteral("count")), 1, 999);
        if (!count)
            throw Error::validation(countMessage(), QStringLiteral("end.count"));
        return RecurrenceEnd::afterCount(*count);
    }
    }
    return RecurrenceEnd::never();
}

} // namespace

std::optional<Error> RecurrenceRule::validate() const
{
    switch (freq) {
    case Frequency::Daily:
    case Frequency::Weekly:
    case Frequency::Monthly:
    case Frequency::Yearly:
        break;
    default:
        // The default case catches integer values cast into Frequency that match no named case.
        return Error::validation(freqMessage(), QStringLiteral("freq"));
    }
    if (interval < 1 || interval > 365)
        return Error::validation(intervalMessage(), QStringLiteral("interval"));
    for (qsizetype i = 0; i < weekdays.size(); ++i) {
        if (weekdays.at(i) < 1 || weekdays.at(i) > 7)
            return Error::validation(weekdaysMessage(), QStringLiteral("weekdays.%1").arg(i));
    }
    if (anchorDay && (*anchorDay < 1 || *anchorDay > 31))
        return Error::validation(anchorDayMessage(), QStringLiteral("anchorDay"));
    switch (end.type) {
    case RecurrenceEnd::Type::Never:
        break;
    case RecurrenceEnd::Type::OnDate:
        // The end date must be valid and in years 1 to 9999, so toCborMap() can write it.
        if (!isWritableDate(end.date))
            return Error::validation(endDateMessage(), QStringLiteral("end.date"));
        break;
    case RecurrenceEnd::Type::AfterCount:
        if (end.count < 1 || end.count > 999)
            return Error::validation(countMessage(), QStringLiteral("end.count"));
        break;
    default:
        return Error::validation(endTypeMessage(), QStringLiteral("end.type"));
    }
    // No error means the rule is within all bounds.
    return std::nullopt;
}

RecurrenceRule RecurrenceRule::fromVariantMap(const QVariantMap &map)
{
    RecurrenceRule rule;

    // Fields are read in order (freq, interval, weekdays, anchorDay, end), and the first failure
    // throws.
    const QVariant freqValue = map.value(QStringLiteral("freq"));
    std::optional<Frequency> freq;
    if (freqValue.typeId() == QMetaType::QString)
        freq = frequencyFromName(freqValue.toString());
    if (!freq)
        throw Error::validation(freqMessage(), QStringLiteral("freq"));
    rule.freq = *freq;

    // The interval is required: a missing key fails here. A JSON 2.0 is accepted as 2.
    const std::optional<int> interval = boundedWhole(map.value(QStringLiteral("interval")), 1, 365);
    if (!interval)
        throw Error::validation(intervalMessage(), QStringLiteral("interval"));
    rule.interval = *interval;

    const QVariant weekdaysValue = map.value(QStringLiteral("weekdays"));
    // Weekdays are optional. Entries are appended as given, so duplicates and their order are
    // kept.
    if (!isAbsent(weekdaysValue)) {
        const std::optional<QVariantList> list = listOf(weekdaysValue);
        if (!list)
            throw Error::validation(weekdaysMessage(), QStringLiteral("weekdays"));
        for (qsizetype i = 0; i < list->size(); ++i) {
            const std::optional<int> day = boundedWhole(list->at(i), 1, 7);
            if (!day)
                throw Error::validation(weekdaysMessage(), QStringLiteral("weekdays.%1").arg(i));
            rule.weekdays.append(*day);
        }
    }

    const QVariant anchorValue = map.value(QStringLiteral("anchorDay"));
    if (!isAbsent(anchorValue)) {
        const std::optional<int> anchor = boundedWhole(anchorValue, 1, 31);
        if (!anchor)
            throw Error::validation(anchorDayMessage(), QStringLiteral("anchorDay"));
        // The anchor stays unset when the key is absent.
        rule.anchorDay = anchor;
    }

    rule.end = parseEnd(map.value(QStringLiteral("end")));
    return rule;
}

RecurrenceRule RecurrenceRule::fromCborMap(const QCborMap &map)
{
    return fromVariantMap(map.toVariantMap());
}

RecurrenceRule RecurrenceRule::fromJsonObject(const QJsonObject &object)
{
    return fromVariantMap(object.toVariantMap());
}

QCborMap RecurrenceRule::toCborMap() const
{
    QCborMap map;
    // freq, interval, weekdays (even when empty) and end are always written; anchorDay only when
    // it is set.
    map.insert(QStringLiteral("freq"), frequencyName(freq));
    map.insert(QStringLiteral("interval"), interval);
    QCborArray days;
    for (int day : weekdays)
        days.append(day);
    map.insert(QStringLiteral("weekdays"), days);
    if (anchorDay)
        map.insert(QStringLiteral("anchorDay"), *anchorDay);

    QCborMap endMap;
    endMap.insert(QStringLiteral("type"), endTypeName(end.type));
    // The end map holds only the field that belongs to its type.
    if (end.type == RecurrenceEnd::Type::OnDate)
        endMap.insert(QStringLiteral("date"), end.date.toString(kDateFormat));
    else if (end.type == RecurrenceEnd::Type::AfterCount)
        endMap.insert(QStringLiteral("count"), end.count);
    map.insert(QStringLiteral("end"), endMap);
    return map;
}

QVariantMap RecurrenceRule::toVariantMap() const
{
    return toCborMap().toVariantMap();
}

QJsonObject RecurrenceRule::toJsonObject() const
{
    return toCborMap().toJsonObject();
}

QString RecurrenceRule::frequencyName(Frequency freq)
{
    switch (freq) {
    case Frequency::Daily:
        return QStringLiteral("daily");
    case Frequency::Weekly:
        return QStringLiteral("weekly");
    case Frequency::Monthly:
        return QStringLiteral("monthly");
    case Frequency::Yearly:
        return QStringLiteral("yearly");
    }
    return {};
}

std::optional<RecurrenceRule::Frequency> RecurrenceRule::frequencyFromName(QStringView name)
{
    for (Frequency freq : {Frequency::Daily, Frequency::Weekly, Frequency::Monthly, Frequency::Yearly}) {
        // The lookup goes through frequencyName(), so each name is written once, and matching is
        // exact and case-sensitive.
        if (name == frequencyName(freq))
            return freq;
    }
    return std::nullopt;
}

QString RecurrenceRule::endTypeName(RecurrenceEnd::Type type)
{
    switch (type) {
    case RecurrenceEnd::Type::Never:
        return QStringLiteral("never");
    case RecurrenceEnd::Type::OnDate:
        return QStringLiteral("onDate");
    case RecurrenceEnd::Type::AfterCount:
        return QStringLiteral("afterCount");
    }
    return {};
}

std::optional<RecurrenceEnd::Type> RecurrenceRule::endTypeFromName(QStringView name)
{
    using Type = RecurrenceEnd::Type;
    for (Type type : {Type::Never, Type::OnDate, Type::AfterCount}) {
        // The same reverse lookup as for frequencies, through endTypeName().
        if (name == endTypeName(type))
            return type;
    }
    return std::nullopt;
}

} // namespace quillor
