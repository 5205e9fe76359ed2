#pragma once

// The value types of record fields, built from small combinators.
//
//     Type::text().trimmed().min(1, "Give the list a name.")
//                           .max(60, "Keep the name under 60 characters.")
//     Type::choice({"none", "low", "medium", "high"}).withDefault("none")
//     Type::date().orNull()
//     Type::list(Type::object(subtaskSchema)).withDefault(QVariantList{})
//
// A Type is an immutable value: every combinator returns a new one, so a
// base type can be shared between fields. Limits on text count UTF-16 code
// units (QString::size()). min/max bound the length of a text, the value of
// an integer or number and the number of items of a list.
//
// Messages: a constraint may carry its own message; message() sets the one
// for every other failure of the field; without either, a generic sentence
// names the field by its label (label(), else the field name in words:
// "dueDate" -> "due date").

#include "Value.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace quillor::records {

class Schema;

namespace detail {
struct TypeData;
}

class Type
{
public:
    enum class Kind : quint8 {
        Text,
        Choice, // one of fixed texts (an enum, or a single literal text)
        Integer,
        Number,
        Boolean,
        Date,      // "yyyy-MM-dd", a real calendar date
        Time,      // "HH:mm", 00:00 to 23:59
        Timestamp, // "yyyy-MM-ddTHH:mm:ss.sssZ"
        List,
        Object,
        Union, // objects told apart by a tag field: {"type": "onDate", "date": ...}
        Map,   // an object with free keys and values of one type
    };
    // How a field is kept in a plain SQL table: TEXT, REAL, INTEGER (booleans
    // as 1/0) or TEXT holding the value's compact JSON.
    enum class Column : quint8 { Text, Real, Integer, Json };

    Type();
    ~Type();
    Type(const Type &other);
    Type &operator=(const Type &other);

    static Type text();
    static Type choice(const QStringList &options);
    static Type literal(const QString &text);
    static Type integer();
    static Type number();
    static Type boolean();
    static Type date();
    static Type time();
    static Type timestamp();
    static Type list(const Type &item);
    static Type object(const Schema &schema);
    // Each variant's schema lists its own fields; the tag field is added in
    // front of them, so {"type":"afterCount","count":3} is written tag first.
    static Type taggedUnion(const QString &tagField,
                            const QList<std::pair<QString, Schema>> &variants);
    static Type map(const Type &value);

    // Null is accepted.
    Type nullable() const;
    // The field may be left out; it then stays absent and is not written.
    Type optional() const;
    // A missing field takes this value (converted and checked by this type).
    Type withDefault(const QVariant &value) const;
    // Nullable, and a missing field is null.
    Type orNull() const;
    // A missing, null or invalid value takes this one instead of failing:
    // for records that are repaired field by field (settings).
    Type fallback(const QVariant &value) const;

    // Text: surrounding white space is removed before the limits are checked.
    Type trimmed() const;
    Type min(double bound, const QString &message = {}) const;
    Type max(double bound, const QString &message = {}) const;
    Type range(double low, double high, const QString &message = {}) const;
    // Text: the whole text must match the regular expression.
    Type pattern(const QString &regularExpression, const QString &message = {}) const;
    // Any type: a check of the accepted value.
    Type check(std::function<bool(const Value &)> predicate, const QString &message = {}) const;

    Type label(const QString &label) const;
    Type message(const QString &message) const;

    // Reading the declaration (exports, import coercion, editors).
    bool isNull() const noexcept { return !d; }
    Kind kind() const;
    Column column() const;
    bool isNullable() const;
    bool isOptional() const;
    bool hasDefault() const;
    Value defaultValue() const;
    QStringList options() const;  // Choice
    Type item() const;            // List and Map
    Schema schema() const;        // Object
    QString tagField() const;     // Union
    QStringList tags() const;     // Union
    Schema variant(QStringView tag) const;

    // For the validator.
    const detail::TypeData *data() const noexcept { return d.get(); }

private:
    explicit Type(std::shared_ptr<detail::TypeData> data);
    std::shared_ptr<detail::TypeData> edit() const;

    std::shared_ptr<const detail::TypeData> d;
};

} // namespace quillor::records
