#pragma once

// The books of the one-person business: the profile, clients, time entries,
// business files (logo and receipts), invoices with credit invoices, and
// expenses, in one store so that every operation that touches several kinds
// (an invoice and the time entries it bills, a client and its entries, a
// record and the file it points at) is written in ONE transaction.
//
// Errors are quillor::Error: the locked error, "That <thing> no longer
// exists.", the invoice rules' own messages, and validation errors of the
// schemas.

#include "BooksRules.h"
#include "CombinedStore.h"

#include <QDate>

namespace quillor::settings {
class Formats;
}

namespace quillor::business {

// A file picked in a form, held until the form is saved.
struct PickedFile {
    QString name;
    QString type;
    qint64 size = 0;
    QString dataUrl;
};

// What a form does with its file: keep the stored one, replace it with a
// picked one, or clear it.
struct FileChange {
    enum Action { Keep, Replace, Clear };
    Action action = Keep;
    PickedFile file;
    static FileChange keep() { return {}; }
    static FileChange replace(PickedFile file) { return { Replace, std::move(file) }; }
    static FileChange clear() { return { Clear, {} }; }
};

class BooksStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Profile = 0, Clients, TimeEntries, Files, Invoices, Expenses };

    BooksStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
               QObject *parent = nullptr);

    const QList<records::Record> &clients() const { return items(Clients); }
    const QList<records::Record> &timeEntries() const { return items(TimeEntries); }
    const QList<records::Record> &files() const { return items(Files); }
    const QList<records::Record> &invoices() const { return items(Invoices); }
    const QList<records::Record> &expenses() const { return items(Expenses); }
    records::Record findClient(const QString &id) const { return find(Clients, id); }
    records::Record findEntry(const QString &id) const { return find(TimeEntries, id); }
    records::Record findFile(const QString &id) const { return find(Files, id); }
    records::Record findInvoice(const QString &id) const { return find(Invoices, id); }
    records::Record findExpense(const QString &id) const { return find(Expenses, id); }

    QDate today() const;
    qint64 nowMs() const;
    const settings::Formats &formats() const { return m_formats; }

    // --- profile -------------------------------------------------------------
    // The stored profile, or one of all defaults stamped now.
    records::Record profile() const;
    // Merges the fields over the current profile; a new logo is stored, the
    // profile saved and the old logo removed together, or nothing changes.
    records::Record saveProfile(const QVariantMap &fields, const FileChange &logo = FileChange::keep());

    // --- clients -------------------------------------------------------------
    records::Record saveClient(const QString &id, const QVariantMap &fields);
    void setArchived(const QString &id, bool archived);
    int invoiceCount(const QString &clientId) const;
    struct RemovedClient {
        records::Record client;
        QList<records::Record> entries; // as they were, with the client link
    };
    // Refused while the client has invoices. Clears the link on its time
    // entries and removes the client in one write.
    RemovedClient deleteClient(const QString &id);
    void restoreClient(const RemovedClient &removed);

    // --- time ----------------------------------------------------------------
    records::Record saveTimeEntry(const QString &id, const QVariantMap &fields);
    // Refused for an invoiced entry.
    records::Record deleteTimeEntry(const QString &id);
    void restoreTimeEntry(const records::Record &entry);
    records::Record runningEntry() const;
    // The running entry is stopped and the new one started in one write.
    records::Record startTimer(const QString &clientId, const QString &project, const QString &description,
                               const QDate &date, bool billable = true);
    records::Record stopTimer(const QString &id, std::optional<qint64> atMs = std::nullopt);

    // --- invoices ------------------------------------------------------------
    records::Record newLine(const QVariantMap &fields = {}) const;
    QList<records::Record> linesFromTime(const QList<records::Record> &entries, qint64 priceCents) const;
    records::Record createDraft(const QDate &issueDate, const QString &clientId, const QList<records::Record> &lines);
    // Fields by name; "lines" as a list of line maps.
    records::Record updateDraft(const QString &id, const QVariantMap &fields);
    // Issues a draft (an invoice or a credit invoice). An issued credit
    // marks the invoice it credits as credited and releases its hours, in
    // the same write.
    records::Record issue(const QString &id);
    records::Record setPaid(const QString &id, const QDate &date);
    records::Record makeCredit(const QString &id, const QDate &date);
    records::Record deleteDraft(const QString &id);
    // Refused (nothing changes) when one of its hours is on another invoice
    // by now.
    void restoreDraft(const records::Record &draft);
    // The credit invoices (draft or issued) that point at this invoice.
    QList<records::Record> creditsOf(const QString &invoiceId) const;

    // --- expenses ------------------------------------------------------------
    records::Record saveExpense(const QString &id, const QVariantMap &fields,
                                const FileChange &receipt = FileChange::keep());
    // The expense and its receipt file, removed together.
    struct RemovedExpense {
        records::Record expense;
        records::Record receipt;
    };
    RemovedExpense deleteExpense(const QString &id);
    void restoreExpense(const RemovedExpense &removed);

    // Imports for sample data and tests.
    void importKind(Kind kind, const QList<records::Record> &records) { importData(kind, records); }
    using CombinedStore::clearAll;

private:
    records::Record requireInvoice(const QString &id) const;
    records::Record requireDraft(const QString &id) const;
    records::Record fileRecord(const PickedFile &file) const;
    // Adds the file change to `changes`; returns the field value to store.
    records::Value applyFile(collections::ChangeSet &changes, const FileChange &change,
                             const QString &currentId) const;
    records::Record stamped(records::Record record) const;

    const settings::Formats &m_formats;
};

} // namespace quillor::business
