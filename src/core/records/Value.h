#pragma once

// One field value of a loaded record, in 16 bytes.
//
// Records are held lean (see Record.h): a record keeps one Value per schema
// field and no key strings. A Value is a small tagged union: absent, null,
// boolean, integer, number, text, calendar date, time of day, moment, list,
// nested record or map. Text shares its data with the QString it came from
// (no copy when it goes in or out), lists share theirs with QList<Value>, and
// the three forms of time are kept as numbers (CalendarText.h) and turned back
// into their exact text on demand, so the common short texts of a record cost
// no allocation at all.
//
// "Absent" is a field that is not there (an optional field left out); it is
// not written to JSON. "Null" is the JSON null.

#include <QDate>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <type_traits>

QT_BEGIN_NAMESPACE
struct QArrayData;
QT_END_NAMESPACE

namespace quillor::records {

class Record;
class Value;
using ValueList = QList<Value>;
using ValueMap = QMap<QString, Value>;

namespace detail {
struct RecordData;
struct MapBox;
class ListBuilder;
}

class Value
{
public:
    enum class Kind : quint8 {
        Absent,
        Null,
        Bool,
        Int,
        Double,
        Text,
        Date,      // days since 1970-01-01, written "yyyy-MM-dd"
        Time,      // minutes after midnight, written "HH:mm"
        Timestamp, // ms since the epoch, written "yyyy-MM-ddTHH:mm:ss.sssZ"
        List,
        Record,
        Map,
    };

    Value() noexcept { m_u.i = 0; }
    Value(std::nullptr_t) noexcept : m_kind(Kind::Null) { m_u.i = 0; }
    Value(bool b) noexcept : m_kind(Kind::Bool) { m_u.i = b; }
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T i) noexcept : m_kind(Kind::Int)
    {
        m_u.i = qint64(i);
    }
    Value(double d) noexcept : m_kind(Kind::Double) { m_u.d = d; }
    Value(const QString &text);
    Value(QString &&text);
    Value(const char *utf8);
    Value(const ValueList &items);
    // A null Record gives a null value.
    Value(const Record &record);
    Value(const ValueMap &map);

    static Value date(qint32 days);
    static Value date(QDate date);
    static Value time(qint32 minutes);
    static Value timestamp(qint64 ms);

    Value(const Value &other) noexcept;
    Value(Value &&other) noexcept;
    Value &operator=(const Value &other) noexcept;
    Value &operator=(Value &&other) noexcept;
    ~Value();

    Kind kind() const noexcept { return m_kind; }
    bool isAbsent() const noexcept { return m_kind == Kind::Absent; }
    bool isNull() const noexcept { return m_kind == Kind::Null; }
    // Absent or null: "no value" to a reader.
    bool isEmptyValue() const noexcept { return m_kind <= Kind::Null; }
    bool isNumber() const noexcept { return m_kind == Kind::Int || m_kind == Kind::Double; }
    // Text, or one of the three time forms that are written as text.
    bool isTextual() const noexcept { return m_kind >= Kind::Text && m_kind <= Kind::Timestamp; }

    // Readers answer a neutral value (false, 0, empty) for another kind.
    bool toBool() const noexcept { return m_kind == Kind::Bool && m_u.b; }
    qint64 toInt() const noexcept;
    double toDouble() const noexcept;
    // Text as held; dates, times and moments in their text form.
    QString toString() const;
    // Text kind only, without touching the reference count.
    QStringView textView() const noexcept;
    qint32 dateDays() const noexcept { return m_kind == Kind::Date ? qint32(m_u.i) : 0; }
    QDate toDate() const;
    qint32 timeMinutes() const noexcept { return m_kind == Kind::Time ? qint32(m_u.i) : 0; }
    qint64 timestampMs() const noexcept { return m_kind == Kind::Timestamp ? m_u.i : 0; }
    ValueList toList() const;
    qsizetype listSize() const noexcept { return m_kind == Kind::List ? m_size : 0; }
    Record toRecord() const;
    ValueMap toMap() const;

    // Absent gives an invalid QVariant, null a QVariant holding nullptr; times
    // become their text, lists QVariantList, records and maps QVariantMap.
    QVariant toVariant() const;
    // Absent and null both give QJsonValue::Null.
    QJsonValue toJsonValue() const;
    // Canonical compact JSON (JsonWriter.h); absent is written as null.
    QByteArray toJson() const;

    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    friend class Record;
    friend class JsonWriter;
    friend class detail::ListBuilder;
    void release() noexcept;
    void retain() noexcept;
    void setText(QString text);

    union {
        bool b;
        qint64 i;
        double d;
        QArrayData *array; // Text: UTF-16 data of a QString; List: data of a QList<Value>
        detail::RecordData *record;
        detail::MapBox *map;
    } m_u;
    quint32 m_size = 0; // Text: length in UTF-16 code units; List: number of items
    Kind m_kind = Kind::Absent;
};

} // namespace quillor::records
