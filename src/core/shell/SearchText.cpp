/*
 * Folds text so matching ignores accents and case, splits a query into tokens, scores a record
 * against the tokens and cuts a display snippet around the first match. normalise is the base for
 * the others: tokens() normalises the query, score() normalises the title and secondary text
 * before calling scoreNormalised(), and snippet() searches the normalised text but cuts its window
 * from the space-collapsed original. Tokens match by plain contains(), so they must be folded the
 * same way as the texts, which tokens() does.
 */
#include "SearchText.h"

#include <QRegularExpression>

namespace quillor::shell {

QString SearchText::normalise(const QString &text)
{
    // Form D splits a precomposed letter into its base letter and combining marks ("é" becomes "e"
    // plus an accent mark), so dropping non-spacing marks below removes the accent and keeps the
    // letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        if (ch.category() != QChar::Mark_NonSpacing)
            result.append(ch);
    }
    // Lower-casing comes after the marks are gone, so "Élan" ends as "elan".
    return result.toLower();
}

QStringList SearchText::tokens(const QString &query)
{
    // Static, so the pattern is compiled once rather than on every keystroke.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return normalise(query).split(whiteSpace, Qt::SkipEmptyParts);
}

double SearchText::score(const QStringList &tokens, const QString &title, const QString &secondary)
{
    if (tokens.isEmpty())
        return 0;
    return scoreNormalised(tokens, normalise(title), normalise(secondary));
}

double SearchText::scoreNormalised(const QStringList &tokens, QStringView normalTitle, QStringView normalSecondary)
{
    if (tokens.isEmpty())
        return 0;
    double total = 0;
    for (const QString &token : tokens) {
        // Tokens act as AND: one token found in neither text makes the whole record 0. Example:
        // tokens ["tax", "form"], title "Tax return", secondary "paper form" give 3 + 1, plus 2
        // below because the title starts with "tax", so 6.
        if (normalTitle.contains(token))
            total += 3;
        else if (normalSecondary.contains(token))
            total += 1;
        else
            return 0;
    }
    // Only the first token can earn the start-of-title bonus.
    if (normalTitle.startsWith(tokens.constFirst()))
        total += 2;
    return total;
}

QString SearchText::snippet(const QString &text, const QStringList &tokens, int width)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QString collapsed = QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
    if (collapsed.size() <= width)
        return collapsed;
    // The normalised text, with the place in `collapsed` each of its
    // characters came from (decomposition can change the length).
    QString normal = normalise(collapsed);
    QList<qsizetype> origin;
    // When folding kept the length, each position in normal is taken to be the same position in
    // collapsed, and no map is built.
    const bool samePlaces = normal.size() == collapsed.size();
    if (!samePlaces)
        normal.clear();
    // Otherwise each character is folded on its own, with a surrogate pair kept as one unit, and
    // every folded character records where its source began. If collapsed[3] folds to two
    // characters, origin gets 3 twice.
    for (qsizetype i = 0; !samePlaces && i < collapsed.size();) {
        const qsizetype length = collapsed.at(i).isHighSurrogate() && i + 1 < collapsed.size() ? 2 : 1;
        const QString folded = normalise(collapsed.mid(i, length));
        for (qsizetype k = 0; k < folded.size(); ++k)
            origin.append(i);
        normal += folded;
        i += length;
    }
    qsizetype hit = -1;
    for (const QString &token : tokens) {
        const qsizetype at = normal.indexOf(token);
        if (at >= 0) {
            hit = samePlaces ? at : origin.at(at);
            break;
        }
    }
    if (hit < 0) {
        // With no hit, trailing spaces are cut before the ellipsis, so the result never ends in "
        // …".
        QString head = collapsed.left(width);
        while (!head.isEmpty() && head.back().isSpace())
            head.chop(1);
        return head + QStringLiteral("…");
    }
    // Example: width 30, text length 200, hit at 100 gives start 90. A hit at 190 gives 180, which
    // is clamped to 170 so the window still holds 30 characters.
    qsizetype start = qMax<qsizetype>(0, hit - width / 3);
    start = qMin<qsizetype>(start, collapsed.size() - width);
    QString window = collapsed.mid(start, width);
    // The ellipses are added outside the width, so the result can be up to width + 2 characters.
    if (start > 0)
        window.prepend(QStringLiteral("…"));
    if (start + width < collapsed.size())
        window.append(QStringLiteral("…"));
    return window;
}

} // namespace quillor::shell
