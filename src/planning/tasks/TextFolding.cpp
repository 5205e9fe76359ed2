#include "TextFolding.h"

#include <array>

namespace quillor::tasks {

namespace {

// The full fold: canonical decomposition, combining marks dropped, lower case.
QString foldFully(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        const QChar::Category category = ch.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
            continue;
        kept.append(ch);
    }
    return kept.toLower();
}

// Latin letters up to U+024F decompose into one base letter and marks, on
// their own and whatever stands beside them, so each folds to one known
// character. The table holds that character, worked out once by the full
// fold; 0 where a character folds to anything else.
constexpr char16_t TableEnd = 0x250;

const std::array<char16_t, TableEnd> &latinTable()
{
    static const std::array<char16_t, TableEnd> table = [] {
        std::array<char16_t, TableEnd> folded {};
        for (char16_t code = 0; code < TableEnd; ++code) {
            const QString one = foldFully(QString(QChar(code)));
            folded[code] = one.size() == 1 ? one.at(0).unicode() : 0;
        }
        return folded;
    }();
    return table;
}

} // namespace

QString TextFolding::fold(const QString &text)
{
    const std::array<char16_t, TableEnd> &table = latinTable();
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        const char16_t mapped = code < TableEnd ? table[code] : 0;
        if (mapped == 0 && code != 0)
            return foldFully(text);
        out[i] = mapped;
    }
    return folded;
}

QStringList TextFolding::terms(const QString &query)
{
    QStringList result;
    const QString folded = fold(query);
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (space && start >= 0) {
            result.append(folded.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

bool TextFolding::containsAll(const QString &foldedText, const QStringList &terms)
{
    for (const QString &term : terms) {
        if (!foldedText.contains(term))
            return false;
    }
    return true;
}

} // namespace quillor::tasks
