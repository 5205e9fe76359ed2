#pragma once

// The folded form text search compares in: canonical decomposition, every
// combining diacritic mark removed, lower case ("Café" -> "cafe"), and the
// search terms of a query.

#include <QString>
#include <QStringList>

namespace quillor::tasks {

class TextFolding {
public:
    static QString fold(const QString &text);
    // The folded query split on white space, without empty terms.
    static QStringList terms(const QString &query);
    // Whether every term occurs in the folded text.
    static bool containsAll(const QString &foldedText, const QStringList &terms);
};

} // namespace quillor::tasks
