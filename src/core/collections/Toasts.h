#pragma once

// The toasts the window shows: short success and error messages and the
// undo toast. A list model on the GUI thread; the shell's ToastHost draws it
// (top centre on wide windows, bottom centre on narrow ones).

#include <QAbstractListModel>
#include <QString>

#include <functional>
#include <vector>

class QTimer;

namespace quillor {

class Error;

class Toasts : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, MessageRole, ActionLabelRole };

    static constexpr int DefaultDurationMs = 4000;
    static constexpr int UndoDurationMs = 6000;

    explicit Toasts(QObject *parent = nullptr);
    ~Toasts() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_items.size()); }

    Q_INVOKABLE int success(const QString &message);
    // Shows the failure's message; a missing or empty message, or the generic
    // "Something went wrong.", shows the fallback instead.
    Q_INVOKABLE int error(const QString &message, const QString &fallback = QString());
    int error(const Error &failure, const QString &fallback = QString());
    // A form's failed save: a check the user can fix is only returned, for
    // the form to show; any other failure also shows the error toast. The
    // returned text is the failure's message, else "Could not save.".
    QString formFailure(const Error &failure);
    // A success toast with an "Undo" action that stays UndoDurationMs. The
    // undo step may throw quillor::Error; success shows doneMessage, failure
    // an error toast with the failure's message or "Could not undo.".
    int undoable(const QString &message, std::function<void()> undo,
                 const QString &doneMessage = QStringLiteral("Restored"));

    Q_INVOKABLE void dismiss(int id);
    // Dismisses every toast and drops their undo steps (which hold the
    // records they would restore): locking leaves nothing of a record behind.
    void clear();
    Q_INVOKABLE void runAction(int id);
    // Test and inspection: the newest toast's message, or empty.
    Q_INVOKABLE QString lastMessage() const;
    Q_INVOKABLE QString lastKind() const;

    static QString genericFailure() { return QStringLiteral("Something went wrong."); }

Q_SIGNALS:
    void countChanged();

private:
    struct Item
    {
        int id = 0;
        QString kind;
        QString message;
        QString actionLabel;
        std::function<void()> action;
        QString doneMessage;
        QTimer *timer = nullptr;
    };
    int add(Item item, int durationMs);
    int rowOf(int id) const;

    std::vector<Item> m_items;
    int m_nextId = 1;
};

} // namespace quillor
