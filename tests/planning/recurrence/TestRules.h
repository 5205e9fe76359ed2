#pragma once

// Rules and dates written the way they are stored, for readable test tables.

#include "RecurrenceRule.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>

namespace quillor::testing {

inline RecurrenceRule rule(const QString &json)
{
    return RecurrenceRule::fromJsonObject(QJsonDocument::fromJson(json.toUtf8()).object());
}

inline QDate date(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

inline QString text(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace quillor::testing
