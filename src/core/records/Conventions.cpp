/*
 * Makes random record ids, checks the text shape of an id, and writes createdAt and updatedAt
 * timestamps from an injected Clock into whichever of those fields a record's schema has.
 */
#include "Conventions.h"

#include "CalendarText.h"
#include "Schema.h"

#include <QUuid>

namespace quillor::records {

QString Conventions::newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool Conventions::isUuid(QStringView text)
{
    // Accepts only the lower-case hyphenated 36-character form that QUuid produces: upper-case hex
    // or braces fail, and the version digit is not checked.
    if (text.size() != 36)
        return false;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

namespace {

void stamp(Record &record, QStringView field, qint64 ms)
{
    // Fields the schema lacks are skipped silently, so kinds without timestamps pass through
    // unchanged.
    const int position = record.schema().indexOf(field);
    if (position >= 0)
        record.set(position, Value::timestamp(ms));
}

} // namespace

void Conventions::stampCreated(Record &record, const Clock &clock)
{
    // Read once, so createdAt and updatedAt get exactly the same value.
    const qint64 now = clock.nowMs();
    stamp(record, u"createdAt", now);
    stamp(record, u"updatedAt", now);
}

void Conventions::stampUpdated(Record &record, const Clock &clock)
{
    stamp(record, u"updatedAt", clock.nowMs());
}

} // namespace quillor::records
