#include "SearchText.h"

#include <QRegularExpression>

namespace quillor::shell {

QString SearchText::normalise(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar ch : decomposed) {
        if (ch.category() != QChar::Mark_NonSpacing)
            result.append(ch);
    }
    return result.toLower();
}

QStringList SearchText::tokens(const QString &query)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    return normalise(query).split(whiteSpace, Qt::SkipEmptyParts);
}

double SearchText::score(const QStringList &tokens, const QString &title, const QString &secondary)
{
    if (tokens.isEmpty())
        return 0;
    const QString normalTitle = normalise(title);
    const QString normalSecondary = normalise(secondary);
    double total = 0;
    for (const QString &token : tokens) {
        if (normalTitle.contains(token))
            total += 3;
        else if (normalSecondary.contains(token))
            total += 1;
        else
            return 0;
    }
    if (normalTitle.startsWith(tokens.constFirst()))
        total += 2;
    return total;
}

} // namespace quillor::shell
