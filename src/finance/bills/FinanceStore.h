#pragma once

// Bills, their payments and the categories, in one combined store (stores
// `bills`, `payments`, `categories`): every change of several records (a
// payment and the bill's next due date) is one transaction, and a failed
// write puts all three lists back. The eight default categories are seeded
// once, with fixed ids and without change entries, together with their flag
// "financeCategoriesSeeded".

#include "CombinedStore.h"

#include <QDate>

#include <optional>

namespace quillor::settings {
class Formats;
}

namespace quillor::bills {

class FinanceStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { BillsKind = 0, PaymentsKind = 1, CategoriesKind = 2 };

    struct Paying {
        records::Record payment;
        records::Record bill; // as it is now
    };
    struct Undone {
        records::Record payment;
        records::Record billBefore; // the bill before it was moved back, or null
        bool movedBack = false;
    };
    struct RemovedCategory {
        records::Record category;
        QList<records::Record> bills; // as they were
    };

    FinanceStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                 QObject *parent = nullptr);

    const QList<records::Record> &bills() const { return items(BillsKind); }
    const QList<records::Record> &payments() const { return items(PaymentsKind); }
    const QList<records::Record> &categories() const { return items(CategoriesKind); }
    records::Record findBill(const QString &id) const { return find(BillsKind, id); }
    records::Record findCategory(const QString &id) const { return find(CategoriesKind, id); }
    // The bill's latest payment (latest paid date, then latest creation), or
    // null. Worked out for all bills at once and kept until payments change.
    records::Record latestPayment(const QString &billId) const;
    const QHash<QString, records::Record> &latestPayments() const;
    QDate today() const;

    // Fields by name: name, kind, amountCents, categoryId, frequency,
    // customInterval, customUnit, nextDueDate, paymentMethod, notes, active.
    records::Record createBill(const QVariantMap &fields);
    records::Record updateBill(const QString &id, const QVariantMap &changes);
    records::Record deleteBill(const QString &id);
    void restoreBill(const records::Record &bill);
    QList<records::Record> deleteBills(const QStringList &ids);

    // Pays the oldest unpaid due date: the payment and the bill moved on (or
    // a one-off bill paid), in one write.
    Paying markPaid(const QString &billId, const std::optional<QDate> &paidDate = {},
                    const std::optional<qint64> &amountCents = {});
    // Deletes the payment; moves the bill back when it was its latest one.
    Undone undoPayment(const QString &paymentId);
    void restorePayment(const records::Record &payment, const records::Record &bill = {});
    QList<records::Record> deletePayments(const QStringList &ids);

    records::Record createCategory(const QString &name, const QString &color,
                                   const std::optional<qint64> &budgetCents = {});
    records::Record updateCategory(const QString &id, const QVariantMap &changes);
    // Moves its bills to no category; returns what undo puts back.
    RemovedCategory deleteCategory(const QString &id);
    void restoreCategory(const RemovedCategory &removed);
    // The default categories whose names do not exist yet (ignoring case),
    // with new ids, counting on after the existing order; what was added.
    QList<records::Record> addSuggestedCategories();

    void importData(const QList<records::Record> &bills, const QList<records::Record> &payments,
                    const QList<records::Record> &categories);
    using CombinedStore::clearAll;

private:
    void requireUniqueCategoryName(const QString &name, const QString &exceptId) const;

    const settings::Formats &m_formats;
    mutable QHash<QString, records::Record> m_latestPayments;
    mutable bool m_latestKnown = false;
};

} // namespace quillor::bills
