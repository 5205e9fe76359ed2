#pragma once

// The controller of the shopping list (singleton "Shopping"): the unticked
// items grouped by shop section, the basket, typed items, the item editor,
// clearing with undo, and making the list from this week, next week or both
// (always counted from today).

#include <QObject>
#include <QVariant>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::records {
class Record;
}

namespace quillor::meals {

class MealsStore;
class PlanPage;

class ShoppingPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(int basketCount READ basketCount NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantList basket READ basket NOTIFY changed)
    Q_PROPERTY(QStringList sections READ sections CONSTANT)

public:
    ShoppingPage(MealsStore &store, PlanPage &plan, Toasts &toasts, const settings::Formats &formats,
                 QObject *parent = nullptr);

    QString state() const;
    QString subtitle() const;
    int total() const;
    int basketCount() const;
    QVariantList groups() const;
    QVariantList basket() const;
    QStringList sections() const;

    Q_INVOKABLE bool addTyped(const QString &text);
    Q_INVOKABLE bool toggle(const QString &id);
    Q_INVOKABLE QVariantMap itemForm(const QString &id) const;
    // Empty when saved, else the message (also shown as a toast).
    Q_INVOKABLE QString saveItem(const QString &id, const QVariantMap &form);
    Q_INVOKABLE bool removeItem(const QString &id);
    Q_INVOKABLE bool clearTicked();
    Q_INVOKABLE QVariantMap clearAllConfirmation() const;
    Q_INVOKABLE bool clearAll();
    // "this", "next" or "both".
    Q_INVOKABLE bool makeFrom(const QString &period);

Q_SIGNALS:
    void changed();

private:
    QVariantMap row(const records::Record &item) const;

    MealsStore &m_store;
    PlanPage &m_plan;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
};

} // namespace quillor::meals
