#pragma once

// The cards of the media page as a list model: it holds the shown items
// (shared record handles, no copies) and builds a card's texts only when
// the list asks for that row, so a refresh over thousands of matches costs
// the filtering and sorting alone. One role, `cardData`: the card as a map
// {id, kind, icon, color, title, creator, status, statusLabel, rating,
// dateText, highlights, tags}.

#include "Record.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

namespace quillor::settings {
class Formats;
}

namespace quillor::media {

class MediaCards : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit MediaCards(const settings::Formats &formats, QObject *parent = nullptr);

    enum Role { CardRole = Qt::UserRole + 1 };

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    // The card of a row (empty out of range).
    QVariantMap card(int row) const;
    // Replaces the shown items.
    void setItems(QList<records::Record> items);

Q_SIGNALS:
    void countChanged();

private:
    const settings::Formats &m_formats;
    QList<records::Record> m_items;
};

} // namespace quillor::media
