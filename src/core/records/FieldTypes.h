#pragma once

// Field types that many record kinds share, built from the Type combinators:
// ids and links, free texts with a limit, colours, web links, pictures kept
// inside records, and the natural keys (a day, a month, a year).
//
//     { "notes", FieldTypes::optionalText(2000) },
//     { "areaId", FieldTypes::link() },
//     { "id", FieldTypes::yearKey() },

#include "Type.h"

#include <QString>

namespace quillor::records {

class FieldTypes {
public:
    // A record's own id: non-empty text.
    static Type id();
    // The id of another record, or null (the default).
    static Type link();
    // Ids of other records, in order; empty by default.
    static Type links();
    // Texts such as tags; empty list by default.
    static Type texts();
    // Required text, trimmed, 1 to max characters.
    static Type name(int max, const QString &missing = {}, const QString &tooLong = {});
    // Text of at most max characters, "" by default; trimmed when asked.
    static Type optionalText(int max, const QString &tooLong = {});
    static Type trimmedText(int max, const QString &tooLong = {});
    // "#" and six hexadecimal digits, with the default given.
    static Type color(const QString &byDefault);
    // Trimmed text of at most max characters, "" by default; when not empty
    // it starts with "http://" or "https://" (any letter case).
    static Type webLink(int max, const QString &message = {});
    // A picture kept inside the record: a data address of an image
    // ("data:image/...").
    static Type picture();
    // A whole file kept inside the record: an RFC 2397 data address
    // ("data:" media type ";base64," Base64 text).
    static Type dataAddress();

    // Natural keys. A day "yyyy-MM-dd" that exists in the calendar; a month
    // "yyyy-MM" (01 to 12); a year of four digits.
    static Type dayKey();
    static Type monthKey();
    static Type yearKey();

    static bool isWebLink(QStringView text);
    static bool isPicture(QStringView text);
    static bool isDataAddress(QStringView text);
};

} // namespace quillor::records
