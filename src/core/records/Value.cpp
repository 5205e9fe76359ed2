/*
 * Holds one record value in 16 bytes: a kind tag, a 32-bit size and a union that stores scalars
 * inline, or a pointer for text, lists, records and maps. Text and lists keep the adopted Qt array
 * header and rebuild a QString or ValueList around it on demand, taking a reference first. Records
 * and maps are shared through their own reference counts. Copying, moving and destroying all go
 * through retain and release, which switch on the kind. ListBuilder allocates list storage,
 * constructs items in place, then hands the block to a list Value in finish.
 */
#include "Value.h"

#include "CalendarText.h"
#include "JsonWriter.h"
#include "Record.h"
#include "RecordsInternal_p.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <new>

namespace quillor::records {

// Text and list values keep the QArrayData header of a QString or QList and
// rebuild the container around it on demand. Both only ever adopt data that
// starts at the beginning of its block, so the element pointer follows from
// the header.
namespace {

using TextData = QTypedArrayData<char16_t>;
using ListData = QTypedArrayData<Value>;

char16_t *textStart(QArrayData *d) noexcept
{
    return TextData::dataStart(d, alignof(TextData::AlignmentDummy));
}

Value *listStart(QArrayData *d) noexcept
{
    return ListData::dataStart(d, alignof(ListData::AlignmentDummy));
}

// Rebuilds the QString without taking a reference: the caller decides.
QString textFrom(QArrayData *d, quint32 size) noexcept
{
    // The returned QString drops one reference on d when it dies, so a caller either adds one
    // first, as toString does, or hands over the reference it holds.
    return QString(QStringPrivate(static_cast<TextData *>(d), textStart(d), size));
}

ValueList listFrom(QArrayData *d, quint32 size) noexcept
{
    // release and ListBuilder use this without adding a reference, so the temporary list drops the
    // last reference and runs each item's destructor.
    return ValueList(QArrayDataPointer<Value>(static_cast<ListData *>(d), listStart(d), size));
}

const QString &emptyText()
{
    static const QString empty = QStringLiteral("");
    return empty;
}

} // namespace

Value::Value(const QString &text) : m_kind(Kind::Text)
{
    // Zeroing the whole union first leaves all eight bytes defined before setText stores the
    // pointer.
    m_u.i = 0;
    setText(text);
}

Value::Value(QString &&text) : m_kind(Kind::Text)
{
    m_u.i = 0;
    setText(std::move(text));
}

Value::Value(const char *utf8) : m_kind(Kind::Text)
{
    m_u.i = 0;
    setText(QString::fromUtf8(utf8));
}

void Value::setText(QString text)
{
    // Empty text is stored as a null header with size 0; toString and textView check for that null
    // header.
    if (text.isEmpty()) {
        m_u.array = nullptr;
        m_size = 0;
        return;
    }
    // m_size is 32 bits, so the length must fit in quint32.
    Q_ASSERT(text.size() <= qsizetype(std::numeric_limits<quint32>::max()));
    // Literal and raw-data strings have no header; data moved away from the
    // start of its block cannot be found again from the header: copy those.
    if (!text.data_ptr().d_ptr() || text.data_ptr().freeSpaceAtBegin() != 0)
        text = QString(text.constData(), text.size());
    // Take over the parameter's reference instead of adding one and dropping
    // the other: the emptied pointer is left without releasing anything.
    QStringPrivate &data = text.data_ptr();
    m_u.array = data.d_ptr();
    m_size = quint32(data.size);
    new (&data) QStringPrivate();
}

Value::Value(const ValueList &items) : m_kind(Kind::List)
{
    m_u.i = 0;
    if (items.isEmpty())
        return;
    // Each item is copy-assigned into a fresh slot, so shared data gains a reference. The move
    // assignment then releases this empty list (null array, nothing freed) and adopts the block.
    detail::ListBuilder builder(items.size());
    for (const Value &item : items)
        builder.add() = item;
    *this = builder.finish();
}

Value::Value(const Record &record)
{
    m_u.i = 0;
    // A null record becomes Null rather than Record, so every Record-kind value has a non-null
    // pointer; retain, release and toRecord rely on that.
    if (record.isNull()) {
        m_kind = Kind::Null;
        return;
    }
    m_kind = Kind::Record;
    m_u.record = record.d;
    m_u.record->ref.ref();
}

Value::Value(const ValueMap &map) : m_kind(Kind::Map)
{
    // Each Map constructor allocates a new box; copies then share it through its ref count.
    m_u.map = new detail::MapBox;
    m_u.map->map = map;
}

Value Value::date(qint32 days)
{
    Value v;
    v.m_kind = Kind::Date;
    v.m_u.i = days;
    return v;
}

Value Value::date(QDate date)
{
    // An invalid QDate yields Null instead of a day count.
    return date.isValid() ? Value::date(CalendarText::daysFromDate(date)) : Value(nullptr);
}

Value Value::time(qint32 minutes)
{
    Value v;
    v.m_kind = Kind::Time;
    v.m_u.i = minutes;
    return v;
}

Value Value::timestamp(qint64 ms)
{
    Value v;
    v.m_kind = Kind::Timestamp;
    v.m_u.i = ms;
    return v;
}

void Value::retain() noexcept
{
    switch (m_kind) {
    case Kind::Text:
    case Kind::List:
        // A null array means empty text or an empty list, with nothing to count.
        if (m_u.array)
            m_u.array->ref();
        break;
    case Kind::Record:
        m_u.record->ref.ref();
        break;
    case Kind::Map:
        m_u.map->ref.ref();
        break;
    default:
        break;
    }
}

void Value::release() noexcept
{
    switch (m_kind) {
    case Kind::Text:
        // char16_t needs no destructors, so the block is freed directly once the count reaches
        // zero.
        if (m_u.array && !m_u.array->deref())
            TextData::deallocate(m_u.array);
        break;
    case Kind::List:
        if (m_u.array) {
            // Let QList drop our reference: it destroys the items when last.
            ValueList dropped = listFrom(m_u.array, m_size);
        }
        break;
    case Kind::Record:
        detail::RecordData::release(m_u.record);
        break;
    case Kind::Map:
        if (!m_u.map->ref.deref())
            delete m_u.map;
        break;
    default:
        break;
    }
}

Value::Value(const Value &other) noexcept : m_u(other.m_u), m_size(other.m_size), m_kind(other.m_kind)
{
    retain();
}

Value::Value(Value &&other) noexcept : m_u(other.m_u), m_size(other.m_size), m_kind(other.m_kind)
{
    // The source is left Absent with zeroed fields, so its own release does nothing.
    other.m_kind = Kind::Absent;
    other.m_u.i = 0;
    other.m_size = 0;
}

Value &Value::operator=(const Value &other) noexcept
{
    if (this != &other) {
        // Copying first keeps other's data alive when this value holds the only other reference,
        // for example when other is an item of this list; releasing first would destroy it.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value &Value::operator=(Value &&other) noexcept
{
    if (this != &other) {
        // Only the old contents are released; the self check keeps a value from freeing data it is
        // about to take.
        release();
        m_u = other.m_u;
        m_size = other.m_size;
        m_kind = other.m_kind;
        other.m_kind = Kind::Absent;
        other.m_u.i = 0;
        other.m_size = 0;
    }
    return *this;
}

Value::~Value()
{
    release();
}

qint64 Value::toInt() const noexcept
{
    if (m_kind == Kind::Int)
        return m_u.i;
    // Casting truncates toward zero: 2.9 gives 2 and -2.9 gives -2. NaN, infinities and
    // non-numeric kinds give 0.
    if (m_kind == Kind::Double && std::isfinite(m_u.d))
        return qint64(m_u.d);
    return 0;
}

double Value::toDouble() const noexcept
{
    if (m_kind == Kind::Double)
        return m_u.d;
    // Integers beyond 2^53 lose precision here.
    if (m_kind == Kind::Int)
        return double(m_u.i);
    return 0;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Text:
        if (!m_u.array)
            return emptyText();
        // The added reference belongs to the returned QString.
        m_u.array->ref();
        return textFrom(m_u.array, m_size);
    case Kind::Date:
        return CalendarText::formatDate(qint32(m_u.i));
    case Kind::Time:
        return CalendarText::formatTime(qint32(m_u.i));
    case Kind::Timestamp:
        return CalendarText::formatTimestamp(m_u.i);
    // Int, Double, Bool and containers give a null QString here, not their text.
    default:
        return {};
    }
}

QStringView Value::textView() const noexcept
{
    if (m_kind != Kind::Text || !m_u.array)
        return {};
    // The view borrows the stored buffer and stays valid only while some holder of this header
    // keeps it alive.
    return QStringView(textStart(m_u.array), m_size);
}

QDate Value::toDate() const
{
    return m_kind == Kind::Date ? CalendarText::dateFromDays(qint32(m_u.i)) : QDate();
}

ValueList Value::toList() const
{
    if (m_kind != Kind::List || !m_u.array)
        return {};
    m_u.array->ref();
    return listFrom(m_u.array, m_size);
}

Record Value::toRecord() const
{
    if (m_kind != Kind::Record)
        return {};
    m_u.record->ref.ref();
    return Record(m_u.record);
}

ValueMap Value::toMap() const
{
    // Returns a copy of the boxed map; the box itself is not shared with the caller.
    return m_kind == Kind::Map ? m_u.map->map : ValueMap();
}

QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Absent:
        return {};
    case Kind::Null:
        return QVariant::fromValue(nullptr);
    case Kind::Bool:
        return m_u.b;
    case Kind::Int:
        return m_u.i;
    case Kind::Double:
        return m_u.d;
    case Kind::Text:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        // Date and time kinds become their formatted text, so the QVariant no longer tells them
        // apart from plain text.
        return toString();
    case Kind::List: {
        QVariantList items;
        items.reserve(m_size);
        for (const Value &item : toList())
            items.append(item.toVariant());
        return items;
    }
    case Kind::Record:
        return toRecord().toVariantMap();
    case Kind::Map: {
        QVariantMap map;
        for (auto it = m_u.map->map.cbegin(); it != m_u.map->map.cend(); ++it)
            map.insert(it.key(), it.value().toVariant());
        return map;
    }
    }
    return {};
}

QJsonValue Value::toJsonValue() const
{
    switch (m_kind) {
    case Kind::Absent:
    case Kind::Null:
        // Absent and Null both become JSON null.
        return QJsonValue::Null;
    case Kind::Bool:
        return m_u.b;
    case Kind::Int:
        return m_u.i;
    case Kind::Double:
        return m_u.d;
    case Kind::Text:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return toString();
    case Kind::List: {
        QJsonArray items;
        for (const Value &item : toList())
            items.append(item.toJsonValue());
        return items;
    }
    case Kind::Record:
        return toRecord().toJsonObject();
    case Kind::Map: {
        QJsonObject object;
        for (auto it = m_u.map->map.cbegin(); it != m_u.map->map.cend(); ++it)
            object.insert(it.key(), it.value().toJsonValue());
        return object;
    }
    }
    return {};
}

QByteArray Value::toJson() const
{
    QByteArray out;
    JsonWriter::appendValue(out, *this);
    return out;
}

bool Value::operator==(const Value &other) const
{
    if (m_kind != other.m_kind) {
        // Mixed numbers compare as doubles, so Int 3 equals Double 3.0.
        if (isNumber() && other.isNumber())
            return toDouble() == other.toDouble();
        // A text and a time form with the same text mean the same.
        if (isTextual() && other.isTextual()
            && (m_kind == Kind::Text || other.m_kind == Kind::Text))
            return toString() == other.toString();
        return false;
    }
    switch (m_kind) {
    case Kind::Absent:
    case Kind::Null:
        return true;
    case Kind::Bool:
        return m_u.b == other.m_u.b;
    case Kind::Int:
    case Kind::Date:
    case Kind::Time:
    case Kind::Timestamp:
        return m_u.i == other.m_u.i;
    case Kind::Double:
        return m_u.d == other.m_u.d;
    case Kind::Text:
        // Headers only ever hold data from the start of their block, so sharing one header leaves
        // only the lengths to compare.
        return m_u.array == other.m_u.array ? m_size == other.m_size
                                            : textView() == other.textView();
    case Kind::List:
        return m_u.array == other.m_u.array ? m_size == other.m_size : toList() == other.toList();
    case Kind::Record:
        return toRecord() == other.toRecord();
    case Kind::Map:
        // Identical boxes are equal without comparing entries.
        return m_u.map == other.m_u.map || m_u.map->map == other.m_u.map->map;
    }
    return false;
}

namespace detail {

ListBuilder::ListBuilder(qsizetype capacity)
{
    // With no capacity m_data stays null, and add then fails its assertion.
    if (capacity <= 0)
        return;
    // The items are raw memory; m_size counts how many have been constructed so far.
    auto [data, items] = ListData::allocate(capacity);
    Q_CHECK_PTR(data);
    m_data = data;
    m_items = items;
}

ListBuilder::~ListBuilder()
{
    if (m_data) {
        // An unfinished builder frees its block, destroying only the m_size items already built.
        ValueList dropped = listFrom(m_data, quint32(m_size));
    }
}

Value &ListBuilder::add()
{
    Q_ASSERT(m_data && m_size < m_data->constAllocatedCapacity());
    Value *slot = new (m_items + m_size) Value();
    ++m_size;
    return *slot;
}

Value ListBuilder::finish()
{
    Value v;
    v.m_kind = Value::Kind::List;
    // An empty result uses a null array, like an empty ValueList, and the unused block is freed
    // below.
    v.m_u.array = m_size ? m_data : nullptr;
    v.m_size = quint32(m_size);
    if (!m_size && m_data) {
        ValueList dropped = listFrom(m_data, 0);
    }
    // Clearing the builder keeps its destructor from freeing the block the returned Value now
    // owns.
    m_data = nullptr;
    m_items = nullptr;
    m_size = 0;
    return v;
}

} // namespace detail

// The union, the 32-bit size and the kind must fit in 16 bytes; widening any of them breaks this.
static_assert(sizeof(Value) == 16);

} // namespace quillor::records
