/*
 * Writes backups as compact JSON, optionally sealed under a password, and reads importable bytes
 * back into either a ParsedImport or a Sealed outcome. Reading routes SQLite data to SqliteFile,
 * then walks the JSON once with the simdjson on-demand parser. The top-level members found on the
 * way are collected into a TopLevel record, whose state decides the outcome after the walk. Record
 * sections go through SectionReader, which checks each element against its catalogue schema and
 * assembles the import in finish. A sealed file yields its key-derivation and cipher parameters;
 * openSealed decrypts them and sends the plaintext back through parsePlain, the same plain path.
 */
#include "BackupFile.h"

#include "Catalogue.h"
#include "Error.h"
#include "JsonWriter.h"
#include "SectionReader.h"
#include "SqliteFile.h"

#include <QCborArray>
#include <QCborMap>
#include <QFile>
#include <QJsonDocument>

#include <simdjson.h>

#include <cstring>

namespace quillor::portability {

namespace od = simdjson::ondemand;

namespace {

// The sealed marker begins with the plain one, so looksOwn can accept both formats with one prefix
// test.
const QByteArray PlainFormat = QByteArrayLiteral("quillor-backup");
const QByteArray SealedFormat = QByteArrayLiteral("quillor-backup-encrypted");
// Leading bytes of a SQLite database file; data starting with them skips JSON parsing entirely.
const QByteArray SqliteMagic = QByteArrayLiteral("SQLite format 3");

// User-facing messages, each thrown through fileError for one kind of read failure.
QString invalidJson()
{
    return QStringLiteral("This file isn't a Quillor backup (it isn't valid JSON).");
}
QString notBackup() { return QStringLiteral("This file isn't a Quillor backup."); }
QString damagedSealed() { return QStringLiteral("This encrypted backup is damaged and cannot be opened."); }
QString newerVersion()
{
    return QStringLiteral("This backup was made by a newer version of Quillor. Update the app first.");
}
QString noData() { return QStringLiteral("This backup has no data in it."); }
QString tooBig() { return QStringLiteral("That file is too big to be a Quillor backup."); }

// Settings are written from their stored form, members in record order.
void appendCbor(QByteArray &out, const QCborValue &value)
{
    // Recursive writer. Integers and doubles go through separate writers, so integers are written
    // as integers. Any other CBOR type (undefined, byte arrays, tags) comes out as null.
    if (value.isMap()) {
        out += '{';
        bool first = true;
        for (auto it = value.toMap().constBegin(); it != value.toMap().constEnd(); ++it) {
            if (!first)
                out += ',';
            first = false;
            records::JsonWriter::appendString(out, it.key().toString());
            out += ':';
            appendCbor(out, it.value());
        }
        out += '}';
    } else if (value.isArray()) {
        out += '[';
        bool first = true;
        for (const QCborValue &item : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            appendCbor(out, item);
        }
        out += ']';
    } else if (value.isString()) {
        records::JsonWriter::appendString(out, value.toString());
    } else if (value.isInteger()) {
        records::JsonWriter::appendInteger(out, value.toInteger());
    } else if (value.isDouble()) {
        records::JsonWriter::appendNumber(out, value.toDouble());
    } else if (value.isBool()) {
        out += value.toBool() ? "true" : "false";
    } else {
        out += "null";
    }
}

QString text(std::string_view value)
{
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// Reads the settings member (any JSON) into repaired settings.
settings::Settings settingsFrom(std::string_view json)
{
    // Anything but a JSON object, invalid text included, becomes an undefined CBOR value, leaving
    // it to repair to produce settings from that.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), qsizetype(json.size())));
    const QCborValue stored = document.isObject() ? QCborValue(QCborMap::fromJsonObject(document.object()))
                                                  : QCborValue();
    return settings::Settings::repair(stored);
}

// Throws the invalid-JSON message for a parser error.
void check(simdjson::error_code error)
{
    // Every on-demand error, wherever it arises in the walk, surfaces as the same invalid-JSON
    // message.
    if (error)
        throw BackupFile::fileError(invalidJson());
}

// Walks the `data` object: one section per catalogue kind.
void readSections(od::object data, SectionReader &reader)
{
    // Sections are visited in file order, with keys unescaped before lookup. When the loop
    // advances, the on-demand parser passes over a value that was not read.
    for (auto field : data) {
        std::string_view keyView;
        check(field.unescaped_key().get(keyView));
        const QString storeName = text(keyView);
        od::value section;
        check(field.value().get(section));
        const records::Schema schema = SectionReader::schemaOf(storeName);
        // The schema lookup alone decides whether a section is one of ours.
        if (schema.isNull())
            continue; // not a kind of ours: skipped by the parser as we move on
        od::json_type type {};
        check(section.type().get(type));
        // A known kind whose value is not an array is reported to the reader, and its contents are
        // skipped.
        if (type != od::json_type::array) {
            reader.notAList(storeName);
            continue;
        }
        od::array list;
        check(section.get_array().get(list));
        int position = 0;
        for (auto element : list) {
            od::value item;
            check(element.get(item));
            // position is 1-based and counts every element, non-objects included, so in [1, "x",
            // {...}] the object is reported as position 3.
            ++position;
            od::json_type itemType {};
            check(item.type().get(itemType));
            records::Issue issue;
            records::Record record;
            if (itemType == od::json_type::object) {
                od::object object;
                check(item.get_object().get(object));
                std::string_view raw;
                check(object.raw_json().get(raw));
                // raw_json hands the object's exact text to the schema, which parses it itself and
                // fills issue with any problem.
                record = schema.read(QByteArrayView(raw.data(), qsizetype(raw.size())), &issue);
            }
            // Anything else is no record; the parser skips it on the next step.
            reader.element(storeName, record, issue, position);
        }
    }
}

// Base64 text of a member given as a raw JSON string without escapes.
std::optional<QByteArray> base64Member(od::value value)
{
    // Reads the raw, still-escaped string and scans it for its closing quote. Valid base64 never
    // contains a backslash, so any escape refuses the member.
    od::json_type type {};
    if (value.type().get(type) || type != od::json_type::string)
        return std::nullopt;
    od::raw_json_string raw;
    if (value.get_raw_json_string().get(raw))
        return std::nullopt;
    const char *start = reinterpret_cast<const char *>(raw.raw());
    const char *end = start;
    // Base64 has no quotes or escapes; the string ends at the first quote.
    while (*end != '"') {
        if (*end == '\\')
            return std::nullopt;
        ++end;
    }
    // AbortOnBase64DecodingErrors makes any character outside the standard alphabet fail the
    // decode instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromRawData(start, end - start),
                                                  QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Calls member(key, value) for each member of an object; false when the
// value is no object or cannot be walked.
template <typename Member> bool eachMember(od::value value, Member &&member)
{
    od::object object;
    if (value.get_object().get(object))
        return false;
    for (auto field : object) {
        std::string_view key;
        od::value item;
        // A key or value error stops the walk with false; callbacks for the members before it have
        // already run.
        if (field.unescaped_key().get(key) || field.value().get(item))
            return false;
        member(key, item);
    }
    return true;
}

// A value of another type fails the get and yields false.
bool textIs(od::value value, std::string_view expected)
{
    std::string_view text;
    return !value.get_string().get(text) && text == expected;
}

bool integerIs(od::value value, int64_t expected)
{
    int64_t number = 0;
    return !value.get_int64().get(number) && number == expected;
}

// The kdf and cipher members of a sealed backup, checked.
bool readKdf(od::value value, crypto::SealedBytes &sealed)
{
    // Each flag takes the result of the last occurrence of its key, and a missing key leaves its
    // flag false, so the check fails.
    bool name = false, hash = false, iterations = false, salt = false;
    const bool walked = eachMember(value, [&](std::string_view key, od::value member) {
        if (key == "name") {
            name = textIs(member, "PBKDF2");
        } else if (key == "hash") {
            hash = textIs(member, "SHA-256");
        } else if (key == "iterations") {
            int64_t count = 0;
            // The count is stored even when it is refused, but the false flag then fails the whole
            // check.
            iterations = !member.get_int64().get(count) && crypto::isAllowedIterationCount(count);
            sealed.iterations = count;
        } else if (key == "salt") {
            const auto bytes = base64Member(member);
            salt = bytes.has_value();
            if (bytes)
                sealed.salt = *bytes;
        }
    });
    return walked && name && hash && iterations && salt;
}

bool readCipher(od::value value, crypto::SealedBytes &sealed)
{
    bool name = false, length = false, iv = false;
    const bool walked = eachMember(value, [&](std::string_view key, od::value member) {
        if (key == "name") {
            name = textIs(member, "AES-GCM");
        } else if (key == "length") {
            // length must read as the integer 256; a string or any other number fails.
            length = integerIs(member, 256);
        } else if (key == "iv") {
            const auto bytes = base64Member(member);
            iv = bytes.has_value();
            if (bytes)
                sealed.iv = *bytes;
        }
    });
    return walked && name && length && iv;
}

// Padding for the parser after the end of the text: readable bytes it may
// look at in whole blocks.
void pad(QByteArray &json)
{
    // simdjson may read up to SIMDJSON_PADDING bytes past the text. The padding is zeroed beyond
    // size() without changing the size, and the parsers later receive capacity() as the allocated
    // length.
    const qsizetype padding = qsizetype(simdjson::SIMDJSON_PADDING);
    // Detaches a shared array with room to spare (data() alone would copy
    // it without the room).
    json.reserve(json.size() + padding);
    std::memset(json.data() + json.size(), 0, size_t(padding));
}

// A whole-document check for files that are not objects (then only the
// message differs).
bool isValidJson(const QByteArray &json)
{
    simdjson::dom::parser parser;
    // Used only when the root is not an object, to tell valid JSON of another shape (not a backup)
    // from broken text. The false argument forbids a reallocation, which relies on pad having run.
    return !parser.parse(json.constData(), size_t(json.size()), false).error();
}

// Filled during the single pass over the root members, which may come in any order; all validation
// waits until the walk ends.
struct TopLevel {
    std::optional<QByteArray> format;
    bool formatIsText = false;
    std::optional<double> version;
    bool versionSeen = false;
    std::optional<QString> exportedAt;
    // settings and dataRaw are views into the parsed buffer and stay valid only while that buffer
    // is alive.
    std::optional<std::string_view> settings;
    bool dataSeen = false;
    bool dataIsObject = false;
    std::string_view dataRaw; // when data came before the format was known
    bool dataRead = false;
    crypto::SealedBytes sealed;
    // kdfOk and cipherOk can only be set when the format member came before kdf and cipher.
    bool kdfOk = false, cipherOk = false, sealedDataOk = false;
};

void dropByteOrderMark(QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
}

} // namespace

Error BackupFile::fileError(const QString &message)
{
    return Error(Error::Kind::BackupFile, message);
}

// --- writing -------------------------------------------------------------------------

QByteArray BackupFile::writePlain(const RecordsByKind &data, const settings::Settings &settings,
                                  const QString &exportedAt)
{
    QByteArray out;
    // Capacity guess of 256 bytes for the envelope plus 300 per record: 1000 records reserve
    // 300,256 bytes, sparing repeated growth on large backups.
    qsizetype estimate = 256;
    for (const auto &list : data)
        estimate += list.size() * 300;
    out.reserve(estimate);
    records::JsonWriter json(out);
    json.beginObject();
    json.key("format");
    json.value("quillor-backup");
    json.key("version");
    json.value(records::Value(1));
    json.key("appVersion");
    json.value(records::Value(AppVersion));
    json.key("exportedAt");
    json.value(records::Value(exportedAt));
    json.key("data");
    json.beginObject();
    // Every catalogue kind is written, those absent from data as empty arrays; keys of data that
    // the catalogue does not list are dropped.
    for (const records::KindInfo &kind : records::Catalogue::kinds()) {
        json.key(kind.storeName);
        json.beginArray();
        for (const records::Record &record : data.value(kind.storeName))
            json.value(record);
        json.endArray();
    }
    json.endObject();
    json.key("settings");
    // Settings are rendered on their own and inserted as raw JSON text.
    QByteArray settingsJson;
    appendCbor(settingsJson, settings.toCbor());
    json.raw(settingsJson);
    json.endObject();
    return out;
}

QByteArray BackupFile::seal(const QByteArray &plain, const QString &password, const QString &exportedAt,
                            int iterations)
{
    // The leading members end with a comma so that the members written by sealToJson follow in the
    // same object.
    QByteArray leading = R"("format":"quillor-backup-encrypted","version":1,"exportedAt":)";
    records::JsonWriter::appendString(leading, exportedAt);
    leading += ',';
    return crypto::sealToJson(plain, password, SealContext, leading, iterations);
}

QString BackupFile::fileName(const QString &today, bool sealed)
{
    return QStringLiteral("quillor-backup-") + today + (sealed ? QStringLiteral("-encrypted") : QString())
        + QStringLiteral(".json");
}

// --- reading -------------------------------------------------------------------------

bool BackupFile::looksOwn(QByteArrayView head)
{
    // SQLite data is recognised by its magic bytes alone. JSON must start, after any byte-order
    // mark and leading whitespace, with the format member first and no spaces inside the prefix,
    // so a backup with reordered or spaced members counts as foreign.
    if (head.startsWith(SqliteMagic))
        return true;
    QByteArray start = head.toByteArray();
    dropByteOrderMark(start);
    start = start.trimmed();
    // Both formats: "quillor-backup" and "quillor-backup-encrypted".
    return start.startsWith(R"({"format":"quillor-backup)");
}

BackupFile::Outcome BackupFile::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("Could not read that file."));
    const qint64 size = file.size();
    // Size picks the route: above OwnFileLimit is always refused, and between the two limits only
    // a file whose first 64 bytes look like our own is read.
    if (size > OwnFileLimit)
        throw fileError(tooBig());
    bool ownOnly = false;
    if (size > OtherFileLimit) {
        if (!looksOwn(file.peek(64)))
            throw fileError(tooBig());
        ownOnly = true;
    }
    QByteArray bytes;
    // Reserving the padding up front lets pad find room without reallocating a buffer of up to 2
    // GiB.
    bytes.reserve(size + qsizetype(simdjson::SIMDJSON_PADDING));
    bytes.resize(size);
    qint64 done = 0;
    // read may return fewer bytes than asked, so the loop runs until the full size; a zero or
    // negative result throws.
    while (done < size) {
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            throw fileError(QStringLiteral("Could not read that file."));
        done += got;
    }
    return readBytes(std::move(bytes), ownOnly);
}

BackupFile::Outcome BackupFile::readBytes(QByteArray bytes, bool ownFormatOnly)
{
    // SQLite data is checked first and bypasses the own-format test.
    if (bytes.startsWith(SqliteMagic)) {
        Outcome outcome;
        outcome.parsed = SqliteFile::read(bytes);
        return outcome;
    }
    // Repeated here because readBytes can be called directly with ownFormatOnly set.
    if (ownFormatOnly && !looksOwn(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64))))
        throw fileError(tooBig());
    // The mark goes before padding, so the parser sees the text start at the opening brace.
    dropByteOrderMark(bytes);
    pad(bytes);

    od::parser parser(size_t(OwnFileLimit) + 1024);
    od::document document;
    // capacity() is passed as the allocated length; pad guarantees it exceeds the size by the
    // padding.
    check(parser.iterate(bytes.constData(), size_t(bytes.size()), size_t(bytes.capacity())).get(document));
    od::json_type rootType {};
    if (document.type().get(rootType))
        throw fileError(invalidJson());
    if (rootType != od::json_type::object) {
        throw fileError(isValidJson(bytes) ? notBackup() : invalidJson());
    }
    od::object root;
    check(document.get_object().get(root));

    TopLevel top;
    SectionReader reader;
    // Members are handled in file order, so format must arrive before data, kdf and cipher to be
    // judged with them. If data comes first, its raw text is kept and parsed after the loop. A kdf
    // or cipher seen before format is ignored, and the file then fails as damaged.
    for (auto field : root) {
        std::string_view key;
        check(field.unescaped_key().get(key));
        od::value value;
        check(field.value().get(value));
        od::json_type type {};
        check(value.type().get(type));
        if (key == "format") {
            std::string_view s;
            if (type == od::json_type::string) {
                check(value.get_string().get(s));
                top.format = QByteArray(s.data(), qsizetype(s.size()));
            }
        } else if (key == "version") {
            // versionSeen is set for any type, but only a number sets version; a string version
            // later counts as missing and gives the newer-version message.
            top.versionSeen = true;
            double v = 0;
            if (type == od::json_type::number) {
                check(value.get_double().get(v));
                top.version = v;
            }
        } else if (key == "exportedAt") {
            std::string_view s;
            if (type == od::json_type::string) {
                check(value.get_string().get(s));
                top.exportedAt = text(s);
            }
        } else if (key == "settings") {
            std::string_view raw;
            if (type == od::json_type::object) {
                od::object object;
                check(value.get_object().get(object));
                check(object.raw_json().get(raw));
                top.settings = raw;
            }
        } else if (key == "data" && top.format != SealedFormat) {
            top.dataSeen = true;
            top.dataIsObject = type == od::json_type::object;
            if (!top.dataIsObject)
                continue;
            od::object data;
            check(value.get_object().get(data));
            // Sections are read in place only when format and a version of at most 1 were already
            // seen. With version after data, the raw text is kept for a second parse instead.
            const bool ready = top.format == PlainFormat && top.version && *top.version <= 1;
            if (ready) {
                readSections(data, reader);
                top.dataRead = true;
            } else {
                check(data.raw_json().get(top.dataRaw));
            }
        } else if (key == "data") {
            // A later data member replaces an earlier one; a non-string or bad base64 leaves
            // sealedDataOk false.
            top.sealedDataOk = false;
            if (const auto bytes = base64Member(value)) {
                top.sealed.data = *bytes;
                top.sealedDataOk = true;
            }
        } else if (key == "kdf" && top.format == SealedFormat) {
            top.kdfOk = readKdf(value, top.sealed);
        } else if (key == "cipher" && top.format == SealedFormat) {
            top.cipherOk = readCipher(value, top.sealed);
        }
    }
    // Anything after the root object makes the file invalid JSON.
    if (!document.current_location().error())
        throw fileError(invalidJson());

    if (top.format == SealedFormat) {
        // A sealed file needs a numeric version of any value plus valid kdf, cipher and data; the
        // version value itself is not compared.
        if (!top.version || !top.kdfOk || !top.cipherOk || !top.sealedDataOk)
            throw fileError(damagedSealed());
        Outcome outcome;
        outcome.sealed = Sealed { std::move(top.sealed), top.exportedAt };
        return outcome;
    }
    // Checks run in this order, so a file with a wrong format reports notBackup even if it also
    // lacks data.
    if (top.format != PlainFormat)
        throw fileError(notBackup());
    if (!top.version || *top.version > 1)
        throw fileError(newerVersion());
    if (!top.dataSeen || !top.dataIsObject)
        throw fileError(noData());
    if (!top.dataRead) {
        // `data` came before the format and version: read it now from its text.
        od::parser again(size_t(OwnFileLimit) + 1024);
        const char *start = top.dataRaw.data();
        const size_t room = size_t(bytes.constData() + bytes.capacity() - start);
        od::document dataDocument;
        check(again.iterate(start, top.dataRaw.size(), room).get(dataDocument));
        od::object data;
        check(dataDocument.get_object().get(data));
        readSections(data, reader);
    }
    std::optional<settings::Settings> settingsRecord;
    // Settings are optional; a backup without them passes nullopt to finish.
    if (top.settings)
        settingsRecord = settingsFrom(*top.settings);
    Outcome outcome;
    outcome.parsed = reader.finish(std::move(settingsRecord), top.exportedAt);
    return outcome;
}

ParsedImport BackupFile::parsePlain(QByteArray json)
{
    Outcome outcome = readBytes(std::move(json));
    if (!outcome.parsed)
        throw fileError(notBackup()); // a sealed backup inside a sealed backup
    return std::move(*outcome.parsed);
}

ParsedImport BackupFile::openSealed(const Sealed &sealed, const QString &password)
{
    QByteArray plain = crypto::openSealedBytes(sealed.members, password, SealContext,
                                               qsizetype(simdjson::SIMDJSON_PADDING));
    // Decrypted SQLite data is refused here, because readBytes would otherwise hand it to the
    // SQLite reader.
    if (plain.startsWith(SqliteMagic))
        throw fileError(notBackup());
    return parsePlain(std::move(plain));
}

} // namespace quillor::portability
