#pragma once

// The schema of a record kind: its fields in order, each with a Type, and
// whole-record rules. Declared once per kind, it serves every use:
//
// - validation, lenient (a null Record and, when asked, the Issue: the caller
//   skips and counts) or strict (throws Error::validation(message, path));
//   both fill defaults, drop unknown fields, trim texts marked trimmed() and
//   report the first failing field in field order;
// - reading decrypted JSON bytes straight into the lean form (read());
// - the canonical JSON (Record::toJson), QML rows (Record::toVariantMap and
//   roleNames()), SQL export columns (columnName(), Type::column()).
//
//     static const Schema schema{
//         {"id", Type::text().min(1)},
//         {"name", Type::text().trimmed().min(1, "Give the list a name.")},
//         {"order", Type::number().withDefault(0)},
//     };
//
// Schemas are meant to live as long as the program (function-local statics):
// records keep a reference to theirs.

#include "Issue.h"
#include "Record.h"
#include "Type.h"

#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QList>

#include <functional>
#include <initializer_list>
#include <optional>

namespace quillor::records {

namespace detail {
struct SchemaData;
}

struct Field
{
    QString name;
    Type type;
};

class Schema
{
public:
    Schema() noexcept;
    Schema(std::initializer_list<Field> fields);
    explicit Schema(const QList<Field> &fields);
    Schema(const Schema &other) noexcept;
    Schema &operator=(const Schema &other) noexcept;
    ~Schema();

    // A whole-record rule, checked after every field passed: when check
    // answers false the record fails with this message at this path.
    Schema refine(std::function<bool(const Record &)> check, const QString &message,
                  const QString &path = {}) const;
    // The same with the issue worked out by the rule; nullopt when it holds.
    Schema refineWith(std::function<std::optional<Issue>(const Record &)> rule) const;

    bool isNull() const noexcept { return !d; }
    int fieldCount() const noexcept;
    const Field &field(int position) const;
    QString fieldName(int position) const;
    Type fieldType(int position) const;
    // -1 when the schema has no such field.
    int indexOf(QStringView name) const noexcept;
    QStringList fieldNames() const;

    // A record with every default filled and every other field absent.
    Record blank() const;

    // Lenient: a null Record when the input fails; *issue says why.
    Record read(QByteArrayView json, Issue *issue = nullptr) const;
    Record fromVariant(const QVariantMap &map, Issue *issue = nullptr) const;
    Record fromJsonObject(const QJsonObject &object, Issue *issue = nullptr) const;
    // Re-validates a record (of this schema or another with the same names),
    // for example after set(); answers a new record with trimmed texts and
    // defaults filled.
    Record validate(const Record &record, Issue *issue = nullptr) const;

    // Strict: throw Error::validation(issue.message, issue.path).
    Record readStrict(QByteArrayView json) const;
    Record fromVariantStrict(const QVariantMap &map) const;
    Record fromJsonObjectStrict(const QJsonObject &object) const;
    Record validateStrict(const Record &record) const;

    // List-model roles: role firstRole + position is named after the field.
    QHash<int, QByteArray> roleNames(int firstRole = Qt::UserRole + 1) const;
    // SQL column of a field: every capital A-Z becomes "_" and its lower case
    // ("amountCents" -> "amount_cents").
    static QString columnName(QStringView fieldName);

    bool operator==(const Schema &other) const noexcept { return d == other.d; }
    bool operator!=(const Schema &other) const noexcept { return d != other.d; }

    // For the validator and records.
    detail::SchemaData *data() const noexcept { return d.data(); }
    explicit Schema(detail::SchemaData *data) noexcept;

private:
    QExplicitlySharedDataPointer<detail::SchemaData> d;
};

} // namespace quillor::records
