#pragma once

// Our compact JSON writer: members in the order they are written (QJsonDocument
// would sort them), no white space, UTF-8.
//
// Numbers: integers as integers; other numbers in the shortest form that reads
// back to the same double, written the way JavaScript writes numbers (1.5,
// 0.000001, 1e-7, 1e+21; integral values without a decimal point). Texts are
// escaped as JSON requires (quote, backslash, control characters); a lone
// surrogate, which has no UTF-8 form, is written as U+FFFD so that whatever
// we write our own reader reads back.
//
//     QByteArray out;
//     JsonWriter json(out);
//     json.beginObject();
//     json.key("format"); json.value("quillor-backup");
//     json.key("data"); json.beginArray(); json.value(record); json.endArray();
//     json.endObject();

#include "Value.h"

#include <QByteArray>
#include <QVarLengthArray>

namespace quillor::records {

class Record;

class JsonWriter
{
public:
    explicit JsonWriter(QByteArray &out) : m_out(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QStringView name);
    void key(const char *latin1Name);
    void value(const Value &value);
    void value(const Record &record);
    void value(const char *utf8);
    // Already encoded JSON, written as one value.
    void raw(QByteArrayView json);

    static void appendString(QByteArray &out, QStringView text);
    static void appendInteger(QByteArray &out, qint64 number);
    static void appendNumber(QByteArray &out, double number);
    // Absent values are written as null here; records leave absent fields out.
    static void appendValue(QByteArray &out, const Value &value);
    static void appendRecord(QByteArray &out, const Record &record);

private:
    void separate();

    QByteArray &m_out;
    QVarLengthArray<bool, 16> m_first; // per open object or array: nothing written yet
    bool m_afterKey = false;
};

} // namespace quillor::records
