#pragma once

// A loaded record in its lean form.
//
// The values sit in the schema's field order and are addressed by position;
// each kind declares named constants for its positions (enum TaskField {
// Id, Title, ... }) in the same order as its schema. A Record is an
// implicitly shared handle: copying it is one reference count, and set()
// copies the values only when they are shared. A default-constructed Record
// is null: it is what lenient validation answers for a record it rejects.
//
// A record built by validation (Schema.h) is valid for its schema; set()
// does not validate, so a changed record goes through Schema::validate or
// validateStrict before it is stored.

#include "Value.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVariantMap>

namespace quillor::records {

class Schema;

class Record
{
public:
    Record() noexcept = default;
    // Every field absent; Schema::blank() gives one with the defaults filled.
    explicit Record(const Schema &schema);
    Record(const Record &other) noexcept;
    Record(Record &&other) noexcept : d(other.d) { other.d = nullptr; }
    Record &operator=(const Record &other) noexcept;
    Record &operator=(Record &&other) noexcept;
    ~Record();

    bool isNull() const noexcept { return d == nullptr; }
    explicit operator bool() const noexcept { return d != nullptr; }

    Schema schema() const;
    int size() const noexcept;
    // Position out of range (or a null record) gives an absent value.
    const Value &at(int position) const noexcept;
    const Value &operator[](int position) const noexcept { return at(position); }
    // By field name, for code that does not know the kind; absent when unknown.
    const Value &value(QStringView fieldName) const noexcept;

    // Replaces one value (copying the shared values first). A text given to a
    // date, time or moment field is read into that form when it has the exact
    // format; an integer given to a number field becomes a number, an integral
    // number given to an integer field an integer.
    void set(int position, Value value);
    bool set(QStringView fieldName, Value value);

    // Shortcuts over at(position).
    QString text(int position) const { return at(position).toString(); }
    qint64 integer(int position) const noexcept { return at(position).toInt(); }
    double number(int position) const noexcept { return at(position).toDouble(); }
    bool boolean(int position) const noexcept { return at(position).toBool(); }
    ValueList list(int position) const { return at(position).toList(); }
    Record record(int position) const;
    QVariant variant(int position) const { return at(position).toVariant(); }
    // The "id" field's text; empty when the schema has none.
    QString id() const;

    // Field name -> value for every present field (absent ones are left out).
    QVariantMap toVariantMap() const;
    QJsonObject toJsonObject() const;
    // Canonical compact JSON in the schema's field order (JsonWriter.h): the
    // encrypted plaintext, the backup form and the sync form of the record.
    QByteArray toJson() const;
    void appendJson(QByteArray &out) const;

    // Same schema and equal values.
    bool operator==(const Record &other) const;
    bool operator!=(const Record &other) const { return !(*this == other); }
    // True when both handles share one copy of the values.
    bool isSharedWith(const Record &other) const noexcept { return d == other.d; }

private:
    friend class Value;
    friend class Schema;
    friend struct detail::RecordData;
    explicit Record(detail::RecordData *data) noexcept : d(data) {}
    void detach();

    detail::RecordData *d = nullptr;
};

} // namespace quillor::records
