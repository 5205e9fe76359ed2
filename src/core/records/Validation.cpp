// Validation of records from three sources: JSON bytes (parsed with simdjson
// straight into the lean form), QVariant maps (edits from QML, imports) and
// lean records (re-validation after set()). One generic walk over a small
// input adapter per source keeps the rules in one place.

#include "Schema.h"

#include "CalendarText.h"
#include "Error.h"
#include "RecordsInternal_p.h"

#include <QJsonObject>
#include <QScopedValueRollback>
#include <QVarLengthArray>

#include <simdjson.h>

#include <cmath>
#include <optional>
#include <string_view>

namespace quillor::records {

namespace detail {

namespace {

// The adapters' common classification of an input value. Absent means the member is not there at
// all, unlike an explicit Null. Other is whatever the walk rejects as the wrong type.
enum class InKind : quint8 { Absent, Null, Bool, Int, Double, String, Array, Object, Other };

// A borrowed view, valid only while bytes lives; used to compare stored UTF-8 names with simdjson
// keys without allocating.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// ---- Input adapters -------------------------------------------------------
//
// Each offers: kind(), boolean(), integer(), number(), string(), choose()
// (index among fixed texts), date()/time()/timestamp(), size() and items()
// for arrays, members() and member() for objects, and keyText() for map keys.

class JsonInput
{
public:
    // Tells validatePresent whether a text may need repair: simdjson rejects invalid UTF-8, so
    // decoded text never holds a lone surrogate.
    static constexpr bool TextIsValidUtf16 = true; // simdjson checked the UTF-8

    // A default-constructed input is absent; member() answers one for a key that is not found.
    JsonInput() = default;
    explicit JsonInput(simdjson::dom::element element) : m_element(element), m_present(true) {}

    InKind kind() const
    {
        if (!m_present)
            return InKind::Absent;
        switch (m_element.type()) {
        case simdjson::dom::element_type::ARRAY: return InKind::Array;
        case simdjson::dom::element_type::OBJECT: return InKind::Object;
        case simdjson::dom::element_type::INT64: return InKind::Int;
        // simdjson gives UINT64 only above the int64 range. As Double, such a value fails an
        // Integer field through the 9.2e18 limit and is accepted by a Number field as a double.
        case simdjson::dom::element_type::UINT64: return InKind::Double; // above the int64 range
        case simdjson::dom::element_type::DOUBLE: return InKind::Double;
        case simdjson::dom::element_type::STRING: return InKind::String;
        case simdjson::dom::element_type::BOOL: return InKind::Bool;
        case simdjson::dom::element_type::NULL_VALUE: return InKind::Null;
        }
        return InKind::Other;
    }
    bool boolean() const
    {
        // value_unsafe skips the error check. The walk calls each getter only after kind() has
        // answered the matching kind, e.g. boolean() only for Bool.
        const bool value = m_element.get_bool().value_unsafe();
        return value;
    }
    qint64 integer() const
    {
        const int64_t value = m_element.get_int64().value_unsafe();
        return value;
    }
    double number() const
    {
        const double value = m_element.get_double().value_unsafe();
        return value;
    }
    std::string_view utf8() const
    {
        const std::string_view value = m_element.get_string().value_unsafe();
        return value;
    }
    QString string() const
    {
        const std::string_view text = utf8();
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    // Compares raw UTF-8 with the pre-encoded options, so no QString is made per value; the caller
    // reuses the option Value at the returned index.
    int choose(const QList<Value> &, const QList<QByteArray> &utf8Options) const
    {
        if (kind() != InKind::String)
            return -1;
        const std::string_view text = utf8();
        for (int i = 0; i < utf8Options.size(); ++i) {
            if (view(utf8Options[i]) == text)
                return i;
        }
        return -1;
    }
    bool date(qint32 &days) const
    {
        // Dates are read only from strings in the exact text form.
        return kind() == InKind::String && CalendarText::parseDate(utf8(), days);
    }
    bool time(qint32 &minutes) const
    {
        return kind() == InKind::String && CalendarText::parseTime(utf8(), minutes);
    }
    bool timestamp(qint64 &ms) const
    {
        return kind() == InKind::String && CalendarText::parseTimestamp(utf8(), ms);
    }
    qsizetype size() const
    {
        const simdjson::dom::array array = m_element.get_array().value_unsafe();
        return qsizetype(array.size());
    }
    template <typename F>
    bool items(F &&f) const
    {
        const simdjson::dom::array array = m_element.get_array().value_unsafe();
        // Stops at the first false from f; the result tells the caller whether the walk was cut
        // short.
        for (simdjson::dom::element child : array) {
            if (!f(JsonInput(child)))
                return false;
        }
        return true;
    }
    template <typename F>
    bool members(F &&f) const
    {
        const simdjson::dom::object object = m_element.get_object().value_unsafe();
        for (simdjson::dom::key_value_pair field : object) {
            if (!f(field.key, JsonInput(field.value)))
                return false;
        }
        return true;
    }
    JsonInput member(const QString &, const QByteArray &utf8Name) const
    {
        const simdjson::dom::object object = m_element.get_object().value_unsafe();
        // A missing key gives an absent input, so an untagged union object fails with Choice on
        // the tag field.
        auto found = object.at_key(view(utf8Name));
        return found.error() ? JsonInput() : JsonInput(found.value_unsafe());
    }
    // Keys are converted to QString only when a Map value is built.
    static QString keyText(std::string_view key)
    {
        return QString::fromUtf8(key.data(), qsizetype(key.size()));
    }

private:
    simdjson::dom::element m_element;
    bool m_present = false;
};

class VariantInput
{
public:
    static constexpr bool TextIsValidUtf16 = false;

    VariantInput() = default;
    // An invalid QVariant, as map.value() answers for a missing key, counts as absent. JSON-typed
    // variants are turned into plain variants first, so the one switch in kind() covers them.
    explicit VariantInput(const QVariant &value) : m_value(value), m_present(value.isValid())
    {
        switch (m_value.typeId()) {
        case QMetaType::QJsonValue:
        case QMetaType::QJsonObject:
        case QMetaType::QJsonArray:
            m_value = m_value.toJsonValue().toVariant();
            // A converted result that reports null but is not of the nullptr type is replaced by
            // nullptr, so kind() sees Null.
            if (m_value.isNull() && m_value.typeId() != QMetaType::Nullptr)
                m_value = QVariant::fromValue(nullptr);
            break;
        default:
            break;
        }
    }

    InKind kind() const
    {
        if (!m_present)
            return InKind::Absent;
        switch (m_value.typeId()) {
        case QMetaType::Nullptr:
            return InKind::Null;
        case QMetaType::Bool:
            return InKind::Bool;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return InKind::Int;
        case QMetaType::ULongLong:
            // Counts as Int when it fits in qint64 and as Double otherwise, like JsonInput's
            // UINT64.
            return m_value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())
                ? InKind::Int
                : InKind::Double;
        case QMetaType::Double:
        case QMetaType::Float:
            return InKind::Double;
        case QMetaType::QString:
            return InKind::String;
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return InKind::Array;
        case QMetaType::QVariantMap:
        case QMetaType::QVariantHash:
            return InKind::Object;
        // Types such as QDate are Other here; date(), time() and timestamp() check their own Qt
        // types before looking at kind().
        default:
            return InKind::Other;
        }
    }
    bool boolean() const { return m_value.toBool(); }
    qint64 integer() const { return m_value.toLongLong(); }
    double number() const { return m_value.toDouble(); }
    QString string() const { return m_value.toString(); }
    int choose(const QList<Value> &options, const QList<QByteArray> &) const
    {
        if (kind() != InKind::String)
            return -1;
        const QString text = m_value.toString();
        for (int i = 0; i < options.size(); ++i) {
            if (options[i].textView() == text)
                return i;
        }
        return -1;
    }
    bool date(qint32 &days) const
    {
        if (m_value.typeId() == QMetaType::QDate) {
            const QDate date = m_value.toDate();
            // A valid QDate counts only for years 0 to 9999; otherwise the check below fails
            // because a QDate is not a String.
            if (!date.isValid() || date.year() < 0 || date.year() > 9999)
                return false;
            days = CalendarText::daysFromDate(date);
            return true;
        }
        return kind() == InKind::String && CalendarText::parseDate(m_value.toString(), days);
    }
    bool time(qint32 &minutes) const
    {
        if (m_value.typeId() == QMetaType::QTime) {
            const QTime time = m_value.toTime();
            if (!time.isValid())
                return false;
            // Seconds are dropped: a QTime of 08:30:45 gives 510 minutes.
            minutes = time.hour() * 60 + time.minute();
            return true;
        }
        return kind() == InKind::String && CalendarText::parseTime(m_value.toString(), minutes);
    }
    bool timestamp(qint64 &ms) const
    {
        if (m_value.typeId() == QMetaType::QDateTime) {
            const QDateTime moment = m_value.toDateTime();
            if (!moment.isValid())
                return false;
            // Through the text form, so that the year range is the same.
            return CalendarText::parseTimestamp(
                moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")), ms);
        }
        return kind() == InKind::String && CalendarText::parseTimestamp(m_value.toString(), ms);
    }
    qsizetype size() const
    {
        // A QStringList is also an Array, so string lists from QML validate as lists of text.
        return m_value.typeId() == QMetaType::QStringList ? m_value.toStringList().size()
                                                          : m_value.toList().size();
    }
    template <typename F>
    bool items(F &&f) const
    {
        if (m_value.typeId() == QMetaType::QStringList) {
            const QStringList list = m_value.toStringList();
            for (const QString &item : list) {
                if (!f(VariantInput(QVariant(item))))
                    return false;
            }
            return true;
        }
        const QVariantList list = m_value.toList();
        for (const QVariant &item : list) {
            if (!f(VariantInput(item)))
                return false;
        }
        return true;
    }
    template <typename F>
    bool members(F &&f) const
    {
        // A hash is walked in hash order, so with several bad members which one is reported can
        // vary.
        if (m_value.typeId() == QMetaType::QVariantHash) {
            const QVariantHash hash = m_value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
                if (!f(QStringView(it.key()), VariantInput(it.value())))
                    return false;
            }
            return true;
        }
        const QVariantMap map = m_value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!f(QStringView(it.key()), VariantInput(it.value())))
                return false;
        }
        return true;
    }
    VariantInput member(const QString &name, const QByteArray &) const
    {
        const QVariant found = m_value.typeId() == QMetaType::QVariantHash
            ? m_value.toHash().value(name)
            : m_value.toMap().value(name);
        return VariantInput(found);
    }
    static QString keyText(QStringView key) { return key.toString(); }

private:
    QVariant m_value;
    bool m_present = false;
};

class LeanInput
{
public:
    // Lean texts may come from set(), so they can hold lone surrogates and are checked.
    static constexpr bool TextIsValidUtf16 = false;

    LeanInput() = default;
    // Holds a borrowed pointer: null means absent, and the pointed Value must outlive the input.
    explicit LeanInput(const Value *value) : m_value(value) {}

    InKind kind() const
    {
        if (!m_value)
            return InKind::Absent;
        switch (m_value->kind()) {
        case Value::Kind::Absent: return InKind::Absent;
        case Value::Kind::Null: return InKind::Null;
        case Value::Kind::Bool: return InKind::Bool;
        case Value::Kind::Int: return InKind::Int;
        case Value::Kind::Double: return InKind::Double;
        case Value::Kind::Text:
        case Value::Kind::Date:
        case Value::Kind::Time:
        // Lean date, time and moment values count as String, as their JSON text would; date(),
        // time() and timestamp() then take the stored number without parsing.
        case Value::Kind::Timestamp: return InKind::String;
        case Value::Kind::List: return InKind::Array;
        case Value::Kind::Record:
        // Both records and maps count as objects, so either can be re-read against an Object,
        // Union or Map type.
        case Value::Kind::Map: return InKind::Object;
        }
        return InKind::Other;
    }
    bool boolean() const { return m_value->toBool(); }
    qint64 integer() const { return m_value->toInt(); }
    double number() const { return m_value->toDouble(); }
    QString string() const { return m_value->toString(); }
    int choose(const QList<Value> &options, const QList<QByteArray> &) const
    {
        // Only Text values can match an option; a stored Date never does.
        if (!m_value || m_value->kind() != Value::Kind::Text)
            return -1;
        for (int i = 0; i < options.size(); ++i) {
            if (options[i].textView() == m_value->textView())
                return i;
        }
        return -1;
    }
    bool date(qint32 &days) const
    {
        if (m_value->kind() == Value::Kind::Date) {
            days = m_value->dateDays();
            return true;
        }
        return m_value->kind() == Value::Kind::Text
            && CalendarText::parseDate(m_value->textView(), days);
    }
    bool time(qint32 &minutes) const
    {
        if (m_value->kind() == Value::Kind::Time) {
            minutes = m_value->timeMinutes();
            return true;
        }
        return m_value->kind() == Value::Kind::Text
            && CalendarText::parseTime(m_value->textView(), minutes);
    }
    bool timestamp(qint64 &ms) const
    {
        if (m_value->kind() == Value::Kind::Timestamp) {
            ms = m_value->timestampMs();
            return true;
        }
        return m_value->kind() == Value::Kind::Text
            && CalendarText::parseTimestamp(m_value->textView(), ms);
    }
    qsizetype size() const { return m_value->listSize(); }
    template <typename F>
    bool items(F &&f) const
    {
        // The list shares its items with *m_value, which outlives the walk.
        const ValueList list = m_value->toList();
        for (const Value &item : list) {
            if (!f(LeanInput(&item)))
                return false;
        }
        return true;
    }
    template <typename F>
    bool members(F &&f) const
    {
        if (m_value->kind() == Value::Kind::Map) {
            const ValueMap map = m_value->toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                if (!f(QStringView(it.key()), LeanInput(&it.value())))
                    return false;
            }
            return true;
        }
        // Members come in the record's own field order with their names, absent values included;
        // those become Absent inputs, so only names have to match the target schema.
        const Record record = m_value->toRecord();
        const SchemaData *schema = record.schema().data();
        for (int i = 0; i < record.size(); ++i) {
            if (!f(QStringView(schema->fields[i].name), LeanInput(&record.at(i))))
                return false;
        }
        return true;
    }
    LeanInput member(const QString &name, const QByteArray &) const
    {
        if (m_value->kind() == Value::Kind::Map) {
            const ValueMap map = m_value->toMap();
            auto it = map.constFind(name);
            // Values inside a map outlive the walk only through m_value: copy
            // the pointer out of the shared map, which m_value keeps alive.
            return it == map.cend() ? LeanInput() : LeanInput(&*it);
        }
        const Value &found = m_value->toRecord().value(name);
        // An absent field gives a null pointer, so the member counts as absent.
        return found.isAbsent() ? LeanInput() : LeanInput(&found);
    }
    static QString keyText(QStringView key) { return key.toString(); }

private:
    const Value *m_value = nullptr;
};

// ---- Field lookup ----------------------------------------------------------

int findField(const SchemaData &schema, std::string_view key, int hint)
{
    // The hint is one past the last matched field; for keys in schema order each lookup costs one
    // comparison. hint may equal n after the last field, which the bound check covers.
    const int n = int(schema.namesUtf8.size());
    // Our own JSON lists the fields in order: the next field is the likely one.
    if (hint < n && view(schema.namesUtf8[hint]) == key)
        return hint;
    // Otherwise a full scan; an unknown key gives -1 and is dropped by the caller.
    for (int i = 0; i < n; ++i) {
        if (view(schema.namesUtf8[i]) == key)
            return i;
    }
    return -1;
}

// The generic lambda in validateObject picks the overload by key type: string_view for JSON,
// QStringView for variant and lean inputs.
int findField(const SchemaData &schema, QStringView key, int hint)
{
    const int n = int(schema.fields.size());
    if (hint < n && schema.fields[hint].name == key)
        return hint;
    for (int i = 0; i < n; ++i) {
        if (schema.fields[i].name == key)
            return i;
    }
    return -1;
}

// ---- Messages --------------------------------------------------------------

enum class Problem {
    // Each problem selects one generic sentence in genericMessage; several share "Check the ...".
    Missing,
    WrongType,
    TooShort,
    TooLong,
    Pattern,
    Choice,
    NotWhole,
    OutOfRange,
    BadDate,
    BadTime,
    BadTimestamp,
    TooFew,
    TooMany,
    Check,
};

QString bound(double value)
{
    // Fifteen significant digits without trailing zeros: 60 gives "60" and 0.5 gives "0.5".
    return QString::number(value, 'g', 15);
}

QString genericMessage(const TypeData &type, const QString &label, Problem problem)
{
    switch (problem) {
    case Problem::Missing:
        return QStringLiteral("Fill in the %1.").arg(label);
    case Problem::WrongType:
    case Problem::Pattern:
    case Problem::Check:
    case Problem::BadTimestamp:
        return QStringLiteral("Check the %1.").arg(label);
    case Problem::TooShort:
        // A minimum of 1 or less fails only on an empty text, so it asks to fill in; min(3) on
        // "name" gives "Use at least 3 characters for the name."
        if (type.min <= 1)
            return QStringLiteral("Fill in the %1.").arg(label);
        return QStringLiteral("Use at least %1 characters for the %2.").arg(bound(type.min), label);
    case Problem::TooLong:
        // For max(60) on "name" this gives "Keep the name under 60 characters."
        return QStringLiteral("Keep the %1 under %2 characters.").arg(label, bound(type.max));
    case Problem::Choice:
        return QStringLiteral("Choose a valid %1.").arg(label);
    case Problem::NotWhole:
        return QStringLiteral("Use a whole number for the %1.").arg(label);
    // The sentence follows the declared bounds: range(1, 5) on "priority" gives "Use a number from
    // 1 to 5 for the priority."
    case Problem::OutOfRange:
        if (type.hasMin && type.hasMax)
            return QStringLiteral("Use a number from %1 to %2 for the %3.")
                .arg(bound(type.min), bound(type.max), label);
        if (type.hasMin)
            return QStringLiteral("Use a number of at least %1 for the %2.").arg(bound(type.min), label);
        return QStringLiteral("Use a number of at most %1 for the %2.").arg(bound(type.max), label);
    case Problem::BadDate:
        return QStringLiteral("Enter a valid date for the %1.").arg(label);
    case Problem::BadTime:
        return QStringLiteral("Enter a valid time for the %1.").arg(label);
    case Problem::TooFew:
        return QStringLiteral("Add at least %1 %2.").arg(bound(type.min), label);
    case Problem::TooMany:
        return QStringLiteral("Use at most %1 %2.").arg(bound(type.max), label);
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("Check the %1.").arg(label);
}

// Carries the first failure up the walk. With wantIssue false no message or path is built. Each
// level appends its own segment while unwinding, so the path ends outermost and validateRecord
// reverses it.
struct Context
{
    bool wantIssue = false;
    QString message;
    QStringList path; // innermost segment first
};

// Always answers false so callers can return it directly. The constraint's own message wins over
// type.message, which wins over the generic sentence. The path is cleared because the failure
// starts at this field.
bool fail(Context &context, const TypeData &type, QStringView fieldName, Problem problem,
          const QString &own = {})
{
    if (!context.wantIssue)
        return false;
    context.path.clear();
    if (!own.isEmpty())
        context.message = own;
    else if (!type.message.isEmpty())
        context.message = type.message;
    else
        context.message = genericMessage(
            type, type.label.isEmpty() ? labelFromName(fieldName) : type.label, problem);
    return false;
}

void failWith(Context &context, const Issue &issue)
{
    if (!context.wantIssue)
        return;
    // A rule's empty message becomes a generic sentence.
    context.message = issue.message.isEmpty() ? QStringLiteral("Check this record.") : issue.message;
    context.path.clear();
    // A dotted rule path "a.b" is stored as [b, a], the innermost-first order; enclosing fields
    // then append their names, so a nested rule's path gets the outer prefix.
    const QStringList segments = issue.path.split(u'.', Qt::SkipEmptyParts);
    for (auto it = segments.crbegin(); it != segments.crend(); ++it)
        context.path.append(*it);
}

// ---- The walk --------------------------------------------------------------

template <class In>
bool validateField(const TypeData &type, const In &in, Value &out, QStringView name,
                   Context &context);

// Two passes. The first places input members at their schema positions and drops unknown keys. The
// second validates in schema order, so the reported failure is the earliest field in the schema,
// not in the input. Rules run only on a record whose fields all passed.
template <class In>
Record validateObject(const SchemaData &schema, const In &in, Context &context)
{
    const int n = int(schema.fields.size());
    // One slot per field, default-constructed as absent; a field with no member gets its default,
    // stays absent or fails as missing.
    QVarLengthArray<In, 32> members(n);
    int hint = 0;
    in.members([&](auto key, const In &child) {
        const int i = findField(schema, key, hint);
        if (i >= 0) {
            members[i] = child; // a repeated key: the last one counts
            hint = i + 1;
        }
        return true;
    });

    RecordData *data = RecordData::create(const_cast<SchemaData *>(&schema));
    // adopt hands the block to a Record right away, so every early return below releases it.
    Record record = RecordData::adopt(data);
    Value *values = data->values();
    for (int i = 0; i < n; ++i) {
        const Field &field = schema.fields[i];
        if (!validateField(*field.type.data(), members[i], values[i], field.name, context)) {
            if (context.wantIssue)
                context.path.append(field.name);
            return {};
        }
    }
    // Rules run in the order refine and refineWith added them; the first issue stops the walk.
    for (const auto &rule : schema.rules) {
        if (const std::optional<Issue> issue = rule(record)) {
            failWith(context, *issue);
            return {};
        }
    }
    return record;
}

template <class In>
bool validatePresent(const TypeData &type, const In &in, Value &out, QStringView name,
                     Context &context)
{
    // Reached only for values that are neither absent nor null. It converts by the declared kind,
    // then runs the checks on the converted value.
    const InKind kind = in.kind();
    switch (type.kind) {
    case Type::Kind::Text: {
        if (kind != InKind::String)
            return fail(context, type, name, Problem::WrongType);
        QString text = in.string();
        // Trimming comes before the limits: "  ab " becomes "ab" and fails min(3).
        if (type.trim)
            text = std::move(text).trimmed();
        if constexpr (!In::TextIsValidUtf16) {
            // A lone surrogate could not be written as UTF-8 and read back.
            if (!text.isValidUtf16())
                text = QString::fromUtf8(text.toUtf8());
        }
        const qsizetype size = text.size();
        // Length in UTF-16 units, compared with the double bound.
        if (type.hasMin && size < type.min)
            return fail(context, type, name, Problem::TooShort, type.minMessage);
        if (type.hasMax && size > type.max)
            return fail(context, type, name, Problem::TooLong, type.maxMessage);
        for (const TypeData::Pattern &pattern : type.patterns) {
            if (!pattern.regex.match(text).hasMatch())
                return fail(context, type, name, Problem::Pattern, pattern.message);
        }
        out = Value(std::move(text));
        break;
    }
    case Type::Kind::Choice: {
        const int i = in.choose(type.options, type.optionsUtf8);
        if (i < 0)
            return fail(context, type, name, Problem::Choice);
        // The stored value is the option's Value, not a fresh text.
        out = type.options[i];
        break;
    }
    case Type::Kind::Integer: {
        qint64 number;
        if (kind == InKind::Int) {
            number = in.integer();
        } else if (kind == InKind::Double) {
            const double d = in.number();
            // Whole doubles are accepted: 3.0 becomes 3, 3.5 fails as NotWhole. The 9.2e18 limit
            // keeps the cast within qint64.
            if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9.2e18)
                return fail(context, type, name, Problem::NotWhole);
            number = qint64(d);
        } else {
            return fail(context, type, name, Problem::WrongType);
        }
        if (type.hasMin && double(number) < type.min)
            return fail(context, type, name, Problem::OutOfRange, type.minMessage);
        if (type.hasMax && double(number) > type.max)
            return fail(context, type, name, Problem::OutOfRange, type.maxMessage);
        out = Value(number);
        break;
    }
    case Type::Kind::Number: {
        if (kind != InKind::Int && kind != InKind::Double)
            return fail(context, type, name, Problem::WrongType);
        // Integers become doubles; a Number field always stores a double.
        const double number = kind == InKind::Int ? double(in.integer()) : in.number();
        if (!std::isfinite(number))
            return fail(context, type, name, Problem::WrongType);
        if (type.hasMin && number < type.min)
            return fail(context, type, name, Problem::OutOfRange, type.minMessage);
        if (type.hasMax && number > type.max)
            return fail(context, type, name, Problem::OutOfRange, type.maxMessage);
        out = Value(number);
        break;
    }
    case Type::Kind::Boolean:
        // No coercion: 0, 1 or "true" fail as WrongType.
        if (kind != InKind::Bool)
            return fail(context, type, name, Problem::WrongType);
        out = Value(in.boolean());
        break;
    case Type::Kind::Date: {
        qint32 days;
        if (!in.date(days))
            return fail(context, type, name, Problem::BadDate);
        out = Value::date(days);
        break;
    }
    case Type::Kind::Time: {
        qint32 minutes;
        if (!in.time(minutes))
            return fail(context, type, name, Problem::BadTime);
        out = Value::time(minutes);
        break;
    }
    case Type::Kind::Timestamp: {
        qint64 ms;
        if (!in.timestamp(ms))
            return fail(context, type, name, Problem::BadTimestamp);
        out = Value::timestamp(ms);
        break;
    }
    case Type::Kind::List: {
        if (kind != InKind::Array)
            return fail(context, type, name, Problem::WrongType);
        // The count is checked before any item: max(10) with 11 items fails as TooMany without
        // reading them.
        const qsizetype size = in.size();
        if (type.hasMin && size < type.min)
            return fail(context, type, name, Problem::TooFew, type.minMessage);
        if (type.hasMax && size > type.max)
            return fail(context, type, name, Problem::TooMany, type.maxMessage);
        const TypeData &item = *type.item.data();
        ListBuilder builder(size);
        qsizetype position = 0;
        // If an item fails, the walk returns before finish() and leaves the partial list to the
        // builder.
        const bool ok = in.items([&](const In &child) {
            // Items are validated under the list field's name, so generic messages name the list;
            // the index joins the path, as in "subtasks.2.title".
            if (!validateField(item, child, builder.add(), name, context)) {
                if (context.wantIssue)
                    context.path.append(QString::number(position));
                return false;
            }
            ++position;
            return true;
        });
        if (!ok)
            return false;
        out = builder.finish();
        break;
    }
    case Type::Kind::Object: {
        if (kind != InKind::Object)
            return fail(context, type, name, Problem::WrongType);
        Record record = validateObject(*type.schema.data(), in, context);
        if (record.isNull())
            return false;
        out = Value(record);
        break;
    }
    case Type::Kind::Union: {
        if (kind != InKind::Object)
            return fail(context, type, name, Problem::WrongType);
        // The tag is read first and its index chooses the variant; the whole object is then
        // validated against that variant, whose field 0 is the tag again.
        const int i = in.member(type.tagField, type.tagFieldUtf8).choose(type.tags, type.tagsUtf8);
        if (i < 0) {
            // The label comes from the tag field and the path ends in it, e.g. "repeat.type".
            fail(context, type, type.tagField, Problem::Choice);
            if (context.wantIssue)
                context.path.append(type.tagField);
            return false;
        }
        Record record = validateObject(*type.variants[i].data(), in, context);
        if (record.isNull())
            return false;
        out = Value(record);
        break;
    }
    case Type::Kind::Map: {
        if (kind != InKind::Object)
            return fail(context, type, name, Problem::WrongType);
        const TypeData &item = *type.item.data();
        ValueMap map;
        // Keys are taken as they come; only the values are validated, under the map field's name,
        // with the key added to the path.
        const bool ok = in.members([&](auto key, const In &child) {
            Value value;
            const QString keyText = In::keyText(key);
            if (!validateField(item, child, value, name, context)) {
                if (context.wantIssue)
                    context.path.append(keyText);
                return false;
            }
            map.insert(keyText, value);
            return true;
        });
        if (!ok)
            return false;
        out = Value(map);
        break;
    }
    }
    // Checks see the converted and trimmed value, e.g. the stored days of a date rather than its
    // text.
    for (const TypeData::Check &check : type.checks) {
        if (!check.predicate(out))
            return fail(context, type, name, Problem::Check, check.message);
    }
    return true;
}

template <class In>
bool validateField(const TypeData &type, const In &in, Value &out, QStringView name,
                   Context &context)
{
    // Absence and null are settled before any kind-specific work. For a missing value a default
    // beats optional, so orNull() fills null where optional() leaves absent. For null, nullable
    // beats fallback.
    switch (in.kind()) {
    case InKind::Absent:
        if (type.hasDefault) {
            out = type.defaultValue;
            return true;
        }
        if (type.optional) {
            out = Value();
            return true;
        }
        return fail(context, type, name, Problem::Missing);
    case InKind::Null:
        if (type.nullable) {
            out = Value(nullptr);
            return true;
        }
        if (type.fallback) {
            out = type.defaultValue;
            return true;
        }
        return fail(context, type, name, Problem::WrongType);
    default:
        break;
    }
    if (validatePresent(type, in, out, name, context))
        return true;
    // Fallback also covers failures deep inside a list, object or map value, replacing the whole
    // value with the default.
    if (type.fallback) {
        out = type.defaultValue;
        return true;
    }
    return false;
}

template <class In>
Record validateRecord(const SchemaData &schema, const In &in, Issue *issue)
{
    // The top level must be an object; anything else fails with a fixed message and an empty path.
    if (in.kind() != InKind::Object) {
        if (issue)
            *issue = {{}, QStringLiteral("This record could not be read.")};
        return {};
    }
    Context context;
    context.wantIssue = issue != nullptr;
    Record record = validateObject(schema, in, context);
    if (record.isNull() && issue) {
        QStringList path = context.path;
        // Innermost-first [title, 2, subtasks] becomes "subtasks.2.title".
        std::reverse(path.begin(), path.end());
        *issue = {path.join(u'.'), context.message};
    }
    return record;
}

Record orThrow(Record record, const Issue &issue)
{
    // The strict forms pass a local Issue, so the message and path are always filled when the
    // record is null.
    if (record.isNull())
        throw Error::validation(issue.message, issue.path);
    return record;
}

// Records arrive one at a time from decrypted rows; one parser per thread
// keeps its buffers. Large documents (attached files) get their own parser so
// the buffers of a thread stay small, and so does a read from inside a rule
// while the thread's parser is busy.
constexpr qsizetype LargeJson = 256 * 1024;

} // namespace

// Each capital starts a new lower-case word, with no space before a leading one: "dueDate" gives
// "due date", "Title" gives "title". QChar::isUpper is used here, so this is not limited to ASCII
// like columnName.
QString labelFromName(QStringView name)
{
    QString label;
    label.reserve(name.size() + 4);
    for (const QChar c : name) {
        if (c.isUpper()) {
            if (!label.isEmpty())
                label.append(u' ');
            label.append(c.toLower());
        } else {
            label.append(c);
        }
    }
    return label;
}

bool convertDefault(const TypeData &type, const QVariant &value, Value &out, Issue *issue)
{
    Context context;
    context.wantIssue = issue != nullptr;
    // Defaults go through the same walk as QML edits, so withDefault takes anything a field would,
    // e.g. a QDate for a date field; "default" is used only as the label of a generic message.
    const bool ok = validateField(type, VariantInput(value), out, u"default", context);
    if (!ok && issue)
        *issue = {{}, context.message};
    return ok;
}

} // namespace detail

using namespace detail;

Record Schema::read(QByteArrayView json, Issue *issue) const
{
    Q_ASSERT(d);
    thread_local simdjson::dom::parser threadParser;
    thread_local bool threadParserBusy = false;

    std::optional<simdjson::dom::parser> ownParser;
    // The thread's parser is used only when it is idle and the input is small. A read nested in an
    // outer read, such as one from a rule, gets its own parser, so the outer document's elements
    // stay valid while they are walked.
    const bool shared = !threadParserBusy && json.size() <= LargeJson;
    simdjson::dom::parser &parser = shared ? threadParser : ownParser.emplace();
    // The rollback restores the flag on every return and on exceptions; a nested read leaves it
    // true, as the outer read set it.
    QScopedValueRollback<bool> busy(threadParserBusy, threadParserBusy || shared);

    auto parsed = parser.parse(json.data(), size_t(json.size()));
    // Malformed JSON and invalid UTF-8 fail here with an empty path, before any field is looked
    // at.
    if (parsed.error()) {
        if (issue)
            *issue = {{}, QStringLiteral("This record is not valid JSON.")};
        return {};
    }
    const simdjson::dom::element root = parsed.value_unsafe();
    return validateRecord(*d, JsonInput(root), issue);
}

Record Schema::fromVariant(const QVariantMap &map, Issue *issue) const
{
    Q_ASSERT(d);
    // Both forms go through VariantInput; a QJsonObject is converted to a plain map inside its
    // constructor.
    return validateRecord(*d, VariantInput(QVariant(map)), issue);
}

Record Schema::fromJsonObject(const QJsonObject &object, Issue *issue) const
{
    Q_ASSERT(d);
    return validateRecord(*d, VariantInput(QVariant(object)), issue);
}

Record Schema::validate(const Record &record, Issue *issue) const
{
    Q_ASSERT(d);
    // The record is wrapped in a Value so LeanInput can walk it as an object. A null record is
    // absent and fails as unreadable. Members are matched by name, so a record of another schema
    // with the same names can be re-read.
    const Value value(record);
    return validateRecord(*d, LeanInput(record.isNull() ? nullptr : &value), issue);
}

Record Schema::readStrict(QByteArrayView json) const
{
    // Each strict form is the lenient one with an Issue, turned into an exception when the record
    // is null.
    Issue issue;
    return orThrow(read(json, &issue), issue);
}

Record Schema::fromVariantStrict(const QVariantMap &map) const
{
    Issue issue;
    return orThrow(fromVariant(map, &issue), issue);
}

Record Schema::fromJsonObjectStrict(const QJsonObject &object) const
{
    Issue issue;
    return orThrow(fromJsonObject(object, &issue), issue);
}

Record Schema::validateStrict(const Record &record) const
{
    Issue issue;
    return orThrow(validate(record, &issue), issue);
}

} // namespace quillor::records
