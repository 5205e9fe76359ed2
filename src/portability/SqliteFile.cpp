/*
 * Turns record kinds into a SQLite database image and back again. write creates an in-memory
 * database, stores a small quillor_info table, then one table per catalogue kind in import order,
 * typing each column from its field's schema type, inserts every record inside one BEGIN/COMMIT
 * and serializes the result to bytes. read deserializes the bytes read-only into an in-memory
 * database with triggers, views and attachments disabled. It requires a quillor_info table and a
 * version no newer than 1, then walks the same kind order, matches columns to schema fields by
 * name and hands each converted row to a SectionReader, whose finish builds the parsed import.
 */
#include "SqliteFile.h"

#include "BackupFile.h"
#include "Catalogue.h"
#include "Error.h"
#include "SectionReader.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QSet>

#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace quillor::portability {

namespace {

using records::Type;

// Deleter that lets a DatabasePtr close its connection on every exit path, including the throws
// below; sqlite3_close_v2 also holds the close back until the remaining statements are finalized.
struct DatabaseCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;

// Finalizes a prepared statement when its StatementPtr leaves scope, so an early throw in write or
// read does not leave a statement open.
struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Makes an SQL identifier by doubling each embedded double quote and wrapping the whole in quotes,
// e.g. a"b becomes "a""b", so a name cannot end the identifier early.
QString quoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Maps a field's column kind to its declared SQLite type: Real to REAL, Integer (the boolean kind,
// bound as 0 or 1) to INTEGER, and both Text and Json to TEXT, with JSON stored as its serialized
// text.
const char *columnType(Type::Column column)
{
    switch (column) {
    case Type::Column::Real: return "REAL";
    case Type::Column::Integer: return "INTEGER";
    case Type::Column::Text:
    case Type::Column::Json: break;
    }
    return "TEXT";
}

// The handle is wrapped before rc is checked because sqlite3_open_v2 can hand back a handle even
// when it fails, and that handle must still be closed.
DatabasePtr openMemory()
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK)
        return nullptr;
    return db;
}

// Runs statements whose results are not needed; SQLite's error text is freed and replaced by a
// fixed message, so a caller only learns that the export failed.
void exec(sqlite3 *db, const QString &sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        throw Error::general(QStringLiteral("Could not make the SQLite file."));
    }
}

// Passes the UTF-8 length explicitly and returns null instead of throwing, so each caller can
// choose its own error (an export failure or an unreadable file).
StatementPtr prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK)
        return nullptr;
    return StatementPtr(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because callers pass temporaries
// such as value.toString().toUtf8() that are gone before sqlite3_step runs.
void bindText(sqlite3_stmt *statement, int index, const QByteArray &utf8)
{
    sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                        SQLITE_UTF8);
}

// Empty values become NULL whatever the column kind. A Real field keeps integer values as INTEGER
// storage so whole amounts stay exact, Integer stores the boolean as 0 or 1, and Json stores the
// value's JSON text.
void bindValue(sqlite3_stmt *statement, int index, const records::Value &value, Type::Column column)
{
    if (value.isEmptyValue()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (column) {
    case Type::Column::Real:
        if (value.kind() == records::Value::Kind::Int)
            sqlite3_bind_int64(statement, index, value.toInt());
        else
            sqlite3_bind_double(statement, index, value.toDouble());
        return;
    case Type::Column::Integer:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        return;
    case Type::Column::Text:
        bindText(statement, index, value.toString().toUtf8());
        return;
    case Type::Column::Json:
        bindText(statement, index, value.toJson());
        return;
    }
}

// The one message for every failure before the quillor_info check, so opening, deserializing and
// probing errors all look the same to the user.
QString notSqlite() { return QStringLiteral("This file isn't a SQLite database."); }

// A JSON column's text as a value: the parsed JSON, or the text itself when
// it is not JSON.
QVariant jsonOrText(const QString &text)
{
    // Wrapping the text in brackets lets a bare scalar such as 42, "x" or true parse. For example
    // abc fails as [abc] and comes back as text, while [1,2] becomes [[1,2]], whose single element
    // is the list.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    // Requiring exactly one element keeps text such as 1,2 as plain text, because once bracketed
    // it parses as a two-element array.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return text;
    return document.array().first().toVariant();
}

// sqlite3_column_bytes is called after sqlite3_column_text so the byte count matches the UTF-8
// form just fetched; a NULL column gives an empty string.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return QString::fromUtf8(data, size);
}

// The value a column gives its field, by the column's storage type; an
// invalid QVariant for "missing".
QVariant fieldValue(sqlite3_stmt *statement, int column, const Type &type)
{
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL) {
        // NULL is null for a field that may be null, "missing" otherwise
        // (the export writes absent optional fields as NULL too).
        return type.isNullable() && !type.isOptional() ? QVariant::fromValue(nullptr) : QVariant();
    }
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type.column()) {
    case Type::Column::Integer: // booleans: a number, else left for validation to refuse
        if (numeric)
            return sqlite3_column_double(statement, column) != 0;
        return columnText(statement, column);
    case Type::Column::Real:
        if (storage == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(statement, column));
        // The 9.0e15 bound keeps the value below 2^53, where every whole double converts to qint64
        // exactly; e.g. 1200.0 comes back as qint64 1200, while 12.5 stays a double.
        if (storage == SQLITE_FLOAT) {
            const double number = sqlite3_column_double(statement, column);
            // A whole number in a REAL column is an integer again.
            if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
                return qint64(number);
            return number;
        }
        return columnText(statement, column); // refused by validation
    case Type::Column::Json:
        // Only text storage is parsed as JSON; a number stored directly in a JSON column passes
        // through as that number, and blobs fall back to text.
        if (storage == SQLITE_TEXT)
            return jsonOrText(columnText(statement, column));
        if (storage == SQLITE_INTEGER)
            return qint64(sqlite3_column_int64(statement, column));
        if (storage == SQLITE_FLOAT)
            return sqlite3_column_double(statement, column);
        return columnText(statement, column);
    case Type::Column::Text:
        break;
    }
    // Text fields take whatever is stored, as text, so a number stored in a TEXT column arrives as
    // its decimal string.
    return columnText(statement, column);
}

} // namespace

// today is inserted as given, so the caller decides its format.
QString SqliteFile::fileName(const QString &today)
{
    return QStringLiteral("quillor-") + today + QStringLiteral(".sqlite");
}

// The info rows are written first, outside the transaction. Each known kind then gets its CREATE
// TABLE even when it has no records, so an empty kind still appears as an empty table, and only
// the record inserts run inside BEGIN/COMMIT.
QByteArray SqliteFile::write(const RecordsByKind &data, const QString &exportedAt)
{
    const QString failure = QStringLiteral("Could not make the SQLite file.");
    DatabasePtr db = openMemory();
    if (!db)
        throw Error::general(failure);
    exec(db.get(), QStringLiteral("CREATE TABLE quillor_info (key TEXT PRIMARY KEY, value TEXT)"));
    {
        StatementPtr info = prepare(db.get(), QStringLiteral("INSERT INTO quillor_info (key, value) VALUES (?, ?)"));
        if (!info)
            throw Error::general(failure);
        // The info rows name the format and its version; read refuses versions above 1 and passes
        // exported_at on to the import.
        const QList<std::pair<QByteArray, QByteArray>> rows {
            {"format", "quillor-backup"}, {"version", "1"}, {"exported_at", exportedAt.toUtf8()}};
        for (const auto &[key, value] : rows) {
            bindText(info.get(), 1, key);
            bindText(info.get(), 2, value);
            if (sqlite3_step(info.get()) != SQLITE_DONE)
                throw Error::general(failure);
            // Resetting lets the same statement run again with the next row's bindings, which
            // replace the previous ones.
            sqlite3_reset(info.get());
        }
    }
    exec(db.get(), QStringLiteral("BEGIN"));
    // Kinds arrive in catalogue import order, and a kind without a schema gets no table at all.
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        const records::Schema schema = records::Catalogue::schema(kind.storeName);
        if (schema.isNull())
            continue;
        QStringList columns;
        QStringList definitions;
        for (int i = 0; i < schema.fieldCount(); ++i) {
            // Column names come from Schema::columnName of each field name, the same mapping read
            // uses to match columns back to fields.
            const QString column = quoted(records::Schema::columnName(schema.fieldName(i)));
            columns.append(column);
            QString definition = column + QLatin1Char(' ') + QLatin1String(columnType(schema.fieldType(i).column()));
            // The id field becomes the primary key, so two records with one id make a step fail
            // and the export throw.
            if (schema.fieldName(i) == QLatin1String("id"))
                definition += QStringLiteral(" PRIMARY KEY");
            definitions.append(definition);
        }
        exec(db.get(), QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(kind.tableName), definitions.join(QStringLiteral(", "))));
        const QList<records::Record> list = data.value(kind.storeName);
        if (list.isEmpty())
            continue;
        QStringList parameters;
        // One ? per column in schema order, which is the order bindValue fills below with 1-based
        // indexes.
        parameters.fill(QStringLiteral("?"), columns.size());
        StatementPtr insert = prepare(db.get(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                    .arg(quoted(kind.tableName), columns.join(QStringLiteral(", ")),
                                                         parameters.join(QStringLiteral(", "))));
        if (!insert)
            throw Error::general(failure);
        // Column kinds are looked up once per kind instead of once per field of every record.
        QList<Type::Column> columnKinds;
        for (int i = 0; i < schema.fieldCount(); ++i)
            columnKinds.append(schema.fieldType(i).column());
        for (const records::Record &record : list) {
            for (int i = 0; i < schema.fieldCount(); ++i)
                bindValue(insert.get(), i + 1, record.at(i), columnKinds[i]);
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                throw Error::general(failure);
            sqlite3_reset(insert.get());
        }
    }
    exec(db.get(), QStringLiteral("COMMIT"));
    sqlite3_int64 size = 0;
    // With flags 0, sqlite3_serialize returns a fresh sqlite3_malloc'd copy, which is copied again
    // into the QByteArray so it can be freed here.
    unsigned char *bytes = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!bytes)
        throw Error::general(failure);
    QByteArray file(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return file;
}

// Errors up to the quillor_info check say the file is not SQLite; later ones say it could not be
// read. Each row goes to the SectionReader with its position, so problems can be reported row by
// row.
ParsedImport SqliteFile::read(const QByteArray &bytes)
{
    DatabasePtr db = openMemory();
    if (!db)
        throw BackupFile::fileError(notSqlite());
    // Hostile file: no writes, no schema functions with side effects, and
    // defensive mode against deliberately corrupt structures.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
    // A file saved by a tool in WAL mode says so in its header; a database
    // in memory has no WAL, so read it as the rollback-journal file it is
    // once its WAL was checkpointed (as it is when the tool closes it).
    QByteArray patched;
    const QByteArray *source = &bytes;
    // Header bytes 18 and 19 hold the write and read format versions, where 2 means WAL. Setting
    // both to 1 on a copy lets the in-memory database open the file in legacy mode, and the
    // caller's bytes stay untouched.
    if (bytes.size() >= 20 && (bytes.at(18) == 2 || bytes.at(19) == 2)) {
        patched = bytes;
        patched[18] = 1;
        patched[19] = 1;
        source = &patched;
    }
    // The bytes stay ours; SQLite reads them in place and never writes.
    auto *buffer = reinterpret_cast<unsigned char *>(const_cast<char *>(source->constData()));
    // Size and buffer capacity are both the data size, so the database has no room to grow within
    // memory it does not own.
    if (sqlite3_deserialize(db.get(), "main", buffer, source->size(), source->size(), SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK) {
        throw BackupFile::fileError(notSqlite());
    }
    sqlite3_exec(db.get(), "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
    {
        // This first query of sqlite_master is where bytes that are not a database are caught, and
        // they get the not-SQLite message before any other query runs.
        StatementPtr probe = prepare(db.get(), QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        if (!probe)
            throw BackupFile::fileError(notSqlite());
        const int rc = sqlite3_step(probe.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw BackupFile::fileError(notSqlite());
    }
    // The set of table names decides both the quillor_info check and which kind tables are read; a
    // kind with no table is simply absent from the import.
    QSet<QString> tables;
    {
        StatementPtr names = prepare(db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        if (!names)
            throw BackupFile::fileError(notSqlite());
        int rc;
        while ((rc = sqlite3_step(names.get())) == SQLITE_ROW)
            tables.insert(columnText(names.get(), 0));
        if (rc != SQLITE_DONE)
            throw BackupFile::fileError(notSqlite());
    }
    if (!tables.contains(QStringLiteral("quillor_info")))
        throw BackupFile::fileError(QStringLiteral("This database wasn't exported from Quillor."));

    const QString damaged = QStringLiteral("Could not read that file.");
    // A duplicate key keeps only one of its values, because the hash replaces an existing entry on
    // insert.
    QHash<QString, QString> info;
    {
        StatementPtr rows = prepare(db.get(), QStringLiteral("SELECT key, value FROM quillor_info"));
        if (!rows)
            throw BackupFile::fileError(damaged);
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
            info.insert(columnText(rows.get(), 0), columnText(rows.get(), 1));
        if (rc != SQLITE_DONE)
            throw BackupFile::fileError(damaged);
    }
    // A missing version is accepted. A present one must parse as a number no greater than 1, so
    // text such as v2 is also reported as coming from a newer version.
    if (info.contains(QStringLiteral("version"))) {
        bool ok = false;
        const double version = info.value(QStringLiteral("version")).trimmed().toDouble(&ok);
        if (!ok || version > 1)
            throw BackupFile::fileError(
                QStringLiteral("This backup was made by a newer version of Quillor. Update the app first."));
    }

    SectionReader reader;
    for (const records::KindInfo &kind : records::Catalogue::importOrder()) {
        if (!tables.contains(kind.tableName))
            continue;
        const records::Schema schema = SectionReader::schemaOf(kind.storeName);
        if (schema.isNull())
            continue;
        // SELECT * tolerates extra columns and any column order, because the mapping below goes by
        // name only.
        StatementPtr rows = prepare(db.get(), QStringLiteral("SELECT * FROM %1").arg(quoted(kind.tableName)));
        if (!rows)
            throw BackupFile::fileError(damaged);
        // Which field each column sets (-1: none).
        const int columnCount = sqlite3_column_count(rows.get());
        // Unknown columns stay -1 and are skipped, and a field with no matching column is simply
        // missing from the row's values.
        QList<int> fieldOf(columnCount, -1);
        for (int c = 0; c < columnCount; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(rows.get(), c));
            for (int f = 0; f < schema.fieldCount(); ++f) {
                if (records::Schema::columnName(schema.fieldName(f)) == name) {
                    fieldOf[c] = f;
                    break;
                }
            }
        }
        int position = 0;
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            // Positions count rows from 1 within each table.
            ++position;
            QVariantMap values;
            for (int c = 0; c < columnCount; ++c) {
                const int f = fieldOf[c];
                if (f < 0)
                    continue;
                const QVariant value = fieldValue(rows.get(), c, schema.fieldType(f));
                // An invalid QVariant means the field is missing, so it is left out of the map
                // instead of being stored as null; fromVariant's issue goes to the reader along
                // with the record.
                if (value.isValid())
                    values.insert(schema.fieldName(f), value);
            }
            records::Issue issue;
            const records::Record record = schema.fromVariant(values, &issue);
            reader.element(kind.storeName, record, issue, position);
        }
        if (rc != SQLITE_DONE)
            throw BackupFile::fileError(damaged);
    }
    std::optional<QString> exportedAt;
    if (info.contains(QStringLiteral("exported_at")))
        exportedAt = info.value(QStringLiteral("exported_at"));
    // A SQLite file carries no settings, hence nullopt; exported_at is passed only when the info
    // table had that key.
    return reader.finish(std::nullopt, exportedAt);
}

} // namespace quillor::portability
