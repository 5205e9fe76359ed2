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
    // The same score over texts normalised already (search indexes keep
    // them, so a keystroke does not fold every record again).
    static double scoreNormalised(const QStringList &tokens, QStringView title, QStringView secondary);
    // A window of `width` characters of the text around the first token (in
    // query order) that occurs in it, white space runs folded to one space:
    // the whole text when it is no longer than `width`; else starting a
    // third of the width before the hit, clamped to the text, with "…" where
    // it is cut; without a hit the first `width` characters and "…".
    static QString snippet(const QString &text, const QStringList &tokens, int width);
};

} // namespace quillor::shell
