#pragma once

// Internal layout of types, schemas and records, shared by the .cpp files of
// this directory. Not part of the library's interface.

#include "Issue.h"
#include "Schema.h"
#include "Type.h"
#include "Value.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QRegularExpression>
#include <QSharedData>

#include <functional>
#include <optional>

namespace quillor::records::detail {

struct TypeData
{
    Type::Kind kind = Type::Kind::Text;
    bool nullable = false;
    bool optional = false;
    bool trim = false;
    bool hasDefault = false;
    bool fallback = false;
    bool hasMin = false;
    bool hasMax = false;
    double min = 0;
    double max = 0;
    Value defaultValue;
    QString minMessage;
    QString maxMessage;
    QString message;
    QString label;

    struct Pattern
    {
        QRegularExpression regex;
        QString message;
    };
    QList<Pattern> patterns;
    struct Check
    {
        std::function<bool(const Value &)> predicate;
        QString message;
    };
    QList<Check> checks;

    // Choice: the texts, as values that share their data with every record.
    QList<Value> options;
    QList<QByteArray> optionsUtf8;
    // List and Map: the item type; Object: the schema.
    Type item;
    Schema schema;
    // Union
    QString tagField;
    QByteArray tagFieldUtf8;
    QList<Value> tags;
    QList<QByteArray> tagsUtf8;
    QList<Schema> variants;
};

struct SchemaData : QSharedData
{
    QList<Field> fields;
    QList<QByteArray> namesUtf8;
    QList<QByteArray> jsonKeys; // "\"name\":" ready for the writer
    QList<std::function<std::optional<Issue>(const Record &)>> rules;
    int idPosition = -1;

    // Fills the derived lists after the fields changed.
    void index();
    int indexOf(QStringView name) const noexcept;
};

// One block: this header, then count Values.
struct RecordData
{
    QAtomicInt ref;
    quint32 count;
    SchemaData *schema;

    Value *values() noexcept { return reinterpret_cast<Value *>(this + 1); }
    const Value *values() const noexcept { return reinterpret_cast<const Value *>(this + 1); }

    static RecordData *create(SchemaData *schema);
    RecordData *clone() const;
    static void release(RecordData *data) noexcept;
    static Record adopt(RecordData *data) noexcept { return Record(data); }
};
static_assert(sizeof(RecordData) == 16);

struct MapBox
{
    QAtomicInt ref{1};
    ValueMap map;
};

// Building a list value in place, without a QList in between.
class ListBuilder
{
public:
    explicit ListBuilder(qsizetype capacity);
    ~ListBuilder();
    ListBuilder(const ListBuilder &) = delete;
    ListBuilder &operator=(const ListBuilder &) = delete;
    // A fresh absent slot at the end.
    Value &add();
    Value finish();

private:
    QArrayData *m_data = nullptr;
    Value *m_items = nullptr;
    qsizetype m_size = 0;
};

// "dueDate" -> "due date"
QString labelFromName(QStringView name);

// Reads a declared default through its type (strict); false when it does not fit.
bool convertDefault(const TypeData &type, const QVariant &value, Value &out, Issue *issue);

} // namespace quillor::records::detail
