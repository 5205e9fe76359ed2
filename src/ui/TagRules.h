#pragma once

// How the tag input turns typing into tags: trimmed, one leading "#"
// dropped, cut to 30 characters; a tag already there (ignoring case) is not
// added again; at most 20 tags. A QML singleton of plain functions.

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quillor::ui {

class TagRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int TagLength = 30;
    static constexpr int MaxTags = 20;

    using QObject::QObject;

    // The tag a typed text stands for; empty when nothing is left.
    Q_INVOKABLE static QString clean(const QString &typed);
    // The tags after adding what was typed (commas separate several):
    // {"tags": the new list, "full": true when a tag was left out because the
    // list already held `limit` tags}.
    Q_INVOKABLE static QVariantMap add(const QStringList &tags, const QString &typed, int limit = MaxTags);
    // The known tags worth offering while typing: not on the list already
    // (ignoring case) and holding the typed text (ignoring case), at most `max`.
    Q_INVOKABLE static QStringList offered(const QStringList &known, const QStringList &current,
                                           const QString &typed, int max = 8);
};

} // namespace quillor::ui
