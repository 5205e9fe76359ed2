/*
 * Type wraps shared, read-only TypeData. The factory functions create fresh data for one kind.
 * Each modifier copies the current data through edit(), changes the copy and wraps it, so a Type
 * already placed in a field never changes. The validator reads the data through data(), and the
 * accessors at the end answer declaration questions, giving empty results for a null Type.
 * withDefault converts its value through the same walk that validates records, so declaration
 * order decides which constraints the default must already meet.
 */
#include "Type.h"

#include "RecordsInternal_p.h"
#include "Schema.h"

namespace quillor::records {

using detail::TypeData;

namespace {

// Without assertions, a null Type reads as Text instead of dereferencing null.
Type::Kind checkedKind(const TypeData *d)
{
    Q_ASSERT_X(d, "Type", "a default-constructed Type has no kind");
    return d ? d->kind : Type::Kind::Text;
}

} // namespace

Type::Type() = default;
Type::~Type() = default;
Type::Type(const Type &other) = default;
Type &Type::operator=(const Type &other) = default;

Type::Type(std::shared_ptr<TypeData> data) : d(std::move(data)) {}

// A member-wise copy that leaves the shared data of every other holder untouched; modifiers
// therefore need a Type built by a factory.
std::shared_ptr<TypeData> Type::edit() const
{
    Q_ASSERT(d);
    return std::make_shared<TypeData>(*d);
}

Type Type::text()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Text;
    return Type(data);
}

Type Type::choice(const QStringList &options)
{
    Q_ASSERT(!options.isEmpty());
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Choice;
    for (const QString &option : options) {
        // A heap copy, so that every record's value shares this one.
        data->options.append(Value(QString(option.constData(), option.size())));
        // optionsUtf8 stays index-aligned with options, so JSON input can match raw UTF-8 bytes
        // and still return the index of the shared Value.
        data->optionsUtf8.append(option.toUtf8());
    }
    return Type(data);
}

Type Type::literal(const QString &text)
{
    // A single-option choice, so a literal validates, is stored and is written exactly like an
    // enum with one member.
    return choice({text});
}

Type Type::integer()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Integer;
    return Type(data);
}

Type Type::number()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Number;
    return Type(data);
}

Type Type::boolean()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Boolean;
    return Type(data);
}

Type Type::date()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Date;
    return Type(data);
}

Type Type::time()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Time;
    return Type(data);
}

Type Type::timestamp()
{
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Timestamp;
    return Type(data);
}

Type Type::list(const Type &item)
{
    Q_ASSERT(!item.isNull());
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::List;
    data->item = item;
    return Type(data);
}

Type Type::object(const Schema &schema)
{
    Q_ASSERT(!schema.isNull());
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Object;
    data->schema = schema;
    return Type(data);
}

Type Type::taggedUnion(const QString &tagField, const QList<std::pair<QString, Schema>> &variants)
{
    Q_ASSERT(!variants.isEmpty());
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Union;
    data->tagField = tagField;
    data->tagFieldUtf8 = tagField.toUtf8();
    for (const auto &[tag, schema] : variants) {
        // Each variant gets a new schema whose field 0 is the tag as a literal, e.g. tag
        // "afterCount" with fields {count} becomes {type, count}, so validateObject checks the tag
        // again like any other field.
        QList<Field> fields{{tagField, Type::literal(tag)}};
        // A null variant schema has zero fields and no rules, which leaves a variant holding only
        // the tag.
        for (int i = 0; i < schema.fieldCount(); ++i) {
            Q_ASSERT_X(schema.fieldName(i) != tagField, "Type::taggedUnion",
                       "a variant lists the tag field itself");
            fields.append(schema.field(i));
        }
        Schema variant(fields);
        // Whole-record rules of the variant carry over.
        for (const auto &rule : schema.isNull() ? decltype(detail::SchemaData::rules)()
                                                : schema.data()->rules)
            variant = variant.refineWith(rule);
        // tags, tagsUtf8 and variants stay index-aligned; the validator finds index i by tag and
        // then uses variants[i].
        data->tags.append(Value(QString(tag.constData(), tag.size())));
        data->tagsUtf8.append(tag.toUtf8());
        data->variants.append(variant);
    }
    return Type(data);
}

Type Type::map(const Type &value)
{
    Q_ASSERT(!value.isNull());
    auto data = std::make_shared<TypeData>();
    data->kind = Kind::Map;
    data->item = value;
    return Type(data);
}

Type Type::nullable() const
{
    auto data = edit();
    data->nullable = true;
    return Type(data);
}

Type Type::optional() const
{
    auto data = edit();
    data->optional = true;
    return Type(data);
}

Type Type::withDefault(const QVariant &value) const
{
    auto data = edit();
    Value converted;
    Issue issue;
    // The value is converted with the settings declared so far, including limits, patterns and
    // checks: Type::text().min(3).withDefault("ab") fails, while
    // Type::text().withDefault("ab").min(3) is accepted.
    const bool fits = detail::convertDefault(*data, value, converted, &issue);
    Q_ASSERT_X(fits, "Type::withDefault", qPrintable(issue.message));
    // A default that does not fit stops the program even when assertions are compiled out.
    if (!fits)
        qFatal("A declared default does not fit its type: %s", qPrintable(issue.message));
    data->hasDefault = true;
    data->defaultValue = converted;
    return Type(data);
}

Type Type::orNull() const
{
    auto data = edit();
    data->nullable = true;
    data->hasDefault = true;
    // The null is stored directly without conversion, so no other constraint of the type is
    // applied to it.
    data->defaultValue = Value(nullptr);
    return Type(data);
}

Type Type::fallback(const QVariant &value) const
{
    // The default is first set and checked as in withDefault, then marked; validateField then uses
    // it for a null or rejected value as well as for a missing one.
    Type withValue = withDefault(value);
    auto data = withValue.edit();
    data->fallback = true;
    return Type(data);
}

Type Type::trimmed() const
{
    auto data = edit();
    Q_ASSERT(data->kind == Kind::Text);
    data->trim = true;
    return Type(data);
}

Type Type::min(double bound, const QString &message) const
{
    auto data = edit();
    data->hasMin = true;
    data->min = bound;
    data->minMessage = message;
    return Type(data);
}

Type Type::max(double bound, const QString &message) const
{
    auto data = edit();
    data->hasMax = true;
    data->max = bound;
    data->maxMessage = message;
    return Type(data);
}

Type Type::range(double low, double high, const QString &message) const
{
    // Both bounds carry the same message, so either failure reports it.
    return min(low, message).max(high, message);
}

Type Type::pattern(const QString &regularExpression, const QString &message) const
{
    auto data = edit();
    Q_ASSERT(data->kind == Kind::Text);
    // anchoredPattern makes the expression match the whole text, e.g. "[a-z]+" rejects "abc1";
    // patterns accumulate and are tried in the order they were added.
    QRegularExpression regex(QRegularExpression::anchoredPattern(regularExpression));
    Q_ASSERT_X(regex.isValid(), "Type::pattern", qPrintable(regex.errorString()));
    regex.optimize();
    data->patterns.append({regex, message});
    return Type(data);
}

Type Type::check(std::function<bool(const Value &)> predicate, const QString &message) const
{
    auto data = edit();
    // Checks accumulate and run in order on the converted Value, after trimming and after the
    // kind's own limits.
    data->checks.append({std::move(predicate), message});
    return Type(data);
}

Type Type::label(const QString &label) const
{
    auto data = edit();
    data->label = label;
    return Type(data);
}

Type Type::message(const QString &message) const
{
    auto data = edit();
    data->message = message;
    return Type(data);
}

Type::Kind Type::kind() const
{
    return checkedKind(d.get());
}

Type::Column Type::column() const
{
    // Integer and Number are both kept as REAL, Boolean as INTEGER, and dates, times and moments
    // as their text forms.
    switch (kind()) {
    case Kind::Text:
    case Kind::Choice:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return Column::Text;
    case Kind::Integer:
    case Kind::Number:
        return Column::Real;
    case Kind::Boolean:
        return Column::Integer;
    case Kind::List:
    case Kind::Object:
    case Kind::Union:
    case Kind::Map:
        return Column::Json;
    }
    // Reached only for a value outside the enumerators.
    return Column::Json;
}

bool Type::isNullable() const
{
    // A null Type answers false or empty from these queries instead of asserting as kind() does.
    return d && d->nullable;
}

bool Type::isOptional() const
{
    return d && d->optional;
}

bool Type::hasDefault() const
{
    return d && d->hasDefault;
}

Value Type::defaultValue() const
{
    return d ? d->defaultValue : Value();
}

QStringList Type::options() const
{
    QStringList options;
    if (d) {
        for (const Value &option : d->options)
            options.append(option.toString());
    }
    return options;
}

Type Type::item() const
{
    return d ? d->item : Type();
}

Schema Type::schema() const
{
    return d ? d->schema : Schema();
}

QString Type::tagField() const
{
    return d ? d->tagField : QString();
}

QStringList Type::tags() const
{
    QStringList tags;
    if (d) {
        for (const Value &tag : d->tags)
            tags.append(tag.toString());
    }
    return tags;
}

// Linear search over the tags; a null Type or an unknown tag gives a null Schema.
Schema Type::variant(QStringView tag) const
{
    if (d) {
        for (int i = 0; i < d->tags.size(); ++i) {
            if (d->tags[i].textView() == tag)
                return d->variants[i];
        }
    }
    return {};
}

} // namespace quillor::records
