/*
 * Checks the JSON bodies of push, mirror and vault requests and turns them into WireItems and a
 * MirrorRequest, then writes items back out as JSON. Each body is parsed by a per-thread simdjson
 * parser, and parseBody insists on an object. Small helpers check one member each and throw
 * BadRequest naming the bad field by path, such as "items[3].iv must be 12 bytes in Base64." On
 * the way out, appendJsonString copies plain ASCII directly, and appendItemJson writes items in
 * the same shape readItem accepts.
 */
#include "WireFormat.h"

#include "Base64.h"
#include "CryptoParameters.h"
#include "JsonWriter.h"
#include "StoreNames.h"

#include <QString>

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace quillor::server {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// One parser per thread: it keeps its buffers between requests.
simdjson::dom::parser &threadParser()
{
    // Elements from a DOM parser point into its buffers, so an element returned by parseBody stays
    // valid only until the next parse on the same thread.
    thread_local simdjson::dom::parser parser;
    return parser;
}

element parseBody(std::string_view body)
{
    element root;
    // The true argument lets simdjson copy the body into a padded buffer, since a request body has
    // no padding of its own.
    if (threadParser().parse(body.data(), body.size(), true).get(root) != simdjson::SUCCESS)
        throw BadRequest("The request body is not valid JSON.");
    if (root.type() != element_type::OBJECT)
        throw BadRequest("The request body must be a JSON object.");
    return root;
}

std::string itemPath(const char *list, size_t index)
{
    // For example itemPath("items", 3) gives "items[3]".
    return std::string(list) + '[' + std::to_string(index) + ']';
}

[[noreturn]] void fail(const std::string &path, const char *problem)
{
    // fail("items[3]", ".iv must ...") throws "items[3].iv must ...".
    throw BadRequest(path + problem);
}

bool member(element object, const char *name, element &out)
{
    // A missing key gives false, and so does calling this on an element that is not an object.
    return object[name].get(out) == simdjson::SUCCESS;
}

// A text member within the id limits: present, text, 1..200 UTF-16 code
// units, no NUL character (neither back end can keep one in a key).
std::string requireIdText(element object, const char *name, const std::string &path)
{
    element value;
    std::string_view text;
    // The length is counted in UTF-16 code units, so a four-byte character uses 2 of the
    // MaxIdLength allowed.
    if (!member(object, name, value) || value.get(text) != simdjson::SUCCESS || text.empty()
        || utf16Length(text) > MaxIdLength || text.find('\0') != std::string_view::npos) {
        throw BadRequest(path + '.' + name + " must be text of 1 to " + std::to_string(MaxIdLength)
            + " characters.");
    }
    return std::string(text);
}

std::string requireTable(element object, const std::string &path)
{
    element value;
    std::string_view text;
    if (!member(object, "table", value) || value.get(text) != simdjson::SUCCESS
        || !isStoreName(text)) {
        throw BadRequest(path + ".table must name one of Quillor's record stores.");
    }
    return std::string(text);
}

bool isNullOrAbsent(element object, const char *name)
{
    element value;
    // null and an absent member are treated the same.
    return !member(object, name, value) || value.is_null();
}

// A whole number within [0, max]; JSON writers may give it as 1.7e12.
bool readWholeNumber(element value, int64_t max, int64_t &out)
{
    switch (value.type()) {
    case element_type::INT64: {
        // value_unsafe is used because the switch has already checked the type.
        const int64_t n = value.get_int64().value_unsafe();
        if (n < 0 || n > max)
            return false;
        out = n;
        return true;
    }
    case element_type::UINT64:
        return false; // above INT64_MAX, so above every limit here
    case element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        // Written so that NaN fails as well; 1.7e12 passes as 1700000000000, while 1.5 fails the
        // floor test.
        if (!(d >= 0 && d <= double(max)) || std::floor(d) != d)
            return false;
        out = int64_t(d);
        return true;
    }
    default:
        return false;
    }
}

WireItem readItem(element object, size_t index)
{
    const std::string path = itemPath("items", index);
    if (object.type() != element_type::OBJECT)
        fail(path, " must be an object.");
    WireItem item;
    item.table = requireTable(object, path);
    item.id = requireIdText(object, "id", path);

    element value;
    bool deleted = false;
    // deleted is required and must be a JSON boolean; 0 or "false" fail.
    if (!member(object, "deleted", value) || value.get(deleted) != simdjson::SUCCESS)
        fail(path, ".deleted must be true or false.");
    item.deleted = deleted;

    if (deleted) {
        // A deletion may give iv and data as null or omit them, but must not give values.
        if (!isNullOrAbsent(object, "iv") || !isNullOrAbsent(object, "data"))
            fail(path, " is a deletion but carries iv or data.");
    } else {
        if (isNullOrAbsent(object, "iv") || isNullOrAbsent(object, "data"))
            fail(path, " is not a deletion but lacks iv or data.");
        std::string_view text;
        std::optional<std::string> iv;
        // A value that is not text, or Base64 that does not decode, leaves iv empty and falls into
        // the same failure below.
        if (member(object, "iv", value) && value.get(text) == simdjson::SUCCESS)
            iv = fromBase64(text);
        if (!iv || iv->size() != size_t(crypto::IvLength))
            fail(path, ".iv must be 12 bytes in Base64.");
        item.iv = std::move(*iv);
        std::optional<std::string> data;
        if (member(object, "data", value) && value.get(text) == simdjson::SUCCESS)
            data = fromBase64(text);
        // Only a minimum is checked: the ciphertext may be empty, but the tag must be there.
        if (!data || data->size() < size_t(crypto::TagLength))
            fail(path, ".data must be Base64 of at least 16 bytes (ciphertext and tag).");
        item.data = std::move(*data);
    }

    if (!member(object, "modifiedAt", value)
        || !readWholeNumber(value, MaxModifiedAt, item.modifiedAt)) {
        fail(path,
            ".modifiedAt must be a whole number of milliseconds from 0 to "
            "8640000000000000.");
    }
    // device is checked after modifiedAt, so a body with several faults reports them in this
    // order.
    item.device = requireIdText(object, "device", path);
    return item;
}

// The list member; an absent optional list is an empty vector of elements
// (a default-made simdjson array must not be walked).
std::vector<element> requireList(element root, const char *name, bool required)
{
    element value;
    simdjson::dom::array list;
    if (!member(root, name, value)) {
        if (required)
            throw BadRequest(std::string("The request needs a list \"") + name + "\".");
        return {};
    }
    if (value.get(list) != simdjson::SUCCESS)
        throw BadRequest(std::string("\"") + name + "\" must be a list.");
    // The elements are copied out so callers can loop over a vector that is empty when the
    // optional list is absent.
    return std::vector<element>(list.begin(), list.end());
}

// The compact text of a record for PostgreSQL's jsonb, which cannot hold the
// character U+0000: such characters become U+FFFD in the readable copy.
std::string jsonbText(element record)
{
    std::string text = simdjson::minify(record);
    // Stopping at i + 1 < size guarantees that a character follows each backslash examined.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '\\')
            continue;
        // In minified output a backslash only ever starts an escape.
        if (text.compare(i + 1, 5, "u0000") == 0)
            text.replace(i + 2, 4, "fffd");
        ++i;
    }
    return text;
}

} // namespace

const std::vector<std::string> &storeNames()
{
    // Built once from the record store names; a function-local static is initialised only once,
    // even under concurrent callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const QString &name : storage::recordStoreNames())
            list.push_back(name.toStdString());
        return list;
    }();
    return names;
}

bool isStoreName(std::string_view name)
{
    // The views point into the strings of the static vector above, which live until the program
    // ends.
    static const std::unordered_set<std::string_view> names(
        storeNames().begin(), storeNames().end());
    return names.contains(name);
}

// Counts every byte that is not a continuation byte (10xxxxxx), and one more for each four-byte
// lead: "é" (C3 A9) counts 1, and a four-byte emoji counts 2.
size_t utf16Length(std::string_view utf8)
{
    size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units; // a lead byte or ASCII starts a character
        if (byte >= 0xF0)
            ++units; // four-byte characters take a surrogate pair
    }
    return units;
}

std::vector<WireItem> parsePushBody(std::string_view body)
{
    const element root = parseBody(body);
    // items is required; an empty list gives an empty vector and no error.
    const std::vector<element> list = requireList(root, "items", true);
    std::vector<WireItem> items;
    items.reserve(list.size());
    size_t index = 0;
    for (element entry : list)
        items.push_back(readItem(entry, index++));
    return items;
}

MirrorRequest parseMirrorBody(std::string_view body)
{
    const element root = parseBody(body);
    MirrorRequest request;
    element value;
    // replaceAll is optional; absent or null leaves the default from MirrorRequest.
    if (member(root, "replaceAll", value) && !value.is_null()) {
        bool replaceAll = false;
        if (value.get(replaceAll) != simdjson::SUCCESS)
            throw BadRequest("\"replaceAll\" must be true or false.");
        request.replaceAll = replaceAll;
    }

    size_t index = 0;
    for (element entry : requireList(root, "upserts", false)) {
        const std::string path = itemPath("upserts", index++);
        if (entry.type() != element_type::OBJECT)
            fail(path, " must be an object.");
        MirrorUpsert upsert;
        upsert.table = requireTable(entry, path);
        upsert.id = requireIdText(entry, "id", path);
        element record;
        if (!member(entry, "data", record) || record.type() != element_type::OBJECT)
            fail(path, ".data must be the record as a JSON object.");
        // Stored as compact text with NUL characters replaced, ready for jsonb.
        upsert.json = jsonbText(record);
        request.upserts.push_back(std::move(upsert));
    }
    index = 0;
    for (element entry : requireList(root, "deletes", false)) {
        const std::string path = itemPath("deletes", index++);
        if (entry.type() != element_type::OBJECT)
            fail(path, " must be an object.");
        MirrorDelete removal;
        removal.table = requireTable(entry, path);
        removal.id = requireIdText(entry, "id", path);
        request.deletes.push_back(std::move(removal));
    }
    return request;
}

// Only checks the body; the vault route stores the body exactly as sent.
void checkVaultBody(std::string_view body)
{
    const element root = parseBody(body);
    element value;
    // The lambda shares value with the checks below and throws when the member is missing, not
    // text, not Base64 or the wrong length.
    auto bytesMember = [&](const char *name, size_t length) {
        std::string_view text;
        std::optional<std::string> bytes;
        if (member(root, name, value) && value.get(text) == simdjson::SUCCESS)
            bytes = fromBase64(text);
        if (!bytes || bytes->size() != length) {
            throw BadRequest(std::string("The wrapped key's ") + name + " must be "
                + std::to_string(length) + " bytes in Base64.");
        }
    };
    int64_t number = 0;
    // v may be any whole number up to MaxSafeInteger; its value is not otherwise used.
    if (!member(root, "v", value) || !readWholeNumber(value, MaxSafeInteger, number))
        throw BadRequest("The wrapped key's v must be a number.");
    bytesMember("salt", size_t(crypto::SaltLength));
    // Needs both the upper bound and isAllowedIterationCount to accept the number.
    if (!member(root, "iterations", value) || !readWholeNumber(value, crypto::MaxIterations, number)
        || !crypto::isAllowedIterationCount(number)) {
        throw BadRequest("The wrapped key's iterations must be a whole number from 1 to "
            + std::to_string(crypto::MaxIterations) + ".");
    }
    bytesMember("iv", size_t(crypto::IvLength));
    // The wrapped key is the key followed by its authentication tag.
    bytesMember("wrapped", size_t(crypto::KeyLength + crypto::TagLength));
}

void appendJsonString(QByteArray &out, std::string_view utf8)
{
    // Ids, device ids and store names are nearly always plain ASCII, which
    // the canonical writer would copy unchanged; anything else goes through it.
    const bool plain = std::all_of(utf8.begin(), utf8.end(),
        [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    // For example "notes" is written as "notes" in quotes with no escaping, while a\"b or an "é"
    // goes through JsonWriter.
    if (plain) {
        out.append('"');
        out.append(utf8.data(), qsizetype(utf8.size()));
        out.append('"');
        return;
    }
    records::JsonWriter::appendString(out, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

namespace {

void appendBase64Text(QByteArray &out, const std::string &bytes)
{
    out.append('"');
    appendBase64(out, bytes);
    out.append('"');
}

} // namespace

// Writes keys in a fixed order, and a deletion writes iv and data as null, which readItem accepts
// back.
void appendItemJson(QByteArray &out, const WireItem &item)
{
    out.append("{\"table\":");
    appendJsonString(out, item.table);
    out.append(",\"id\":");
    appendJsonString(out, item.id);
    if (item.deleted) {
        out.append(",\"iv\":null,\"data\":null,\"deleted\":true");
    } else {
        out.append(",\"iv\":");
        appendBase64Text(out, item.iv);
        out.append(",\"data\":");
        appendBase64Text(out, item.data);
        out.append(",\"deleted\":false");
    }
    out.append(",\"modifiedAt\":");
    records::JsonWriter::appendInteger(out, item.modifiedAt);
    out.append(",\"device\":");
    appendJsonString(out, item.device);
    out.append('}');
}

} // namespace quillor::server
