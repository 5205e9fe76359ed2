// The business screens in the real application, offscreen, driven like a
// user: the profile, a client, the timer, billing its hours on a new
// invoice, sending it, paying and crediting it; an expense with a receipt
// read back on the BTW quarter; screenshots of every business page, light
// and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "BooksStore.h"
#include "BusinessModule.h"
#include "BusinessScreens.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "Theme.h"
#include "Toasts.h"
#include "LockController.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::business;

class BusinessScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timerToInvoiceToCredit();
    void clientsAndProfile();
    void expenseWithReceiptOnTheQuarter();
    void expenseLinkedToFinancePayment();
    void timeListBuildsOnlyVisibleRows();
    void timerTicksOnlyItsClockAndSurvivesLockAndRestart();
    void screenshots_data();
    void screenshots();
};

namespace {

// Sums the minutes of time entries that carry no invoice id and formats them as hours and minutes.
// The timer test expects 0:00 right after its only entry is put on a draft, and 1:30 again once
// that invoice is credited.
QString unbilledOf(const BooksStore &store)
{
    qint64 minutes = 0;
    for (const records::Record &entry : store.timeEntries()) {
        if (entry.text(TimeEntryField::InvoiceId).isEmpty())
            minutes += entry.integer(TimeEntryField::Minutes);
    }
    return BooksRules::hoursMinutes(minutes);
}

// An object declared in an item of the window (a dialog is no item).
QObject *declared(QQuickItem *item, const QString &name)
{
    // Looks at the non-visual objects declared directly on this item first. A dialog is found this
    // way because it is no child item; only direct children are searched at this level, so deeper
    // matches come from the recursion below.
    if (QObject *found = item->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return found;
    // Depth-first over the visual children: the first match found in tree order is returned, so
    // two objects with the same name yield whichever comes earlier.
    for (QQuickItem *child : item->childItems()) {
        if (QObject *found = declared(child, name))
            return found;
    }
    // Null when no item in the subtree declares an object of that name; callers must check before
    // using it.
    return nullptr;
}

// The invoice page's save dialog, once it is open.
QObject *saveDialog(UiHarness &ui)
{
    // The dialog is searched from the window's content item, so it is only found while the invoice
    // page that declares it is loaded.
    QObject *dialog = declared(ui.window()->contentItem(), QStringLiteral("pdfFileDialog"));
    // Null if the dialog does not exist or does not become visible within 3 seconds, so a click
    // that failed to open it shows up as a failed QVERIFY rather than a hang.
    if (!dialog || !QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 3000))
        return nullptr;
    return dialog;
}

// Answers the open save dialog as the user does. The platform's own file
// picker cannot be driven offscreen, so the dialog is closed and the chosen
// file handed to the handler its acceptance calls; no file cancels.
bool answer(QObject *dialog, const QString &path)
{
    // Rejecting closes the dialog without touching the file system; for a chosen file the accept
    // path is replayed by hand below.
    QMetaObject::invokeMethod(dialog, "reject");
    // The handler is only called once the dialog is really hidden, so the page never sees a choice
    // while its dialog is still up. Returns false if it stays visible for 3 seconds.
    if (!QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, 3000))
        return false;
    // An empty path stands for cancel and succeeds right away. Otherwise the result is whether the
    // dialog's chosen handler could be invoked with the file as a local URL.
    return path.isEmpty()
        || QMetaObject::invokeMethod(dialog, "chosen", Q_ARG(QVariant, QUrl::fromLocalFile(path)));
}

// Moves a choice's selection with the arrow keys, as a keyboard user does.
bool chooseWithKeys(UiHarness &ui, const QString &objectName, int steps)
{
    // The named field wraps the real combo box, which it exposes as its box property; that inner
    // item is what takes the arrow keys.
    QQuickItem *field = ui.named(objectName);
    auto *box = field ? field->property("box").value<QQuickItem *>() : nullptr;
    // False when the field or its box is missing, so the caller's QVERIFY fails instead of
    // pressing keys into whatever has focus.
    if (!box)
        return false;
    // Focus must be on the box before the presses, or the Down keys go to another item.
    box->forceActiveFocus();
    // Each Down moves the selection one entry; steps of 1 from the first entry selects the second
    // one in the box's order.
    for (int i = 0; i < steps; ++i)
        ui.press(Qt::Key_Down);
    return true;
}

} // namespace

// Walks one job end to end: start and stop the timer, bill the hours on a draft, give it a number,
// save its PDF, mark it paid, then credit it and check the hours become billable again.
void BusinessScreensTest::timerToInvoiceToCredit()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    // A tall window keeps the invoice page's buttons on screen without scrolling.
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();
    // The profile and client are written straight to the store so the test starts at the time
    // screen instead of filling in forms; 9000 is the default hourly rate in cents.
    store.saveProfile({ { "companyName", "Studio Wolk" }, { "defaultHourlyRateCents", 9000 } });
    store.saveClient({}, { { "name", "Bakkerij De Molen" } });

    ui.go(QStringLiteral("/business/time"));
    QVERIFY(ui.waitFor(QStringLiteral("No hours yet")));
    QVERIFY(ui.typeInto(QStringLiteral("What are you working on?"), QStringLiteral("New menu card")));
    QVERIFY(ui.clickNamed(QStringLiteral("startTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Timer started")), QStringLiteral("Timer started"));
    QVERIFY(ui.waitFor(QStringLiteral("New menu card")));
    // While the timer runs this text is expected not to be shown; the store's running entry below
    // is the check that the timer really started.
    QVERIFY(ui.find(QStringLiteral("Timer running")) == nullptr);
    QVERIFY(!store.runningEntry().isNull());

    // 90 × 60 − 5 = 5395 seconds, i.e. 89 minutes 55 seconds on the test clock; the expected toast
    // below has this saved as 1:30 h.
    ui.clock().advanceMs((90 * 60 - 5) * 1000);
    QVERIFY(ui.clickNamed(QStringLiteral("stopTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Stopped: 1:30 h saved")), QStringLiteral("Stopped: 1:30 h saved"));
    // Stopping clears the running entry, so the next start would create a new one.
    QVERIFY(store.runningEntry().isNull());

    // The timer ran without a client: the new invoice offers its hours
    // under "No client".
    store.saveTimeEntry(store.timeEntries().first().id(),
                        { { "clientId", store.clients().first().id() } });
    // The entry now carries the client, which the new-invoice form uses when it offers the
    // unbilled time.
    ui.go(QStringLiteral("/business/invoices"));
    QVERIFY(ui.waitFor(QStringLiteral("No invoices yet")));
    QVERIFY(ui.clickNamed(QStringLiteral("newInvoice")));
    // The offer counts one entry of 1:30 h, the stopped timer.
    QVERIFY(ui.waitFor(QStringLiteral("Bill 1:30 h of unbilled time (1 entries)")));
    QVERIFY(ui.click(QStringLiteral("Create draft")));
    QVERIFY(ui.waitFor(QStringLiteral("Invoice (draft)")));
    // Creating the draft both adds one invoice and opens it, which the router path checks next.
    QCOMPARE(store.invoices().size(), 1);
    const QString invoiceId = store.invoices().first().id();
    QCOMPARE(ui.context().router().path(), QStringLiteral("/business/invoices/") + invoiceId);
    // The billed entry now carries the draft's invoice id, so it no longer counts as unbilled.
    QCOMPARE(unbilledOf(store), QStringLiteral("0:00"));

    QVERIFY(ui.clickNamed(QStringLiteral("markSent")));
    QVERIFY(ui.waitFor(QStringLiteral("Mark as sent?")));
    // Numbering happens on sending; the first number of the year is expected as 2026-001 under the
    // default format.
    QVERIFY(ui.click(QStringLiteral("Give it a number")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Invoice 2026-001 is ready. Download the PDF to send it.")),
             QStringLiteral("Invoice 2026-001 is ready. Download the PDF to send it."));
    QVERIFY(ui.waitFor(QStringLiteral("Invoice 2026-001")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Give it a number")));

    // "Download PDF" opens the save dialog on the PDF's name; cancelling
    // writes nothing, choosing a file writes it and only then says so.
    BusinessScreens &screens = ui.context().businessModule().screens();
    // The PDF name is built from the invoice number, as factuur- plus the number.
    QCOMPARE(screens.pdfFileName(invoiceId), QStringLiteral("factuur-2026-001.pdf"));
    // Old toasts are cleared so the empty last message after cancelling proves nothing new was
    // said.
    ui.dismissToasts();
    QVERIFY(ui.clickNamed(QStringLiteral("downloadPdf")));
    QObject *dialog = saveDialog(ui);
    QVERIFY(dialog);
    QCOMPARE(dialog->property("selectedFile").toUrl().fileName(), QStringLiteral("factuur-2026-001.pdf"));
    // Cancelling: the empty path only closes the dialog, and after a short wait no toast has
    // appeared.
    QVERIFY(answer(dialog, {}));
    QTest::qWait(100);
    QCOMPARE(ui.context().toasts().lastMessage(), QString());

    QTemporaryDir downloads;
    const QString target = downloads.filePath(QStringLiteral("factuur-2026-001.pdf"));
    QVERIFY(ui.clickNamed(QStringLiteral("downloadPdf")));
    QVERIFY(saveDialog(ui));
    // The file must not exist before the choice, so its presence afterwards can only come from
    // this save.
    QVERIFY(!QFile::exists(target));
    // The same dialog object is answered again; the page reuses it for each download rather than
    // making a new one.
    QVERIFY(answer(dialog, target));
    QCOMPARE(ui.toastSaid(QStringLiteral("PDF saved")), QStringLiteral("PDF saved"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Checks the PDF header bytes, not only that a file exists.
    QVERIFY(saved.readAll().startsWith("%PDF-"));

    // A place that cannot be written: no "PDF saved".
    ui.dismissToasts();
    QVERIFY(ui.clickNamed(QStringLiteral("downloadPdf")));
    QVERIFY(saveDialog(ui));
    // The folder missing does not exist inside the temporary directory, so the write fails.
    QVERIFY(answer(dialog, downloads.filePath(QStringLiteral("missing/x.pdf"))));
    QVERIFY(ui.toastSaid(QStringLiteral("Could not save the file.")) == QStringLiteral("Could not save the file."));
    QVERIFY(ui.context().toasts().lastMessage() != QStringLiteral("PDF saved"));
    // A failed save leaves the invoice as it was; saving a PDF does not change the status.
    QCOMPARE(store.findInvoice(invoiceId).text(InvoiceField::Status), QStringLiteral("sent"));

    QVERIFY(ui.clickNamed(QStringLiteral("markPaid")));
    QVERIFY(ui.waitFor(QStringLiteral("When did the money arrive?")));
    // The payment dialog's proposed date is accepted as is; the test expects it to be 2026-12-15.
    QVERIFY(ui.click(QStringLiteral("Mark as paid")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Invoice marked as paid")), QStringLiteral("Invoice marked as paid"));
    QTRY_COMPARE(store.findInvoice(invoiceId).text(InvoiceField::PaidDate), QStringLiteral("2026-12-15"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("When did the money arrive?")));

    QVERIFY(ui.clickNamed(QStringLiteral("creditInvoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Make a credit invoice?")));
    QVERIFY(ui.click(QStringLiteral("Make credit")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Make a credit invoice?")));
    // The credit is created as a draft and opened at once, and needs its own number before it
    // counts.
    QVERIFY(ui.waitFor(QStringLiteral("Credit invoice (draft)")));
    QVERIFY(ui.clickNamed(QStringLiteral("markSent")));
    QVERIFY(ui.waitFor(QStringLiteral("Issue this credit invoice?")));
    QVERIFY(ui.click(QStringLiteral("Give it a number")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Credit invoice 2026-002 is ready. Download the PDF to send it.")),
             QStringLiteral("Credit invoice 2026-002 is ready. Download the PDF to send it."));
    QVERIFY(ui.waitFor(QStringLiteral("Credits invoice 2026-001.")));
    // Issuing the credit marks the original invoice as credited, which frees its time entries
    // again.
    QCOMPARE(store.findInvoice(invoiceId).text(InvoiceField::Status), QStringLiteral("credited"));
    QCOMPARE(unbilledOf(store), QStringLiteral("1:30")); // the hours can be billed again

    // The list: the credit is neither open nor overdue, however long it stands.
    ui.clock().advanceMs(qint64(40) * 24 * 3600 * 1000);
    ui.go(QStringLiteral("/business/invoices"));
    QVERIFY(ui.waitFor(QStringLiteral("Credit 2026-002 · Bakkerij De Molen")));
    QVERIFY(ui.find(QStringLiteral("Business admin"))); // nothing open
    // The module registry reports no count for business, meaning no invoice is flagged as overdue.
    QCOMPARE(ui.context().modules().count(QStringLiteral("business")), 0); // nothing overdue
}

// Adds a client through its form with two refused attempts, deletes it and undoes the delete, then
// saves the profile after one refused format.
void BusinessScreensTest::clientsAndProfile()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();

    ui.go(QStringLiteral("/business/clients"));
    QVERIFY(ui.waitFor(QStringLiteral("No clients yet")));
    QVERIFY(ui.clickNamed(QStringLiteral("newClient")));
    QVERIFY(ui.waitFor(QStringLiteral("Name and address are printed on invoices.")));
    // An empty name is refused before any rate check.
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the client a name.")));
    // Leading and trailing spaces are expected to be trimmed: the toast below names the client
    // without them.
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("  Bakkerij De Molen ")));
    QVERIFY(ui.typeInto(QStringLiteral("Hourly rate (optional)"), QStringLiteral("abc")));
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QVERIFY(ui.waitFor(QStringLiteral("The hourly rate is not a valid amount.")));
    // Typing nothing focuses the rate field; Ctrl+A then selects the refused text so that typing
    // 85 replaces it.
    QVERIFY(ui.typeInto(QStringLiteral("Hourly rate (optional)"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("85"));
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Client “Bakkerij De Molen” added")),
             QStringLiteral("Client “Bakkerij De Molen” added"));
    QCOMPARE(store.clients().size(), 1);
    // 85 typed as euros is stored as 8500 cents.
    QCOMPARE(store.clients().first().integer(ClientField::HourlyRateCents), 8500);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Name and address are printed on invoices.")));
    QVERIFY(ui.waitFor(QStringLiteral("B")));

    // Delete with undo puts the client back with its hours.
    const QString clientId = store.clients().first().id();
    // A one-hour entry tied to the client, so the delete has hours to keep and the undo has a link
    // to restore.
    store.saveTimeEntry({}, { { "clientId", clientId }, { "date", "2026-12-14" }, { "minutes", 60 } });
    QVERIFY(ui.clickNamed(QStringLiteral("delete Bakkerij De Molen")));
    // On failure the message lists every visible text, joined by bars, to show which dialog was
    // open instead.
    QVERIFY2(ui.waitFor(QStringLiteral("Time entries for this client are kept, without a client.")),
             qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Deleted Bakkerij De Molen")), QStringLiteral("Deleted Bakkerij De Molen"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Time entries for this client are kept, without a client.")));
    // The client is gone from the store before undo, not only hidden in the list.
    QVERIFY(store.clients().isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QTRY_COMPARE(store.clients().size(), 1);
    // After undo the entry points at the same client id as before, so the restored client keeps
    // its original id.
    QCOMPARE(store.timeEntries().first().text(TimeEntryField::ClientId), clientId);

    // The profile: a format without a number token is refused under its field.
    ui.resize(1280, 2200);
    ui.go(QStringLiteral("/business/profile"));
    QVERIFY(ui.waitFor(QStringLiteral("Printed on your invoices")));
    // The default format gives year and a three-digit number: the first invoice of 2026 shows as
    // 2026-001.
    QVERIFY(ui.waitFor(QStringLiteral("Next looks like 2026-001. Restarts at 1 every year.")));
    QVERIFY(ui.typeInto(QStringLiteral("Company name"), QStringLiteral("Studio Wolk")));
    QVERIFY(ui.typeInto(QStringLiteral("Invoice number format"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    // F{YY} has a year but no number token, which the form must refuse under that field.
    ui.type(QStringLiteral("F{YY}"));
    QVERIFY(ui.typeInto(QStringLiteral("BTW rates (%)"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    // Four tokens with mixed separators, a percent sign and spaces; the checks at the end expect
    // them to come out as three rates.
    ui.type(QStringLiteral("21%; 9 ,0 21"));
    // Lowercase with spaces; the saved IBAN is expected uppercase with the spaces removed.
    QVERIFY(ui.typeInto(QStringLiteral("IBAN"), QStringLiteral("nl12 bank 0123 4567 89")));
    QVERIFY(ui.clickNamed(QStringLiteral("saveProfile")));
    QVERIFY(ui.waitFor(QStringLiteral("Include {N}, {NN}, {NNN} or {NNNN} for the number.")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Check the highlighted fields.")), QStringLiteral("Check the highlighted fields."));
    // A refused save writes nothing: the store holds no profile item at all.
    QVERIFY(store.items(BooksStore::Profile).isEmpty());
    // typeInto adds to the field's text, so the format becomes F{YY}{NNNN}; with year 26 and
    // number 1 that gives F260001.
    QVERIFY(ui.typeInto(QStringLiteral("Invoice number format"), QStringLiteral("{NNNN}")));
    QVERIFY(ui.clickNamed(QStringLiteral("saveProfile")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Business profile saved")), QStringLiteral("Business profile saved"));
    QVERIFY(ui.waitFor(QStringLiteral("Next looks like F260001. Restarts at 1 every year.")));
    const records::Record profile = store.profile();
    QCOMPARE(profile.text(ProfileField::CompanyName), QStringLiteral("Studio Wolk"));
    QCOMPARE(profile.text(ProfileField::Iban), QStringLiteral("NL12BANK0123456789"));
    // Four rates were typed, 21 twice; three remain, with 9 second.
    QCOMPARE(profile.list(ProfileField::BtwRates).size(), 3);
    QCOMPARE(profile.list(ProfileField::BtwRates).at(1).toDouble(), 9.0);
}

// Adds an expense with a receipt image, checks the form's BTW proposal and refusal, then reads
// both sides back on the Q4 2026 report.
void BusinessScreensTest::expenseWithReceiptOnTheQuarter()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();
    QTemporaryDir dir;
    const QString receipt = dir.filePath(QStringLiteral("bon.png"));
    // A small white PNG serves as the receipt file; its pixels do not matter, only that it is a
    // real image.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(receipt));

    // A sent invoice of this quarter: 1000,00 at 21%.
    const records::Record draft = store.createDraft(
        QDate(2026, 11, 2), {}, { store.newLine({ { "unitPriceCents", 100000 }, { "btwRate", 21 } }) });
    store.updateDraft(draft.id(), { { "clientName", "Walk-in" } });
    // Issued, not left a draft, so the invoice counts as turnover on the quarter report.
    store.issue(draft.id());

    ui.go(QStringLiteral("/business/expenses"));
    QVERIFY(ui.waitFor(QStringLiteral("No business expenses yet")));
    QVERIFY(ui.clickNamed(QStringLiteral("addExpense")));
    QVERIFY(ui.waitFor(QStringLiteral("New expense")));
    QVERIFY(ui.typeInto(QStringLiteral("Supplier"), QStringLiteral("Kantoorwinkel")));
    QVERIFY(ui.typeInto(QStringLiteral("Amount incl. BTW"), QStringLiteral("121,00")));
    // 21 % is proposed from the amount while the BTW was not typed.
    QTRY_COMPARE(ui.fieldText(QStringLiteral("BTW amount")), QStringLiteral("21,00"));
    // The receipt comes from a file the picker would hand over.
    QVariantMap form { { "date", "2026-12-01" }, { "supplier", "Kantoorwinkel" }, { "category", "Hardware" },
                       { "amount", "121,00" }, { "btw", "200,00" }, { "rate", "21" },
                       { "receipt", QUrl::fromLocalFile(receipt).toString() } };
    BusinessScreens &screens = ui.context().businessModule().screens();
    // The screen's save returns a map of field errors; a BTW of 200,00 on an amount of 121,00 is
    // refused and reported under the amount key.
    QCOMPARE(screens.saveExpense({}, form).value("amount").toString(),
             QStringLiteral("The BTW cannot be more than the amount."));
    // A refused save stores no receipt, so no orphan file is left behind.
    QVERIFY(store.files().isEmpty());
    form.insert("btw", "21,00");
    // An empty error map means saved; the one expense and its receipt are checked next.
    QVERIFY(screens.saveExpense({}, form).isEmpty());
    QCOMPARE(store.expenses().size(), 1);
    QCOMPARE(store.expenses().first().integer(ExpenseField::BtwCents), 2100);
    QCOMPARE(store.files().size(), 1);
    // The receipt is stored inside the vault as a base64 PNG data URL rather than as a path to the
    // file.
    QVERIFY(store.files().first().text(BusinessFileField::DataUrl).startsWith(QStringLiteral("data:image/png;base64,")));
    // Escape closes the editor that is still open, since the expense was saved through the screen
    // object, not its button.
    ui.press(Qt::Key_Escape);
    QVERIFY(ui.waitFor(QStringLiteral("Kantoorwinkel")));

    ui.go(QStringLiteral("/business/reports"));
    QVERIFY(ui.waitFor(QStringLiteral("Q4 2026")));
    const settings::Formats &formats = ui.context().formats();
    // BTW to pay is 21 % of the 1000,00 invoice, 210,00, less the 21,00 on the expense: 18900
    // cents.
    QCOMPARE(ui.named(QStringLiteral("balance Q4 2026"))->property("text").toString(),
             QStringLiteral("To pay ") + formats.currencyCents(18900));
    QVERIFY(ui.find(QStringLiteral("Turnover 21% (") + formats.currencyCents(100000) + QStringLiteral(")")));
    QVERIFY(ui.find(QStringLiteral("− ") + formats.currencyCents(2100)));
    // 12100 is the expense's full amount including BTW.
    QVERIFY(ui.find(QStringLiteral("1 invoices · 1 expenses · ") + formats.currencyCents(12100) + QStringLiteral(" spent")));
}

// Links an expense to a Finance bill payment through the payment choice, then deletes that payment
// in Finance and checks the expense keeps the link.
void BusinessScreensTest::expenseLinkedToFinancePayment()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();
    bills::FinanceStore &finance = ui.context().financeStore();
    const QString internet = finance.createBill({ { "name", "Glasvezel" }, { "amountCents", 6050 },
                                                   { "nextDueDate", "2026-11-20" } }).id();
    // The first payment takes the bill's own amount of 60,50 on 21 November.
    const QString older = finance.markPaid(internet, QDate(2026, 11, 21)).payment.id();
    // The second payment is for 121,00 on 2 December, so the two payments differ in date and
    // amount.
    const QString newest = finance.markPaid(internet, QDate(2026, 12, 2), 12100).payment.id();
    const settings::Formats &formats = ui.context().formats();

    ui.go(QStringLiteral("/business/expenses"));
    QVERIFY(ui.clickNamed(QStringLiteral("addExpense")));
    QVERIFY(ui.waitFor(QStringLiteral("Connects this expense to a bill payment in Finance.")));
    // The payment choice starts on "Not linked", which is the first entry in its list.
    QVERIFY(ui.find(QStringLiteral("Not linked")));
    // Newest paid date first: one step down is the payment of 2 December,
    // which fills the empty amount, the supplier and the date, and the
    // BTW follows the amount.
    QVERIFY(chooseWithKeys(ui, QStringLiteral("expensePayment"), 1));
    QTRY_COMPARE(ui.fieldText(QStringLiteral("Amount incl. BTW")), QStringLiteral("121,00"));
    QCOMPARE(ui.fieldText(QStringLiteral("Supplier")), QStringLiteral("Glasvezel"));
    QCOMPARE(ui.fieldText(QStringLiteral("BTW amount")), QStringLiteral("21,00"));
    QVERIFY(ui.find(formats.date(QStringLiteral("2026-12-02")) + QStringLiteral(" · Glasvezel · ")
                    + formats.currencyCents(12100)));
    // With an amount typed, choosing another payment only links it.
    QVERIFY(chooseWithKeys(ui, QStringLiteral("expensePayment"), 1));
    // A short wait gives any fill from the choice time to happen before the amount is checked
    // unchanged.
    QTest::qWait(50);
    QCOMPARE(ui.fieldText(QStringLiteral("Amount incl. BTW")), QStringLiteral("121,00"));
    QVERIFY(ui.click(QStringLiteral("Add expense")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Expense added")), QStringLiteral("Expense added"));
    QCOMPARE(store.expenses().size(), 1);
    const records::Record expense = store.expenses().first();
    // The saved link is the older payment, while the date stays the one filled from the newer
    // payment.
    QCOMPARE(expense.text(ExpenseField::PaymentId), older);
    QCOMPARE(expense.text(ExpenseField::Date), QStringLiteral("2026-12-02"));
    QCOMPARE(expense.integer(ExpenseField::BtwCents), 2100);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Connects this expense to a bill payment in Finance.")));
    // The category shows as Other because the form set none.
    QVERIFY(ui.waitFor(formats.date(QStringLiteral("2026-12-02")) + QStringLiteral(" · Other · Linked to Finance")));

    // The payment goes in Finance: the expense still opens, shows the link
    // as deleted and saves without losing it.
    finance.deletePayments({ older });
    QVERIFY(ui.clickNamed(QStringLiteral("expense Glasvezel")));
    QVERIFY(ui.waitFor(QStringLiteral("Edit expense")));
    QVERIFY(ui.waitFor(QStringLiteral("Deleted payment")));
    QVERIFY(ui.typeInto(QStringLiteral("Notes"), QStringLiteral("November")));
    QVERIFY(ui.click(QStringLiteral("Save")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Expense saved")), QStringLiteral("Expense saved"));
    // Saving the expense keeps the id of the deleted payment; it is not cleared when the payment
    // is gone.
    QCOMPARE(store.expenses().first().text(ExpenseField::PaymentId), older);
    QCOMPARE(store.expenses().first().text(ExpenseField::Notes), QStringLiteral("November"));
    QVERIFY(!newest.isEmpty());
}

// Fills the time list with 400 entries and checks that only a few dozen rows exist as items, both
// at the top and after scrolling to the end.
void BusinessScreensTest::timeListBuildsOnlyVisibleRows()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 900);
    BooksStore &store = ui.context().booksStore();
    for (int i = 0; i < 400; ++i) {
        // i / 2 puts two entries on each day going back from 15 December: entries 0 and 1 on the
        // 15th, 2 and 3 on the 14th, and so on over 200 days.
        store.saveTimeEntry({}, { { "date", QDate(2026, 12, 15).addDays(-i / 2).toString(Qt::ISODate) },
                                  { "minutes", 30 }, { "description", QStringLiteral("Task %1").arg(i) } });
    }
    ui.go(QStringLiteral("/business/time"));
    QVERIFY(ui.waitFor(QStringLiteral("Week of ") + ui.context().formats().date(QStringLiteral("2026-12-14"))));
    // The week of 14 December holds four 30-minute entries so far: 2:00 h.
    QVERIFY(ui.find(QStringLiteral("2:00 h"))); // Monday and Tuesday, two entries each
    // The rows that exist as items, shown or not.
    std::function<int(QQuickItem *)> rowsUnder = [&](QQuickItem *item) {
        // Counts items whose name marks them as a time entry row, whether or not they are on
        // screen.
        int count = item->objectName().startsWith(QStringLiteral("entry Task ")) ? 1 : 0;
        for (QQuickItem *child : item->childItems())
            count += rowsUnder(child);
        return count;
    };
    auto rows = [&] { return rowsUnder(ui.window()->contentItem()); };
    // Fewer than 60 of 400 rows exist, so the list only builds rows near the view; more than 3
    // proves the first rows were built at all.
    QVERIFY2(rows() > 3 && rows() < 60, qPrintable(QString::number(rows())));

    // Scrolling down builds the rows that come into view.
    QQuickItem *list = ui.named(QStringLiteral("businessList"));
    QVERIFY(list);
    // Scrolls straight to the end; Task 399 is the oldest entry, on the last row.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QVERIFY(ui.waitFor(QStringLiteral("Task 399")));
    QVERIFY(rows() < 60);
    // Once scrolled away, the first row's item is released, so Task 0 is no longer found.
    QTRY_VERIFY(ui.find(QStringLiteral("Task 0")) == nullptr);
}

// Runs the timer across a lock and a full restart on the same data folder, and checks a tick only
// changes the clock text, not the rows or the card.
void BusinessScreensTest::timerTicksOnlyItsClockAndSurvivesLockAndRestart()
{
    // The data folder outlives the first harness, so the second one opens the same vault.
    QTemporaryDir data;
    const QString password = QStringLiteral("correct horse battery");
    {
        UiHarness ui(data.path());
        QVERIFY(ui.startWithNewVault(password));
        ui.resize(1280, 1200);
        BooksStore &store = ui.context().booksStore();
        store.saveTimeEntry({}, { { "date", "2026-12-14" }, { "minutes", 60 }, { "description", "Earlier work" } });
        ui.go(QStringLiteral("/business/time"));
        QVERIFY(ui.typeInto(QStringLiteral("What are you working on?"), QStringLiteral("Homepage")));
        QVERIFY(ui.clickNamed(QStringLiteral("startTimer")));
        QTRY_VERIFY(ui.named(QStringLiteral("timerClock")) && ui.named(QStringLiteral("timerClock"))->isVisible());
        // QPointer becomes null if the item is destroyed, so the checks after the tick show
        // whether rows were rebuilt.
        QPointer<QQuickItem> row = ui.named(QStringLiteral("entry Earlier work"));
        QVERIFY(row);
        QPointer<QQuickItem> stop = ui.named(QStringLiteral("stopTimer"));

        // A second of the clock: the clock's text moves on, the rows and the
        // card stay the same items.
        ui.clock().advanceMs(65 * 1000);
        const QString before = ui.named(QStringLiteral("timerClock"))->property("text").toString();
        // Waits for the text to move from the value read just before, since the tick reaches the
        // screen on its own schedule.
        QTRY_VERIFY(ui.named(QStringLiteral("timerClock"))->property("text").toString() != before);
        QCOMPARE(ui.named(QStringLiteral("timerClock"))->property("text").toString(), QStringLiteral("0:01:05"));
        QVERIFY(row);
        QVERIFY(stop);
        // The same stop button object as before the tick, so the timer card was not rebuilt.
        QCOMPARE(ui.named(QStringLiteral("stopTimer")), stop.data());

        // Locking while 10 minutes pass: the timer keeps its start, so after unlock it reads 0:11
        // and some seconds.
        ui.context().lock().lock();
        ui.clock().advanceMs(10 * 60 * 1000);
        QVERIFY(ui.waitFor(QStringLiteral("Quillor is locked")));
        QVERIFY(ui.typeInto(QStringLiteral("Password"), password));
        QVERIFY(ui.click(QStringLiteral("Unlock")));
        // Unlocking opens the vault again, which can take long; hence the 20-second wait.
        QVERIFY(ui.waitFor(QStringLiteral("Main content"), 20000));
        QVERIFY(!ui.context().booksStore().runningEntry().isNull());
        ui.go(QStringLiteral("/business/time"));
        QTRY_COMPARE(ui.named(QStringLiteral("timerClock"))->property("text").toString().left(5), QStringLiteral("0:11:"));
    }
    // Closed and opened again two hours later: still running, with its time.
    UiHarness again(data.path(), QDateTime(QDate(2026, 12, 15), QTime(11, 0), Qt::UTC));
    // start, not startWithNewVault: the existing vault is opened, so it comes up locked.
    QVERIFY(again.start());
    QVERIFY(again.waitFor(QStringLiteral("Quillor is locked")));
    QVERIFY(again.typeInto(QStringLiteral("Password"), password));
    QVERIFY(again.click(QStringLiteral("Unlock")));
    QVERIFY(again.waitFor(QStringLiteral("Main content"), 20000));
    again.resize(1280, 1200);
    again.go(QStringLiteral("/business/time"));
    QVERIFY(again.waitFor(QStringLiteral("Homepage")));
    QTRY_COMPARE(again.named(QStringLiteral("timerClock"))->property("text").toString().left(5), QStringLiteral("2:00:"));
    QVERIFY(again.clickNamed(QStringLiteral("stopTimer")));
    // Stopping after the restart saves the two hours measured across both runs.
    QCOMPARE(again.toastSaid(QStringLiteral("Stopped: 2:00 h saved")), QStringLiteral("Stopped: 2:00 h saved"));
}

// Adds one row per theme and width combination; screenshots reads dark and width from each row.
void BusinessScreensTest::screenshots_data()
{
    UiHarness::addScreenshotRows();
}

// Fills the business books with clients, hours, a running timer, sent, paid, credited and draft
// invoices and a linked expense, then saves a screenshot of each business page and of the
// timesheet, expense editor and invoice views.
void BusinessScreensTest::screenshots()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(width, 1100);
    ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    BooksStore &store = ui.context().booksStore();
    store.saveProfile({ { "companyName", "Studio Wolk" }, { "defaultHourlyRateCents", 9000 } });
    const QString molen = store.saveClient({}, { { "name", "Bakkerij De Molen" }, { "contactPerson", "Anna" },
                                                { "email", "anna@molen.nl" }, { "hourlyRateCents", 8500 } }).id();
    const QString atelier = store.saveClient({}, { { "name", "Atelier Noord" } }).id();
    // Odd days go to De Molen and even days to Atelier Noord; minutes are 60 + day × 10, e.g. 130
    // on day 7; days 9, 12 and 15 have no project.
    for (int day = 7; day <= 15; ++day) {
        store.saveTimeEntry({}, { { "clientId", day % 2 ? molen : atelier },
                                  { "date", QDate(2026, 12, day).toString(Qt::ISODate) },
                                  { "minutes", 60 + day * 10 },
                                  { "project", day % 3 ? "Website" : "" },
                                  { "description", day % 2 ? "Design review" : "Menu card" } });
    }
    store.startTimer(molen, QStringLiteral("Website"), QStringLiteral("Homepage"), QDate(2026, 12, 15));
    // 25 minutes on the running timer so its clock shows a non-zero time in the shots.
    ui.clock().advanceMs(25 * 60 * 1000);
    const auto entries = BooksRules::unbilledEntries(store.timeEntries(), molen);
    // The sent invoice bills all unbilled De Molen time at 8500 cents per hour.
    const records::Record sent = store.createDraft(QDate(2026, 11, 20), molen, store.linesFromTime(entries, 8500));
    store.issue(sent.id());
    // Logo at 450,00 and two prints at 75,00 at 9 % BTW, so the paid invoice has two BTW rates.
    const records::Record paid = store.createDraft(QDate(2026, 12, 1), atelier,
        { store.newLine({ { "description", "Logo" }, { "unitPriceCents", 45000 } }),
          store.newLine({ { "description", "Drukwerk" }, { "quantity", 2 }, { "unitPriceCents", 7500 }, { "btwRate", 9 } }) });
    store.issue(paid.id());
    store.setPaid(paid.id(), QDate(2026, 12, 10));
    // A reverse-charge line at 0 % on a draft that stays unnumbered.
    const records::Record draft = store.createDraft(QDate(2026, 12, 15), atelier,
        { store.newLine({ { "description", "Consult" }, { "quantity", 3 }, { "unitPriceCents", 9000 }, { "reverseCharge", true }, { "btwRate", 0 } }) });
    // The paid invoice credited: the list shows it struck through.
    store.issue(store.makeCredit(paid.id(), QDate(2026, 12, 12)).id());
    bills::FinanceStore &finance = ui.context().financeStore();
    const QString bill = finance.createBill({ { "name", "Kantoorwinkel" }, { "amountCents", 12100 },
                                              { "nextDueDate", "2026-12-03" } }).id();
    const QString payment = finance.markPaid(bill, QDate(2026, 12, 3)).payment.id();
    store.saveExpense({}, { { "date", "2026-12-03" }, { "supplier", "Kantoorwinkel" }, { "category", "Hardware" },
                            { "description", "Monitor" }, { "amountCents", 12100 }, { "btwCents", 2100 },
                            { "paymentId", payment } });
    // Names like dark-narrow or light-wide; any width above 700 counts as wide.
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    const std::pair<const char *, const char *> pages[] = {
        { "/business", "overview" }, { "/business/time", "time" }, { "/business/invoices", "invoices" },
        { "/business/clients", "clients" }, { "/business/expenses", "expenses" },
        { "/business/reports", "reports" }, { "/business/profile", "profile" },
    };
    for (const auto &[path, name] : pages) {
        ui.go(QString::fromLatin1(path));
        // Every business page shows this text, so waiting for it confirms the page loaded before
        // the shot.
        QVERIFY(ui.waitFor(QStringLiteral("Business sections")));
        ui.dismissToasts();
        // A short pause lets the page settle after the toasts are dismissed.
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("business-%1-%2").arg(QLatin1String(name), suffix)).isEmpty());
    }
    ui.go(QStringLiteral("/business/time"));
    // The time page has a timesheet view besides its list; this text switches to it.
    QVERIFY(ui.click(QStringLiteral("Timesheet")));
    QVERIFY(ui.waitFor(QStringLiteral("Client · project")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("business-timesheet-%1").arg(suffix)).isEmpty());
    ui.go(QStringLiteral("/business/expenses"));
    QVERIFY(ui.clickNamed(QStringLiteral("expense Kantoorwinkel")));
    QVERIFY(ui.waitFor(QStringLiteral("Connects this expense to a bill payment in Finance.")));
    // A longer pause than the others before the editor's screenshot.
    QTest::qWait(300);
    QVERIFY(!ui.screenshot(QStringLiteral("business-expense-editor-%1").arg(suffix)).isEmpty());
    ui.press(Qt::Key_Escape);
    // The editor must close before the invoice pages are opened.
    QVERIFY(ui.waitUntilGone(QStringLiteral("Connects this expense to a bill payment in Finance.")));
    // Covers the sent invoice, the draft, and the paid invoice that was credited.
    for (const auto &[id, name] : { std::pair { sent.id(), "invoice-view" }, std::pair { draft.id(), "invoice-draft" },
                                    std::pair { paid.id(), "invoice-credited" } }) {
        ui.go(QStringLiteral("/business/invoices/") + id);
        // The invoice page is taken as loaded once this text shows.
        QVERIFY(ui.waitFor(QStringLiteral("Invoices")));
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("business-%1-%2").arg(QLatin1String(name), suffix)).isEmpty());
    }
}

QTEST_MAIN(BusinessScreensTest)
#include "tst_BusinessScreens.moc"
