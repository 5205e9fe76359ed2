#pragma once

// The catalogue of record kinds: one row per kind with its store name, the
// label used in import messages and the table name of the SQLite export, plus
// a slot for its schema. Storage, backup, import, exports and sync all walk
// it instead of keeping lists of their own.
//
// Two orders matter: the fixed order of the record stores (kinds(): `lists`
// first, `yearThemes` last), used whenever every store is walked, and the
// import order (importOrder(): `lists`, `tasks`, `categories`, ...,
// `bizFiles`), used by backups, imports and the SQLite export.
//
// Schemas are registered by their modules, from the composition root, before
// any store loads; a kind whose module is not built yet has no schema, and
// code that walks the catalogue must skip or refuse such kinds.

#include "Schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillor::records {

struct KindInfo
{
    QString storeName;  // "lists"
    QString label;      // "task lists", lower case as used inside sentences
    QString singular;   // "task list": the label for a count of one
    QString tableName;  // "task_lists"
    int storePosition;  // place in kinds()
    int importPosition; // place in importOrder()
};

class Catalogue
{
public:
    static constexpr int KindCount = 49;

    static const QList<KindInfo> &kinds();
    static const QList<KindInfo> &importOrder();
    static QStringList storeNames();
    // nullptr for a name that is not a record store (also "meta", "changes").
    static const KindInfo *find(QStringView storeName);

    // Fills the kind's schema slot; false (and nothing changes) for a name
    // that is not in the catalogue. Registering again replaces the schema.
    // Thread-safe, like schema().
    static bool registerSchema(QStringView storeName, const Schema &schema);
    // The registered schema, or a null Schema.
    static Schema schema(QStringView storeName);
};

} // namespace quillor::records
