#pragma once

// The bill editor ("New bill" / "Edit bill") for QML (singleton
// `BillEditor`): the form as one map written field by field, the field
// messages, and saving with its toasts.
//
// Form fields: kind, name, amount (as typed), categoryId ("" for none),
// frequency, nextDueDate, customInterval (as typed), customUnit,
// paymentMethod, notes, active.

#include "Record.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::bills {

class FinanceStore;

class BillEditorController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString billId READ billId NOTIFY formChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY formChanged)
    Q_PROPERTY(QString submitText READ submitText NOTIFY formChanged)
    Q_PROPERTY(QVariantList frequencyChoices READ frequencyChoices CONSTANT)
    Q_PROPERTY(QVariantList unitChoices READ unitChoices CONSTANT)
    Q_PROPERTY(QVariantList methodChoices READ methodChoices CONSTANT)
    Q_PROPERTY(QVariantList categoryChoices READ categoryChoices NOTIFY formChanged)

public:
    BillEditorController(FinanceStore &store, const settings::Formats &formats, Toasts &toasts,
                         QObject *parent = nullptr);

    QVariantMap form() const { return m_form; }
    QVariantMap errors() const { return m_errors; }
    bool editing() const { return !m_billId.isEmpty(); }
    QString billId() const { return m_billId; }
    QString dialogTitle() const;
    QString submitText() const;
    QVariantList frequencyChoices() const;
    QVariantList unitChoices() const;
    QVariantList methodChoices() const;
    QVariantList categoryChoices() const;

    // Defaults (a monthly bill due today, active) with any presets given.
    // Presets may name a step to run after saving the new bill
    // ("afterSave", with "afterSaveFor": the id of the record it is for).
    Q_INVOKABLE void startNew(const QVariantMap &presets = {});
    using AfterSave = std::function<void(const QString &forId, const records::Record &bill)>;
    void setAfterSave(const QString &name, AfterSave step) { m_afterSaveSteps.insert(name, std::move(step)); }
    Q_INVOKABLE bool startEdit(const QString &id);
    Q_INVOKABLE void set(const QString &field, const QVariant &value);
    Q_INVOKABLE bool save();

Q_SIGNALS:
    void formChanged();
    void errorsChanged();

private:
    bool validate(qint64 *cents, int *interval);

    FinanceStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QString m_billId;
    QVariantMap m_form;
    QVariantMap m_errors;
    QHash<QString, AfterSave> m_afterSaveSteps;
    QString m_afterSave;
    QString m_afterSaveFor;
};

} // namespace quillor::bills
