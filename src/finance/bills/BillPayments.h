#pragma once

// The two payment dialogs for QML (singleton `BillPayments`): paying with
// details ("Mark {name} as paid": paid on, amount paid) and a bill's payment
// history with "Mark unpaid" for the latest payment and "Remove" for older
// ones, each with its confirmation texts and undoable toasts.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::bills {

class FinanceStore;

class BillPayments : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString billId READ billId NOTIFY changed)
    Q_PROPERTY(QString payTitle READ payTitle NOTIFY changed)
    Q_PROPERTY(QString payText READ payText NOTIFY changed)
    Q_PROPERTY(QString paidOn READ paidOn WRITE setPaidOn NOTIFY changed)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY changed)
    Q_PROPERTY(QString historyTitle READ historyTitle NOTIFY changed)
    Q_PROPERTY(QString historyText READ historyText NOTIFY changed)
    // Newest due date first: {paymentId, amount, line, latest}.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)

public:
    BillPayments(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString billId() const { return m_billId; }
    QString payTitle() const;
    QString payText() const;
    QString paidOn() const { return m_paidOn; }
    void setPaidOn(const QString &date);
    QString amount() const { return m_amount; }
    void setAmount(const QString &amount);
    QVariantMap errors() const { return m_errors; }
    QString historyTitle() const;
    QString historyText() const;
    QVariantList history() const;

    // The bill the dialogs are about; false when it is gone.
    Q_INVOKABLE bool start(const QString &billId);
    // Pays with the form's date and amount; false keeps the dialog open.
    Q_INVOKABLE bool pay();
    // "Mark as unpaid?" and its text for a payment of the history.
    Q_INVOKABLE QVariantMap unpaidConfirmation(const QString &paymentId) const;
    Q_INVOKABLE bool markUnpaid(const QString &paymentId);

Q_SIGNALS:
    void changed();

private:
    FinanceStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QString m_billId;
    QString m_paidOn;
    QString m_amount;
    QVariantMap m_errors;
};

} // namespace quillor::bills
