#include "TextFolding.h"

namespace quillor::tasks {

namespace {

bool isAscii(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString TextFolding::fold(const QString &text)
{
    // Plain ASCII has nothing to decompose: only its case changes.
    if (isAscii(text))
        return text.toLower();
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
