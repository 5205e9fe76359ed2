/*
 * Turns the sample data JSON into strictly validated records that are ready to commit. Builder
 * makes two passes over the root object. The first gives every "$key" a fresh id. The second
 * resolves each record's placeholders, fills in missing ids and time stamps, validates the record
 * and drops those whose id the device already holds. Issued invoices are then numbered after the
 * highest numbers already stored for their year. build parses the bytes and runs one Builder;
 * idsOf lists the ids of the result, which the undo of a sample load removes.
 */
#include "SampleData.h"

#include "Catalogue.h"
#include "Clock.h"
#include "Conventions.h"
#include "Error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace quillor::portability {

using records::Record;

namespace {

// Marks a record's own key; the field is removed before validation, so it never reaches a stored
// record.
const QString KeyField = QStringLiteral("$key");

class Builder {
public:
    Builder(const QDate &today, const Clock &clock, const AllCollections &existing)
        : m_today(today)
        , m_clock(clock)
        , m_existing(existing)
    {
    }

    RecordsByKind build(const QJsonObject &root)
    {
        // Every "$key" gets its id first, so records may point at records
        // listed after them.
        for (auto kind = root.begin(); kind != root.end(); ++kind) {
            // Keys must be unique across all kinds, not just within one; a repeat throws before
            // any record is built.
            for (const QJsonValue &item : kind.value().toArray()) {
                const QString key = item.toObject().value(KeyField).toString();
                // Items without a key, including items that are not objects, get no entry.
                if (key.isEmpty())
                    continue;
                if (m_keys.contains(key))
                    throw Error::general(QStringLiteral("The sample key “%1” is used twice.").arg(key));
                m_keys.insert(key, records::Conventions::newId());
            }
        }

        RecordsByKind out;
        for (auto kind = root.begin(); kind != root.end(); ++kind) {
            const QString storeName = kind.key();
            // An unknown store name fails the whole build, so nothing partial is returned.
            const records::Schema schema = records::Catalogue::schema(storeName);
            if (schema.isNull())
                throw Error::general(QStringLiteral("The sample data names an unknown kind “%1”.").arg(storeName));
            // Ids the device already holds for this kind; sample records with one of these ids are
            // skipped below.
            QSet<QString> held;
            for (const Record &record : m_existing.records(storeName))
                held.insert(record.id());
            // One timestamp per kind, so every record of a kind gets the same default stamps.
            const QString now = m_clock.nowIso();
            QList<Record> list;
            int index = 0;
            for (const QJsonValue &item : kind.value().toArray()) {
                QJsonObject object = resolve(item).toObject();
                // The key is read from the raw item, so placeholder resolution never affects which
                // id is looked up.
                const QString key = item.toObject().value(KeyField).toString();
                object.remove(KeyField);
                // A keyed record always takes its pre-assigned id, overriding any id in the item,
                // so "@name" references resolved in any order point at it. An unkeyed record keeps
                // its own id or gets a fresh one.
                if (!key.isEmpty())
                    object.insert(QStringLiteral("id"), m_keys.value(key));
                else if (object.value(QStringLiteral("id")).toString().isEmpty())
                    object.insert(QStringLiteral("id"), records::Conventions::newId());
                // A stamp is added only when the schema has the field and the item leaves it out;
                // startedAt gets the same treatment below.
                for (const QString &stamp : { QStringLiteral("createdAt"), QStringLiteral("updatedAt") }) {
                    if (schema.indexOf(stamp) >= 0 && !object.contains(stamp))
                        object.insert(stamp, now);
                }
                if (schema.indexOf(u"startedAt") >= 0 && !object.contains(QStringLiteral("startedAt")))
                    object.insert(QStringLiteral("startedAt"), now);
                Record record;
                try {
                    record = schema.fromJsonObjectStrict(object);
                } catch (const Error &failure) {
                    // #N is the item's 0-based position in its kind's list, and the schema's
                    // sub-kind is passed on with the new message.
                    throw Error::validation(QStringLiteral("Sample %1 #%2, %3: %4")
                                                .arg(storeName)
                                                .arg(index)
                                                .arg(failure.subKind(), failure.message()),
                                            failure.subKind());
                }
                ++index;
                // Validation comes before this check, so an invalid record still fails the build
                // even when its id is already held.
                if (held.contains(record.id()))
                    continue;
                list.append(record);
            }
            // Numbering runs after held records are dropped, so only invoices being added take new
            // numbers.
            if (storeName == QLatin1String("bizInvoices"))
                list = numbered(schema, list);
            // Kinds that end up empty get no key in the result.
            if (!list.isEmpty())
                out.insert(storeName, list);
        }
        return out;
    }

private:
    // Walks arrays and objects depth first and resolves every string value; object keys, numbers,
    // booleans and null pass through unchanged.
    QJsonValue resolve(const QJsonValue &value) const
    {
        if (value.isArray()) {
            QJsonArray array;
            for (const QJsonValue &item : value.toArray())
                array.append(resolve(item));
            return array;
        }
        if (value.isObject()) {
            QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                it.value() = resolve(it.value());
            return object;
        }
        if (value.isString())
            return resolveText(value.toString());
        return value;
    }

    QJsonValue resolveText(const QString &text) const
    {
        // An "@" reference can name a key from any kind, but only keys collected in the first
        // pass.
        if (text.startsWith(QLatin1Char('@'))) {
            const QString key = text.mid(1);
            if (!m_keys.contains(key))
                throw Error::general(QStringLiteral("The sample data points at an unknown key “%1”.").arg(key));
            return m_keys.value(key);
        }
        // Text starting with neither "@" nor "$" is kept as ordinary text.
        if (!text.startsWith(QLatin1Char('$')))
            return text;
        if (text == QLatin1String("$new"))
            return records::Conventions::newId();
        static const QString categoryPrefix = QStringLiteral("$category:");
        // Matches the exact name against the categories already on the device, not the sample's
        // own, and returns the first match.
        if (text.startsWith(categoryPrefix)) {
            const QString name = text.mid(categoryPrefix.size());
            for (const Record &category : m_existing.records(QStringLiteral("categories"))) {
                if (category.value(u"name").toString() == name)
                    return category.id();
            }
            return QJsonValue::Null;
        }
        // An offset needs an explicit sign, so "$date5" does not match and throws. "$date-3"
        // captures "date" and "-3".
        static const QRegularExpression relative(QStringLiteral("^\\$(date|day|month|yearKey|year|at)([+-]\\d+)?$"));
        const QRegularExpressionMatch match = relative.match(text);
        if (!match.hasMatch())
            throw Error::general(QStringLiteral("The sample data has an unknown placeholder “%1”.").arg(text));
        const QString unit = match.captured(1);
        // toInt accepts the leading sign, so "+2" gives 2 and "-3" gives -3.
        const int offset = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
        if (unit == QLatin1String("date"))
            return m_today.addDays(offset).toString(Qt::ISODate);
        // $day and $year give numbers, while $date, $month and $yearKey give text.
        if (unit == QLatin1String("day"))
            return m_today.addDays(offset).day();
        if (unit == QLatin1String("month"))
            return m_today.addMonths(offset).toString(QStringLiteral("yyyy-MM"));
        if (unit == QLatin1String("yearKey"))
            return QString::number(m_today.year() + offset);
        if (unit == QLatin1String("year"))
            return m_today.year() + offset;
        // The only unit left is "at": now moved by whole days, as an ISO timestamp.
        return Clock::isoTimestamp(m_clock.now().addDays(offset));
    }

    // Issued invoices take the next free numbers of their year (the
    // "{YYYY}-{NNN}" form); drafts have none.
    QList<Record> numbered(const records::Schema &schema, QList<Record> invoices) const
    {
        // Highest stored sequence per year, taken only from existing invoices whose year and
        // sequence are both numbers.
        QHash<int, int> last;
        for (const Record &invoice : m_existing.records(QStringLiteral("bizInvoices"))) {
            const records::Value &year = invoice.value(u"year");
            const records::Value &sequence = invoice.value(u"sequence");
            if (year.isNumber() && sequence.isNumber())
                last[int(year.toDouble())] = qMax(last.value(int(year.toDouble())), int(sequence.toDouble()));
        }
        const int yearAt = schema.indexOf(u"year");
        const int sequenceAt = schema.indexOf(u"sequence");
        const int numberAt = schema.indexOf(u"number");
        // Invoices are numbered in list order; drafts are skipped and keep their fields as given.
        for (Record &invoice : invoices) {
            if (invoice.value(u"status").toString() == QLatin1String("draft"))
                continue;
            // The year comes from the issue date; an issueDate that does not parse gives an
            // invalid QDate, whose year() is 0.
            const int year = QDate::fromString(invoice.value(u"issueDate").toString(), Qt::ISODate).year();
            const int sequence = ++last[year];
            invoice.set(yearAt, records::Value(year));
            invoice.set(sequenceAt, records::Value(sequence));
            // If 2 is stored for a year, the next issued invoice of that year gets sequence 3 and
            // the number "YYYY-003"; sequences above 999 print in full.
            invoice.set(numberAt, records::Value(QStringLiteral("%1-%2").arg(year).arg(sequence, 3, 10, QLatin1Char('0'))));
            // A failure in this second strict validation propagates as the schema throws it,
            // without the kind and index prefix that build adds.
            invoice = schema.validateStrict(invoice);
        }
        return invoices;
    }

    QDate m_today;
    const Clock &m_clock;
    const AllCollections &m_existing;
    QHash<QString, QString> m_keys;
};

} // namespace

QByteArray SampleData::bundled()
{
    // Read from the Qt resource system; a resource that cannot be opened is a general error.
    QFile file(QStringLiteral(":/quillor/portability/sample-data.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error::general(QStringLiteral("Could not load sample data."));
    return file.readAll();
}

RecordsByKind SampleData::build(const QByteArray &json, const QDate &today, const Clock &clock,
                                const AllCollections &existing)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error and a valid document that is not an object give the same error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Error::general(QStringLiteral("The sample data is not a JSON object."));
    Builder builder(today, clock, existing);
    return builder.build(document.object());
}

QHash<QString, QStringList> SampleData::idsOf(const RecordsByKind &records)
{
    QHash<QString, QStringList> ids;
    // Each kind keeps its record order.
    for (auto it = records.begin(); it != records.end(); ++it) {
        QStringList list;
        for (const Record &record : *it)
            list.append(record.id());
        ids.insert(it.key(), list);
    }
    return ids;
}

} // namespace quillor::portability
