#pragma once

// The list editor's form ("New list" / "Edit list"): name and colour, the
// name's message, and saving through the store with its toast. A new list's
// page opens once it is created (through the navigate hook the composition
// root gives).

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace quillor {
class Toasts;
}

namespace quillor::tasks {

class TaskStore;

class ListEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString listId READ listId NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY formChanged)
    // The message under the name, or empty.
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY formChanged)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString submitText READ submitText NOTIFY formChanged)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    using Navigate = std::function<void(const QString &path)>;

    ListEditorController(TaskStore &store, Toasts &toasts, QObject *parent = nullptr);

    void setNavigate(Navigate navigate) { m_navigate = std::move(navigate); }

    QString listId() const { return m_listId; }
    bool editing() const { return !m_listId.isEmpty(); }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString color() const { return m_color; }
    void setColor(const QString &color);
    QString nameError() const { return m_nameError; }
    QString dialogTitle() const;
    QString description() const;
    QString submitText() const;
    QStringList colors() const;

    // An empty form with the colour offered to the next list.
    Q_INVOKABLE void startNew();
    // The list's form; false (and a toast) when it is gone.
    Q_INVOKABLE bool startEdit(const QString &id);
    // Writes the list with its toast; true when the dialog may close.
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void formChanged();
    void errorChanged();

private:
    void setNameError(const QString &message);

    TaskStore &m_store;
    Toasts &m_toasts;
    Navigate m_navigate;
    QString m_listId;
    QString m_name;
    QString m_color;
    QString m_nameError;
};

} // namespace quillor::tasks
