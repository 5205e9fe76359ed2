#pragma once

// What the business screens show and do, for QML (singleton `Business`):
// the timer card, the time list and the weekly timesheet, the time and
// client editors, the client cards, the profile form, the invoice list, the
// new-invoice dialog, the draft editor and the invoice view, expenses and
// the BTW quarter. Every action answers its result (an id, or a map of
// field errors) and shows its toast; `revision` changes with the store so
// that bindings that call the invokables follow it.

#include "BooksRules.h"
#include "TimeList.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

#include <functional>

namespace quillor {
class Toasts;
}

namespace quillor::files {
class PrivateFileOpener;
}

namespace quillor::bills {
class FinanceStore;
}

namespace quillor::business {

class BooksStore;

class BusinessScreens : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // Ticks every second while a timer runs (the live clock of the card).
    Q_PROPERTY(qint64 nowMs READ nowMs NOTIFY tick)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY changed)
    // The slower clocks of the pages that show running hours: the time list
    // every 30 seconds, the overview and the BTW page every 60 seconds.
    Q_PROPERTY(qint64 halfMinuteMs READ nowMs NOTIFY halfMinute)
    Q_PROPERTY(qint64 minuteMs READ nowMs NOTIFY minute)
    Q_PROPERTY(quillor::business::TimeList *timeList READ timeList CONSTANT)
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)

public:
    BusinessScreens(BooksStore &store, Toasts &toasts, QObject *parent = nullptr);

    int revision() const { return m_revision; }
    QString state() const;
    qint64 nowMs() const;
    bool timerRunning() const;
    QVariantList sections() const;

    // --- shared ------------------------------------------------------------
    Q_INVOKABLE QString hm(qint64 minutes) const;
    Q_INVOKABLE QString money(qint64 cents) const;
    // [{value, label}]: "No client", the active clients and `keepId` even
    // when archived.
    Q_INVOKABLE QVariantList clientOptions(const QString &keepId = {}) const;
    Q_INVOKABLE QString clientLabel(const QString &clientId) const;

    // --- timer and time ----------------------------------------------------
    // {running, id, title, subtitle, clock} or {running: false}; the clock as
    // it stands when asked (a live clock binds to timerClock() and nowMs).
    Q_INVOKABLE QVariantMap timerCard() const;
    // The running entry's minutes plus the time since it started, as
    // hours:minutes:seconds; "" without a running entry.
    Q_INVOKABLE QString timerClock() const;
    Q_INVOKABLE bool startTimer(const QString &description, const QString &clientId, const QString &project);
    Q_INVOKABLE bool stopTimer();
    TimeList *timeList() const { return m_timeList; }
    Q_INVOKABLE bool hasEntries() const;
    // {heading, days: [{label, today}], rows: [{label, cells, total}], footer: {cells, total}|null}
    Q_INVOKABLE QVariantMap timesheet(const QString &day) const;
    Q_INVOKABLE QString shiftDay(const QString &day, int days) const;
    // {title, description, date, time, clientId, project, description, billable}
    Q_INVOKABLE QVariantMap timeEditor(const QString &id) const;
    // {} on success, else {field: message}.
    Q_INVOKABLE QVariantMap saveTime(const QString &id, const QVariantMap &form);
    Q_INVOKABLE bool deleteTime(const QString &id);

    // --- clients -----------------------------------------------------------
    Q_INVOKABLE int archivedClientCount() const;
    Q_INVOKABLE QVariantList clientCards(bool archived) const;
    Q_INVOKABLE QVariantMap clientEditor(const QString &id) const;
    Q_INVOKABLE QVariantMap saveClient(const QString &id, const QVariantMap &form);
    Q_INVOKABLE void setArchived(const QString &id, bool archived);
    // {title, description, confirmText, archiveInstead}
    Q_INVOKABLE QVariantMap deleteClientConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteClient(const QString &id);

    // --- profile -----------------------------------------------------------
    Q_INVOKABLE QVariantMap profileForm() const;
    Q_INVOKABLE QString numberHint(const QString &format) const;
    // {} on success, else {field: message}. `logo`: "keep", "clear" or a
    // file URL of a picked image.
    Q_INVOKABLE QVariantMap saveProfile(const QVariantMap &form, const QString &logo);
    Q_INVOKABLE bool hasCompanyName() const;
    Q_INVOKABLE bool korOn() const;

    // --- invoices ----------------------------------------------------------
    Q_INVOKABLE QString invoiceSubtitle() const;
    Q_INVOKABLE QVariantList invoiceFilters() const;
    Q_INVOKABLE QVariantList invoiceRows(const QString &filter) const;
    // Today's card: {rows (the first five open invoices by due date, as
    // invoice rows), open, overdue}. Credit invoices are never open.
    Q_INVOKABLE QVariantMap openInvoices() const;
    Q_INVOKABLE int invoiceTotal() const;
    Q_INVOKABLE QString firstActiveClient() const;
    // {hasHours, text}
    Q_INVOKABLE QVariantMap unbilledOffer(const QString &clientId) const;
    Q_INVOKABLE QString createDraft(const QString &clientId, bool billHours);
    // Everything the invoice page shows; {found: false} for an unknown id.
    Q_INVOKABLE QVariantMap invoice(const QString &id) const;
    Q_INVOKABLE QVariantList rateOptions() const;
    // Totals of form lines as the editor holds them ({valid, error, rows}).
    Q_INVOKABLE QVariantMap formTotals(const QVariantList &lines) const;
    Q_INVOKABLE QVariantMap clientDetails(const QString &clientId) const;
    Q_INVOKABLE QString dueFor(const QString &id, const QString &issueDate) const;
    // Saves the editor's form; "" on success, else the message shown.
    Q_INVOKABLE QString saveDraft(const QString &id, const QVariantMap &form, bool quiet);
    Q_INVOKABLE QString newFormLine(const QString &id) const;
    Q_INVOKABLE bool issue(const QString &id);
    Q_INVOKABLE bool setPaid(const QString &id, const QString &date);
    Q_INVOKABLE QString makeCredit(const QString &id);
    Q_INVOKABLE bool deleteDraft(const QString &id);
    Q_INVOKABLE QString today() const;

    // --- expenses and reports ----------------------------------------------
    Q_INVOKABLE QVariantList expenseRows() const;
    Q_INVOKABLE QVariantList categoryOptions() const;
    Q_INVOKABLE QVariantMap expenseEditor(const QString &id) const;
    // "Linked Finance payment": "Not linked", then the 60 most recent
    // Finance payments (newest paid date first) as [{value, label, amount,
    // billName, paidDate}]; `keepId` stays offered when it is older, and as
    // "Deleted payment" when Finance no longer has it.
    Q_INVOKABLE QVariantList paymentOptions(const QString &keepId = {}) const;
    // The BTW part of a typed amount at a rate, as the amount field shows it.
    Q_INVOKABLE QString btwProposal(const QString &amountText, const QString &rate) const;
    Q_INVOKABLE QVariantMap saveExpense(const QString &id, const QVariantMap &form);
    // A stored business file (a receipt) saved under its own name at a file
    // URL chosen in a save dialog; "File saved" once written.
    Q_INVOKABLE bool saveFileAs(const QString &fileId, const QUrl &target);
    Q_INVOKABLE QUrl suggestedFile(const QString &fileId) const;
    Q_INVOKABLE bool deleteExpense(const QString &id);
    // The BTW & hours page of a year (0: this year): four quarter cards,
    // the numbering alert and the hours.
    Q_INVOKABLE QVariantMap yearReport(int year) const;
    Q_INVOKABLE QVariantMap quarterCard(int year, int quarter) const;
    Q_INVOKABLE QVariantMap hoursOfYear(int year) const;
    Q_INVOKABLE QVariantMap overview() const;

    // --- the invoice document ----------------------------------------------
    // Saves the PDF at a file URL chosen in a save dialog; "PDF saved" once written.
    Q_INVOKABLE bool savePdf(const QString &id, const QString &target);
    Q_INVOKABLE QString pdfFileName(const QString &id) const;
    // Where the save dialog proposes the PDF: the downloads folder (else
    // home) and the PDF's file name.
    Q_INVOKABLE QUrl suggestedPdfFile(const QString &id) const;
    // Opens the PDF through the private folder.
    Q_INVOKABLE bool previewPdf(const QString &id);
    QByteArray pdf(const QString &id) const;
    // The accent colour of the settings ("#RRGGBB"), read when a PDF is made.
    void setAccent(std::function<QString()> accent) { m_accent = std::move(accent); }
    // The Finance payments an expense can be linked to.
    void setFinance(const bills::FinanceStore *finance) { m_finance = finance; }
    void clearPreviews();

    void refresh();

Q_SIGNALS:
    void changed();
    void tick();
    void halfMinute();
    void minute();

private:
    QVariantMap invoiceRow(const records::Record &invoice, const QString &status) const;
    QVariantList formLines(const QVariantList &lines, QString *error) const;
    QString statusLabel(const QString &status) const;
    QVariantList groupRows(const QList<BtwGroup> &groups) const;

    BooksStore &m_store;
    Toasts &m_toasts;
    std::function<QString()> m_accent;
    const bills::FinanceStore *m_finance = nullptr;
    files::PrivateFileOpener *m_opener = nullptr;
    TimeList *m_timeList = nullptr;
    QTimer m_clock;
    int m_ticks = 0;
    int m_revision = 0;
};

} // namespace quillor::business
