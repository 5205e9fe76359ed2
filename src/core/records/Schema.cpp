/*
 * Schema keeps its fields in shared SchemaData, and index() derives from them the UTF-8 names, the
 * ready-made JSON keys and the position of the "id" field that records and the validator read. A
 * schema is never changed in place. refineWith copies the data and appends a rule, so records made
 * earlier keep the old data and rules. blank() fills declared defaults through Record::set.
 * roleNames and columnName derive model and SQL names from the field names.
 */
#include "Schema.h"

#include "JsonWriter.h"
#include "RecordsInternal_p.h"

#include <QSet>

namespace quillor::records {

namespace detail {

// Rebuilds every derived list from scratch, so it must run after any change to fields; namesUtf8
// and jsonKeys stay index-aligned with fields because each pass appends exactly one entry to each.
void SchemaData::index()
{
    namesUtf8.clear();
    jsonKeys.clear();
    idPosition = -1;
    // seen only feeds the duplicate assertion; without assertions a repeated name is still
    // indexed, and indexOf then finds its first position.
    QSet<QString> seen;
    for (int i = 0; i < fields.size(); ++i) {
        const Field &field = fields[i];
        Q_ASSERT_X(!field.name.isEmpty() && !field.type.isNull(), "Schema", "a field without name or type");
        Q_ASSERT_X(!seen.contains(field.name), "Schema", qPrintable(field.name + QStringLiteral(" is listed twice")));
        seen.insert(field.name);
        namesUtf8.append(field.name.toUtf8());
        // The key is the name written as a JSON string plus a colon, e.g. dueDate gives "dueDate":
        // ready to be copied before the value.
        QByteArray key;
        JsonWriter::appendString(key, field.name);
        key.append(':');
        jsonKeys.append(key);
        if (field.name == u"id")
            idPosition = i;
    }
}

int SchemaData::indexOf(QStringView name) const noexcept
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return i;
    }
    return -1;
}

} // namespace detail

Schema::Schema() noexcept = default;

Schema::Schema(std::initializer_list<Field> fields) : Schema(QList<Field>(fields)) {}

// Each schema built from fields gets its own data, so two schemas with equal fields still compare
// unequal, because operator== compares the data pointers.
Schema::Schema(const QList<Field> &fields) : d(new detail::SchemaData)
{
    d->fields = fields;
    d->index();
}

Schema::Schema(detail::SchemaData *data) noexcept : d(data) {}
Schema::Schema(const Schema &other) noexcept = default;
Schema &Schema::operator=(const Schema &other) noexcept = default;
Schema::~Schema() = default;

Schema Schema::refine(std::function<bool(const Record &)> check, const QString &message,
                      const QString &path) const
{
    return refineWith([check = std::move(check), message, path](const Record &record) {
        return check(record) ? std::nullopt : std::optional<Issue>(Issue{path, message});
    });
}

Schema Schema::refineWith(std::function<std::optional<Issue>(const Record &)> rule) const
{
    Q_ASSERT(d);
    // A new schema: records made by the old one keep the old rules.
    auto *copy = new detail::SchemaData(*d);
    // The copy starts at count zero so that the Schema wrapping it raises it to exactly one.
    copy->ref.storeRelaxed(0);
    copy->rules.append(std::move(rule));
    return Schema(copy);
}

int Schema::fieldCount() const noexcept
{
    return d ? int(d->fields.size()) : 0;
}

const Field &Schema::field(int position) const
{
    Q_ASSERT(d && position >= 0 && position < d->fields.size());
    return d->fields[position];
}

QString Schema::fieldName(int position) const
{
    return field(position).name;
}

Type Schema::fieldType(int position) const
{
    return field(position).type;
}

int Schema::indexOf(QStringView name) const noexcept
{
    return d ? d->indexOf(name) : -1;
}

QStringList Schema::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < fieldCount(); ++i)
        names.append(d->fields[i].name);
    return names;
}

Record Schema::blank() const
{
    // Record(*this) starts with every field absent; only fields whose type has a default are set,
    // so optional and required fields without one stay absent.
    Record record(*this);
    for (int i = 0; i < fieldCount(); ++i) {
        const Type &type = d->fields[i].type;
        if (type.hasDefault())
            record.set(i, type.defaultValue());
    }
    return record;
}

QHash<int, QByteArray> Schema::roleNames(int firstRole) const
{
    QHash<int, QByteArray> roles;
    // Roles follow positions: with the default firstRole, field 0 is Qt::UserRole + 1 and field 2
    // is Qt::UserRole + 3.
    for (int i = 0; i < fieldCount(); ++i)
        roles.insert(firstRole + i, d->namesUtf8[i]);
    return roles;
}

QString Schema::columnName(QStringView fieldName)
{
    QString column;
    column.reserve(fieldName.size() + 4);
    for (const QChar c : fieldName) {
        // Only ASCII capitals are converted, so a leading capital gives a leading underscore ("Id"
        // -> "_id").
        if (c >= u'A' && c <= u'Z') {
            column.append(u'_');
            column.append(QChar(c.unicode() + ('a' - 'A')));
        } else {
            column.append(c);
        }
    }
    return column;
}

} // namespace quillor::records
