/*
 * Builds shared Type descriptions by chaining Type combinators (text, list, trimmed, min, max,
 * pattern, check, withDefault, orNull) and supplies the prefix tests that the check lambdas call.
 * A caller's empty message is passed on as is, except in webLink(), which substitutes its own
 * sentence. The pattern and check types carry fixed user-facing wording.
 */
#include "FieldTypes.h"

#include "CalendarText.h"
#include "Value.h"

#include <QVariantList>

namespace quillor::records {

Type FieldTypes::id()
{
    return Type::text().min(1);
}

Type FieldTypes::link()
{
    return Type::text().orNull();
}

Type FieldTypes::links()
{
    // Built exactly like texts(); the two differ only in name. The default is an empty list, not
    // null.
    return Type::list(Type::text()).withDefault(QVariantList {});
}

Type FieldTypes::texts()
{
    return Type::list(Type::text()).withDefault(QVariantList {});
}

Type FieldTypes::name(int max, const QString &missing, const QString &tooLong)
{
    // min and max take separate messages, so a blank name and an overlong one can report
    // differently.
    return Type::text().trimmed().min(1, missing).max(max, tooLong);
}

Type FieldTypes::optionalText(int max, const QString &tooLong)
{
    return Type::text().max(max, tooLong).withDefault(QString());
}

Type FieldTypes::trimmedText(int max, const QString &tooLong)
{
    return Type::text().trimmed().max(max, tooLong).withDefault(QString());
}

Type FieldTypes::color(const QString &byDefault)
{
    return Type::text()
        .pattern(QStringLiteral("#[0-9A-Fa-f]{6}"), QStringLiteral("Choose one of the colours."))
        .withDefault(byDefault);
}

Type FieldTypes::webLink(int max, const QString &message)
{
    return Type::text()
        .trimmed()
        .max(max)
        .check([](const Value &value) { return isWebLink(value.textView()); },
            message.isEmpty() ? QStringLiteral("Links start with https:// or http://") : message)
        .withDefault(QString());
}

Type FieldTypes::picture()
{
    // Only the "data:image/" prefix is tested; the rest of the text is not decoded.
    return Type::text().check([](const Value &value) { return isPicture(value.textView()); },
        QStringLiteral("Choose an image file (JPEG, PNG, HEIC or WebP)."));
}

Type FieldTypes::dataAddress()
{
    return Type::text().check([](const Value &value) { return isDataAddress(value.textView()); },
        QStringLiteral("This file could not be read."));
}

Type FieldTypes::dayKey()
{
    return Type::text().check(
        [](const Value &value) {
            const QStringView text = value.textView();
            qint32 days = 0;
            // Needs exactly ten characters as well as a successful parseDate, so a stored key
            // always has the "yyyy-MM-dd" width; the parsed day count is thrown away.
            return text.size() == 10 && CalendarText::parseDate(text, days);
        },
        QStringLiteral("Use a date like 2026-01-31."));
}

Type FieldTypes::monthKey()
{
    // Example: "2026-01" and "2026-12" match, while "2026-00" and "2026-13" do not.
    return Type::text().pattern(
        QStringLiteral("[0-9]{4}-(0[1-9]|1[0-2])"), QStringLiteral("Use a month like 2026-01."));
}

Type FieldTypes::yearKey()
{
    return Type::text().pattern(
        QStringLiteral("[0-9]{4}"), QStringLiteral("Use a year like 2026."));
}

bool FieldTypes::isWebLink(QStringView text)
{
    return text.isEmpty() || text.startsWith(u"http://", Qt::CaseInsensitive)
        || text.startsWith(u"https://", Qt::CaseInsensitive);
}

bool FieldTypes::isPicture(QStringView text)
{
    return text.startsWith(u"data:image/", Qt::CaseInsensitive);
}

bool FieldTypes::isDataAddress(QStringView text)
{
    return text.startsWith(u"data:", Qt::CaseInsensitive);
}

} // namespace quillor::records
