/*
 * Implements Record as a copy-on-write handle onto one reference-counted block: a RecordData
 * header followed by one Value per schema field, with the block holding a reference on its
 * SchemaData. Copies share the block; set() detaches first, then coerces the new value to the
 * field's Type, so text dates, times, timestamps and integral numbers take the form validation
 * would give them. Reads never allocate: out-of-range positions, unknown names and null records
 * all return one static absent Value. Serialisers leave absent fields out.
 */
#include "Record.h"

#include "CalendarText.h"
#include "JsonWriter.h"
#include "RecordsInternal_p.h"
#include "Schema.h"

#include <cmath>
#include <new>

namespace quillor::records {

namespace detail {

RecordData *RecordData::create(SchemaData *schema)
{
    const auto count = quint32(schema->fields.size());
    // One allocation covers the header and the Values built in place after it, rather than a
    // second allocation for the array.
    void *memory = ::operator new(sizeof(RecordData) + count * sizeof(Value));
    auto *data = new (memory) RecordData{QAtomicInt(1), count, schema};
    // The record keeps its schema data alive; release() drops this reference.
    schema->ref.ref();
    Value *values = data->values();
    for (quint32 i = 0; i < count; ++i)
        new (values + i) Value();
    return data;
}

RecordData *RecordData::clone() const
{
    RecordData *copy = create(schema);
    // Copies field by field into a fresh block whose reference count is 1 and which holds its own
    // schema reference.
    for (quint32 i = 0; i < count; ++i)
        copy->values()[i] = values()[i];
    return copy;
}

void RecordData::release(RecordData *data) noexcept
{
    // Nothing is freed unless this was the last reference.
    if (!data || data->ref.deref())
        return;
    Value *values = data->values();
    for (quint32 i = 0; i < data->count; ++i)
        values[i].~Value();
    // The schema data is deleted here when this record held its last reference.
    if (!data->schema->ref.deref())
        delete data->schema;
    data->~RecordData();
    ::operator delete(data);
}

} // namespace detail

namespace {

const Value &absentValue()
{
    // Returned for every miss, so at() and value() can hand out a reference without allocating.
    static const Value absent;
    return absent;
}

// Brings a value set by code into the form validation would give it.
Value coerced(const Type &type, Value value)
{
    switch (type.kind()) {
    case Type::Kind::Date: {
        // Example: the text "2026-01-31" set into a Date field is stored as a Date value; text
        // that does not parse stays text.
        qint32 days;
        if (value.kind() == Value::Kind::Text && CalendarText::parseDate(value.textView(), days))
            return Value::date(days);
        break;
    }
    case Type::Kind::Time: {
        qint32 minutes;
        if (value.kind() == Value::Kind::Text && CalendarText::parseTime(value.textView(), minutes))
            return Value::time(minutes);
        break;
    }
    case Type::Kind::Timestamp: {
        qint64 ms;
        if (value.kind() == Value::Kind::Text && CalendarText::parseTimestamp(value.textView(), ms))
            return Value::timestamp(ms);
        break;
    }
    case Type::Kind::Number:
        // An Int such as 3 set into a Number field is stored as the double 3.0.
        if (value.kind() == Value::Kind::Int)
            return Value(value.toDouble());
        break;
    case Type::Kind::Integer: {
        const double d = value.toDouble();
        // A double such as 4.0 set into an Integer field becomes the integer 4; 4.5, NaN,
        // infinities and magnitudes of 9.2e18 or more stay doubles, which keeps the qint64
        // conversion in range.
        if (value.kind() == Value::Kind::Double && std::isfinite(d) && d == std::floor(d)
            && std::fabs(d) < 9.2e18)
            return Value(qint64(d));
        break;
    }
    default:
        break;
    }
    return value;
}

} // namespace

// A null schema gives a null record: size 0, every read absent, every set ignored.
Record::Record(const Schema &schema) : d(schema.isNull() ? nullptr : detail::RecordData::create(schema.data()))
{
}

Record::Record(const Record &other) noexcept : d(other.d)
{
    if (d)
        d->ref.ref();
}

Record &Record::operator=(const Record &other) noexcept
{
    // Takes the new reference before releasing the old one, so the shared block is never freed
    // partway through the assignment.
    if (d != other.d) {
        if (other.d)
            other.d->ref.ref();
        detail::RecordData::release(d);
        d = other.d;
    }
    return *this;
}

Record &Record::operator=(Record &&other) noexcept
{
    // The old block moves into other and is released when other is destroyed or reassigned.
    std::swap(d, other.d);
    return *this;
}

Record::~Record()
{
    detail::RecordData::release(d);
}

Schema Record::schema() const
{
    return d ? Schema(d->schema) : Schema();
}

int Record::size() const noexcept
{
    return d ? int(d->count) : 0;
}

const Value &Record::at(int position) const noexcept
{
    if (!d || position < 0 || quint32(position) >= d->count)
        return absentValue();
    return d->values()[position];
}

const Value &Record::value(QStringView fieldName) const noexcept
{
    return d ? at(d->schema->indexOf(fieldName)) : absentValue();
}

void Record::detach()
{
    // Copy-on-write: clones only while the block is shared, so the other holders keep their
    // values.
    if (d && d->ref.loadRelaxed() > 1) {
        detail::RecordData *copy = d->clone();
        detail::RecordData::release(d);
        d = copy;
    }
}

void Record::set(int position, Value value)
{
    Q_ASSERT(d && position >= 0 && quint32(position) < d->count);
    // After the debug assertion, out-of-range writes are dropped in release builds.
    if (!d || position < 0 || quint32(position) >= d->count)
        return;
    detach();
    // coerced() only reshapes the value to the field's Type; no validation happens here.
    d->values()[position] = coerced(d->schema->fields[position].type, std::move(value));
}

bool Record::set(QStringView fieldName, Value value)
{
    // Unknown names and null records return false with nothing changed.
    const int position = d ? d->schema->indexOf(fieldName) : -1;
    if (position < 0)
        return false;
    set(position, std::move(value));
    return true;
}

Record Record::record(int position) const
{
    return at(position).toRecord();
}

QString Record::id() const
{
    // Kinds whose schema has no id field give an empty string.
    return d && d->schema->idPosition >= 0 ? at(d->schema->idPosition).toString() : QString();
}

QVariantMap Record::toVariantMap() const
{
    QVariantMap map;
    if (!d)
        return map;
    for (quint32 i = 0; i < d->count; ++i) {
        const Value &value = d->values()[i];
        if (!value.isAbsent())
            map.insert(d->schema->fields[i].name, value.toVariant());
    }
    return map;
}

QJsonObject Record::toJsonObject() const
{
    QJsonObject object;
    if (!d)
        return object;
    for (quint32 i = 0; i < d->count; ++i) {
        const Value &value = d->values()[i];
        if (!value.isAbsent())
            object.insert(d->schema->fields[i].name, value.toJsonValue());
    }
    return object;
}

QByteArray Record::toJson() const
{
    QByteArray out;
    // A rough guess at the output size to cut reallocations; it does not limit the output.
    out.reserve(64 + 24 * size());
    appendJson(out);
    return out;
}

void Record::appendJson(QByteArray &out) const
{
    JsonWriter::appendRecord(out, *this);
}

bool Record::operator==(const Record &other) const
{
    if (d == other.d)
        return true;
    // Schemas are compared by pointer, so equal content under two different schema objects still
    // compares unequal.
    if (!d || !other.d || d->schema != other.d->schema)
        return false;
    for (quint32 i = 0; i < d->count; ++i) {
        if (d->values()[i] != other.d->values()[i])
            return false;
    }
    return true;
}

} // namespace quillor::records
