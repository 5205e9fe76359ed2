/*
 * Serves the media page's cards as a flat one-role list model over record handles, turning a
 * record into its card map only when data or card asks for that row. setItems swaps the whole list
 * under a model reset, so views drop every row and ask again. count follows the list and is
 * signalled only when it changes.
 */
#include "MediaCards.h"

#include "Formats.h"
#include "GrowthSchemas.h"
#include "MediaRules.h"

namespace quillor::media {

using records::Record;
using records::Value;
namespace MF = growth::MediaField;

MediaCards::MediaCards(const settings::Formats &formats, QObject *parent)
    : QAbstractListModel(parent)
    , m_formats(formats)
{
}

int MediaCards::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant MediaCards::data(const QModelIndex &index, int role) const
{
    if (role != CardRole || !index.isValid())
        return {};
    return card(index.row());
}

QHash<int, QByteArray> MediaCards::roleNames() const
{
    return { { CardRole, QByteArrayLiteral("cardData") } };
}

QVariantMap MediaCards::card(int row) const
{
    if (row < 0 || row >= m_items.size())
        return {};
    const Record &item = m_items.at(row);
    const QString kind = item.text(MF::Kind);
    const QString status = item.text(MF::Status);
    QString dateText;
    // The date line follows the status: the start date while in progress, the finish date once
    // done or abandoned. Other statuses, or a missing date, leave it empty.
    if (status == QLatin1String("inProgress") && !item.text(MF::StartedOn).isEmpty())
        dateText = QStringLiteral("Since ") + m_formats.date(item.text(MF::StartedOn));
    else if (status == QLatin1String("done") && !item.text(MF::FinishedOn).isEmpty())
        dateText = QStringLiteral("Finished ") + m_formats.date(item.text(MF::FinishedOn));
    else if (status == QLatin1String("abandoned") && !item.text(MF::FinishedOn).isEmpty())
        dateText = QStringLiteral("Stopped ") + m_formats.date(item.text(MF::FinishedOn));
    QStringList tags;
    for (const Value &tag : item.list(MF::Tags)) {
        // At most three tags reach the card, each prefixed with '#'.
        if (tags.size() == 3)
            break;
        tags.append(QLatin1Char('#') + tag.toString());
    }
    return {
        { QStringLiteral("id"), item.id() },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("icon"), MediaRules::kindIcon(kind) },
        { QStringLiteral("color"), MediaRules::kindColor(kind) },
        { QStringLiteral("title"), item.text(MF::Title) },
        { QStringLiteral("creator"), item.text(MF::Creator) },
        { QStringLiteral("status"), status },
        { QStringLiteral("statusLabel"), MediaRules::statusLabel(status, kind) },
        { QStringLiteral("rating"), item.at(MF::Rating).isEmptyValue() ? 0 : int(item.integer(MF::Rating)) },
        { QStringLiteral("dateText"), dateText },
        { QStringLiteral("highlights"), int(item.at(MF::Highlights).listSize()) },
        { QStringLiteral("tags"), tags },
    };
}

void MediaCards::setItems(QList<Record> items)
{
    const int before = count();
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
    // countChanged fires only on a new size; replacing 5 items with 5 others resets the rows
    // without it.
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace quillor::media
