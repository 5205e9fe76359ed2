/*
 * Keeps short-lived messages as a flat Qt list model, each item with an increasing id and its own
 * single-shot timer that removes it when it fires. success, error and undoable build an item and
 * hand it to add, which assigns the id, starts the timer and appends a row. dismiss, clear and the
 * timers remove rows inside the model's begin/end notifications and then emit countChanged. Items
 * are found by id with a linear scan, so rows can shift freely as toasts leave.
 */
#include "Toasts.h"

#include "Error.h"

#include <QTimer>

namespace quillor {

Toasts::Toasts(QObject *parent)
    : QAbstractListModel(parent)
{
}

Toasts::~Toasts() = default;

int Toasts::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant Toasts::data(const QModelIndex &index, int role) const
{
    // A row past the end yields an empty QVariant instead of indexing out of range.
    if (!index.isValid() || index.row() >= int(m_items.size()))
        return {};
    const Item &item = m_items[size_t(index.row())];
    switch (role) {
    case IdRole:
        return item.id;
    case KindRole:
        return item.kind;
    case MessageRole:
    case Qt::DisplayRole:
        return item.message;
    case ActionLabelRole:
        return item.actionLabel;
    }
    return {};
}

QHash<int, QByteArray> Toasts::roleNames() const
{
    return {{IdRole, "toastId"}, {KindRole, "kind"}, {MessageRole, "message"}, {ActionLabelRole, "actionLabel"}};
}

int Toasts::success(const QString &message)
{
    Item item;
    item.kind = QStringLiteral("success");
    item.message = message;
    return add(std::move(item), DefaultDurationMs);
}

int Toasts::error(const QString &message, const QString &fallback)
{
    // Example: error("  Something went wrong.  ") trims to the generic text, so the fallback (here
    // genericFailure() itself) is shown, while error(" Disk full ") shows the message untrimmed.
    const QString shownFallback = fallback.isEmpty() ? genericFailure() : fallback;
    const QString trimmed = message.trimmed();
    Item item;
    item.kind = QStringLiteral("error");
    item.message = (trimmed.isEmpty() || trimmed == genericFailure()) ? shownFallback : message;
    return add(std::move(item), UndoDurationMs);
}

int Toasts::error(const Error &failure, const QString &fallback)
{
    return error(failure.message(), fallback);
}

QString Toasts::formFailure(const Error &failure)
{
    // A validation failure returns its message with no toast.
    if (failure.kind() == Error::Kind::Validation)
        return failure.message();
    const QString fallback = QStringLiteral("Could not save.");
    error(failure, fallback);
    // The toast goes through error()'s fallback rule, but the returned text falls back only when
    // the message is empty.
    return failure.message().isEmpty() ? fallback : failure.message();
}

int Toasts::undoable(const QString &message, std::function<void()> undo, const QString &doneMessage)
{
    Item item;
    item.kind = QStringLiteral("success");
    item.message = message;
    item.actionLabel = QStringLiteral("Undo");
    item.action = std::move(undo);
    // An explicitly passed empty text is also replaced by "Restored".
    item.doneMessage = doneMessage.isEmpty() ? QStringLiteral("Restored") : doneMessage;
    return add(std::move(item), UndoDurationMs);
}

void Toasts::dismiss(int id)
{
    // An id no longer present, as after a manual dismiss, is ignored.
    const int row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    // Moved out before the erase so the timer pointer outlives the row.
    Item item = std::move(m_items[size_t(row)]);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
    // dismiss can run from this timer's own timeout, so deleteLater keeps the timer alive until
    // that emission has returned.
    if (item.timer)
        item.timer->deleteLater();
    Q_EMIT countChanged();
}

void Toasts::clear()
{
    if (m_items.empty())
        return;
    beginResetModel();
    // The items leave m_items before the reset ends, so views requery an empty model. Their undo
    // functions are destroyed at the end of this scope.
    std::vector<Item> items = std::move(m_items);
    m_items.clear();
    endResetModel();
    for (Item &item : items)
        delete item.timer;
    Q_EMIT countChanged();
}

void Toasts::runAction(int id)
{
    const int row = rowOf(id);
    if (row < 0 || !m_items[size_t(row)].action)
        return;
    // Taken out before dismiss destroys the item; doneMessage is copied for the same reason.
    auto action = std::move(m_items[size_t(row)].action);
    const QString done = m_items[size_t(row)].doneMessage;
    // The undo toast goes first, even if the action throws; the outcome is then shown as a new
    // toast.
    dismiss(id);
    try {
        action();
        success(done);
    } catch (const Error &failure) {
        error(failure.message(), QStringLiteral("Could not undo."));
    } catch (const std::exception &) {
        // Other exceptions carry no user wording, so the empty message selects "Could not undo.".
        error(QString(), QStringLiteral("Could not undo."));
    }
}

QString Toasts::lastMessage() const
{
    return m_items.empty() ? QString() : m_items.back().message;
}

QString Toasts::lastKind() const
{
    return m_items.empty() ? QString() : m_items.back().kind;
}

int Toasts::add(Item item, int durationMs)
{
    // Ids start at 1 and are never reused by one instance.
    item.id = m_nextId++;
    item.timer = new QTimer(this);
    item.timer->setSingleShot(true);
    item.timer->setInterval(durationMs);
    const int id = item.id;
    // The lambda captures the id, not the row, because rows shift as earlier toasts leave.
    connect(item.timer, &QTimer::timeout, this, [this, id] { dismiss(id); });
    item.timer->start();
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.push_back(std::move(item));
    endInsertRows();
    Q_EMIT countChanged();
    return id;
}

int Toasts::rowOf(int id) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id)
            return int(i);
    }
    return -1;
}

} // namespace quillor
