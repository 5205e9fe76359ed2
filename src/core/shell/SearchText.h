#pragma once

// Text matching for the palette's record search, shared by every kind so
// that all modules find and rank the same way.

#include <QString>
#include <QStringList>

namespace quillor::shell {

class SearchText
{
public:
    // Canonical decomposition, diacritics removed, lower case: "Élan" → "elan".
    static QString normalise(const QString &text);
    // The normalised text split on white space, without empty tokens.
    static QStringList tokens(const QString &query);
    // A record's score for the tokens: per token 3 when the normalised title
    // holds it, else 1 when the normalised secondary text does, else the
    // record does not match (0); plus 2 when the title starts with the first
    // token. No tokens score 0.
    static double score(const QStringList &tokens, const QString &title, const QString &secondary);
};

} // namespace quillor::shell
