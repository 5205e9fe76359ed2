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
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "Theme.h"

#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::business;

class BusinessScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void timerToInvoiceToCredit();
    void clientsAndProfile();
    void expenseWithReceiptOnTheQuarter();
    void screenshots_data();
    void screenshots();
};

namespace {

QString unbilledOf(const BooksStore &store)
{
    qint64 minutes = 0;
    for (const records::Record &entry : store.timeEntries()) {
        if (entry.text(TimeEntryField::InvoiceId).isEmpty())
            minutes += entry.integer(TimeEntryField::Minutes);
    }
    return BooksRules::hoursMinutes(minutes);
}

} // namespace

void BusinessScreensTest::timerToInvoiceToCredit()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();
    store.saveProfile({ { "companyName", "Studio Wolk" }, { "defaultHourlyRateCents", 9000 } });
    store.saveClient({}, { { "name", "Bakkerij De Molen" } });

    ui.go(QStringLiteral("/business/time"));
    QVERIFY(ui.waitFor(QStringLiteral("No hours yet")));
    QVERIFY(ui.typeInto(QStringLiteral("What are you working on?"), QStringLiteral("New menu card")));
    QVERIFY(ui.clickNamed(QStringLiteral("startTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Timer started")), QStringLiteral("Timer started"));
    QVERIFY(ui.waitFor(QStringLiteral("New menu card")));
    QVERIFY(ui.find(QStringLiteral("Timer running")) == nullptr);
    QVERIFY(!store.runningEntry().isNull());

    ui.clock().advanceMs((90 * 60 - 5) * 1000);
    QVERIFY(ui.clickNamed(QStringLiteral("stopTimer")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Stopped: 1:30 h saved")), QStringLiteral("Stopped: 1:30 h saved"));
    QVERIFY(store.runningEntry().isNull());

    // The timer ran without a client: the new invoice offers its hours
    // under "No client".
    store.saveTimeEntry(store.timeEntries().first().id(),
                        { { "clientId", store.clients().first().id() } });
    ui.go(QStringLiteral("/business/invoices"));
    QVERIFY(ui.waitFor(QStringLiteral("No invoices yet")));
    QVERIFY(ui.clickNamed(QStringLiteral("newInvoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Bill 1:30 h of unbilled time (1 entries)")));
    QVERIFY(ui.click(QStringLiteral("Create draft")));
    QVERIFY(ui.waitFor(QStringLiteral("Invoice (draft)")));
    QCOMPARE(store.invoices().size(), 1);
    const QString invoiceId = store.invoices().first().id();
    QCOMPARE(ui.context().router().path(), QStringLiteral("/business/invoices/") + invoiceId);
    QCOMPARE(unbilledOf(store), QStringLiteral("0:00"));

    QVERIFY(ui.clickNamed(QStringLiteral("markSent")));
    QVERIFY(ui.waitFor(QStringLiteral("Mark as sent?")));
    QVERIFY(ui.click(QStringLiteral("Give it a number")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Invoice 2026-001 is ready. Download the PDF to send it.")),
             QStringLiteral("Invoice 2026-001 is ready. Download the PDF to send it."));
    QVERIFY(ui.waitFor(QStringLiteral("Invoice 2026-001")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Give it a number")));

    // "Download PDF" hands the save dialog the file name; the chosen file is
    // written and only then reported.
    QVERIFY(ui.named(QStringLiteral("downloadPdf")));
    BusinessScreens &screens = ui.context().businessModule().screens();
    QCOMPARE(screens.pdfFileName(invoiceId), QStringLiteral("factuur-2026-001.pdf"));
    QTemporaryDir downloads;
    const QString target = downloads.filePath(QStringLiteral("factuur-2026-001.pdf"));
    QVERIFY(screens.savePdf(invoiceId, QUrl::fromLocalFile(target).toString()));
    QCOMPARE(ui.toastSaid(QStringLiteral("PDF saved")), QStringLiteral("PDF saved"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().startsWith("%PDF-"));
    QVERIFY(!screens.savePdf(invoiceId, QUrl::fromLocalFile(downloads.filePath(QStringLiteral("missing/x.pdf"))).toString()));
    QVERIFY(ui.toastSaid(QStringLiteral("PDF saved")) != QStringLiteral("PDF saved"));
    QCOMPARE(store.findInvoice(invoiceId).text(InvoiceField::Status), QStringLiteral("sent"));

    QVERIFY(ui.clickNamed(QStringLiteral("markPaid")));
    QVERIFY(ui.waitFor(QStringLiteral("When did the money arrive?")));
    QVERIFY(ui.click(QStringLiteral("Mark as paid")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Invoice marked as paid")), QStringLiteral("Invoice marked as paid"));
    QTRY_COMPARE(store.findInvoice(invoiceId).text(InvoiceField::PaidDate), QStringLiteral("2026-12-15"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("When did the money arrive?")));

    QVERIFY(ui.clickNamed(QStringLiteral("creditInvoice")));
    QVERIFY(ui.waitFor(QStringLiteral("Make a credit invoice?")));
    QVERIFY(ui.click(QStringLiteral("Make credit")));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Make a credit invoice?")));
    QVERIFY(ui.waitFor(QStringLiteral("Credit invoice (draft)")));
    QVERIFY(ui.clickNamed(QStringLiteral("markSent")));
    QVERIFY(ui.waitFor(QStringLiteral("Issue this credit invoice?")));
    QVERIFY(ui.click(QStringLiteral("Give it a number")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Credit invoice 2026-002 is ready. Download the PDF to send it.")),
             QStringLiteral("Credit invoice 2026-002 is ready. Download the PDF to send it."));
    QVERIFY(ui.waitFor(QStringLiteral("Credits invoice 2026-001.")));
    QCOMPARE(store.findInvoice(invoiceId).text(InvoiceField::Status), QStringLiteral("credited"));
    QCOMPARE(unbilledOf(store), QStringLiteral("1:30")); // the hours can be billed again

    // The list: the credit is neither open nor overdue, however long it stands.
    ui.clock().advanceMs(qint64(40) * 24 * 3600 * 1000);
    ui.go(QStringLiteral("/business/invoices"));
    QVERIFY(ui.waitFor(QStringLiteral("Credit 2026-002 · Bakkerij De Molen")));
    QVERIFY(ui.find(QStringLiteral("Business admin"))); // nothing open
    QCOMPARE(ui.context().modules().count(QStringLiteral("business")), 0); // nothing overdue
}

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
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QVERIFY(ui.waitFor(QStringLiteral("Give the client a name.")));
    QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("  Bakkerij De Molen ")));
    QVERIFY(ui.typeInto(QStringLiteral("Hourly rate (optional)"), QStringLiteral("abc")));
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QVERIFY(ui.waitFor(QStringLiteral("The hourly rate is not a valid amount.")));
    QVERIFY(ui.typeInto(QStringLiteral("Hourly rate (optional)"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("85"));
    QVERIFY(ui.click(QStringLiteral("Add client")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Client “Bakkerij De Molen” added")),
             QStringLiteral("Client “Bakkerij De Molen” added"));
    QCOMPARE(store.clients().size(), 1);
    QCOMPARE(store.clients().first().integer(ClientField::HourlyRateCents), 8500);
    QVERIFY(ui.waitUntilGone(QStringLiteral("Name and address are printed on invoices.")));
    QVERIFY(ui.waitFor(QStringLiteral("B")));

    // Delete with undo puts the client back with its hours.
    const QString clientId = store.clients().first().id();
    store.saveTimeEntry({}, { { "clientId", clientId }, { "date", "2026-12-14" }, { "minutes", 60 } });
    QVERIFY(ui.clickNamed(QStringLiteral("delete Bakkerij De Molen")));
    QVERIFY2(ui.waitFor(QStringLiteral("Time entries for this client are kept, without a client.")),
             qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    QVERIFY(ui.click(QStringLiteral("Delete")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Deleted Bakkerij De Molen")), QStringLiteral("Deleted Bakkerij De Molen"));
    QVERIFY(ui.waitUntilGone(QStringLiteral("Time entries for this client are kept, without a client.")));
    QVERIFY(store.clients().isEmpty());
    QVERIFY(ui.click(QStringLiteral("Undo")));
    QTRY_COMPARE(store.clients().size(), 1);
    QCOMPARE(store.timeEntries().first().text(TimeEntryField::ClientId), clientId);

    // The profile: a format without a number token is refused under its field.
    ui.resize(1280, 2200);
    ui.go(QStringLiteral("/business/profile"));
    QVERIFY(ui.waitFor(QStringLiteral("Printed on your invoices")));
    QVERIFY(ui.waitFor(QStringLiteral("Next looks like 2026-001. Restarts at 1 every year.")));
    QVERIFY(ui.typeInto(QStringLiteral("Company name"), QStringLiteral("Studio Wolk")));
    QVERIFY(ui.typeInto(QStringLiteral("Invoice number format"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("F{YY}"));
    QVERIFY(ui.typeInto(QStringLiteral("BTW rates (%)"), QString()));
    ui.press(Qt::Key_A, Qt::ControlModifier);
    ui.type(QStringLiteral("21%; 9 ,0 21"));
    QVERIFY(ui.typeInto(QStringLiteral("IBAN"), QStringLiteral("nl12 bank 0123 4567 89")));
    QVERIFY(ui.clickNamed(QStringLiteral("saveProfile")));
    QVERIFY(ui.waitFor(QStringLiteral("Include {N}, {NN}, {NNN} or {NNNN} for the number.")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Check the highlighted fields.")), QStringLiteral("Check the highlighted fields."));
    QVERIFY(store.items(BooksStore::Profile).isEmpty());
    QVERIFY(ui.typeInto(QStringLiteral("Invoice number format"), QStringLiteral("{NNNN}")));
    QVERIFY(ui.clickNamed(QStringLiteral("saveProfile")));
    QCOMPARE(ui.toastSaid(QStringLiteral("Business profile saved")), QStringLiteral("Business profile saved"));
    QVERIFY(ui.waitFor(QStringLiteral("Next looks like F260001. Restarts at 1 every year.")));
    const records::Record profile = store.profile();
    QCOMPARE(profile.text(ProfileField::CompanyName), QStringLiteral("Studio Wolk"));
    QCOMPARE(profile.text(ProfileField::Iban), QStringLiteral("NL12BANK0123456789"));
    QCOMPARE(profile.list(ProfileField::BtwRates).size(), 3);
    QCOMPARE(profile.list(ProfileField::BtwRates).at(1).toDouble(), 9.0);
}

void BusinessScreensTest::expenseWithReceiptOnTheQuarter()
{
    UiHarness ui;
    QVERIFY(ui.startWithNewVault());
    ui.resize(1280, 1600);
    BooksStore &store = ui.context().booksStore();
    QTemporaryDir dir;
    const QString receipt = dir.filePath(QStringLiteral("bon.png"));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(receipt));

    // A sent invoice of this quarter: 1000,00 at 21%.
    const records::Record draft = store.createDraft(
        QDate(2026, 11, 2), {}, { store.newLine({ { "unitPriceCents", 100000 }, { "btwRate", 21 } }) });
    store.updateDraft(draft.id(), { { "clientName", "Walk-in" } });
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
    QCOMPARE(screens.saveExpense({}, form).value("amount").toString(),
             QStringLiteral("The BTW cannot be more than the amount."));
    QVERIFY(store.files().isEmpty());
    form.insert("btw", "21,00");
    QVERIFY(screens.saveExpense({}, form).isEmpty());
    QCOMPARE(store.expenses().size(), 1);
    QCOMPARE(store.expenses().first().integer(ExpenseField::BtwCents), 2100);
    QCOMPARE(store.files().size(), 1);
    QVERIFY(store.files().first().text(BusinessFileField::DataUrl).startsWith(QStringLiteral("data:image/png;base64,")));
    ui.press(Qt::Key_Escape);
    QVERIFY(ui.waitFor(QStringLiteral("Kantoorwinkel")));

    ui.go(QStringLiteral("/business/reports"));
    QVERIFY(ui.waitFor(QStringLiteral("Q4 2026")));
    const settings::Formats &formats = ui.context().formats();
    QCOMPARE(ui.named(QStringLiteral("balance Q4 2026"))->property("text").toString(),
             QStringLiteral("To pay ") + formats.currencyCents(18900));
    QVERIFY(ui.find(QStringLiteral("Turnover 21% (") + formats.currencyCents(100000) + QStringLiteral(")")));
    QVERIFY(ui.find(QStringLiteral("− ") + formats.currencyCents(2100)));
    QVERIFY(ui.find(QStringLiteral("1 invoices · 1 expenses · ") + formats.currencyCents(12100) + QStringLiteral(" spent")));
}

void BusinessScreensTest::screenshots_data()
{
    UiHarness::addScreenshotRows();
}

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
    for (int day = 7; day <= 15; ++day) {
        store.saveTimeEntry({}, { { "clientId", day % 2 ? molen : atelier },
                                  { "date", QDate(2026, 12, day).toString(Qt::ISODate) },
                                  { "minutes", 60 + day * 10 },
                                  { "project", day % 3 ? "Website" : "" },
                                  { "description", day % 2 ? "Design review" : "Menu card" } });
    }
    store.startTimer(molen, QStringLiteral("Website"), QStringLiteral("Homepage"), QDate(2026, 12, 15));
    ui.clock().advanceMs(25 * 60 * 1000);
    const auto entries = BooksRules::unbilledEntries(store.timeEntries(), molen);
    const records::Record sent = store.createDraft(QDate(2026, 11, 20), molen, store.linesFromTime(entries, 8500));
    store.issue(sent.id());
    const records::Record paid = store.createDraft(QDate(2026, 12, 1), atelier,
        { store.newLine({ { "description", "Logo" }, { "unitPriceCents", 45000 } }),
          store.newLine({ { "description", "Drukwerk" }, { "quantity", 2 }, { "unitPriceCents", 7500 }, { "btwRate", 9 } }) });
    store.issue(paid.id());
    store.setPaid(paid.id(), QDate(2026, 12, 10));
    const records::Record draft = store.createDraft(QDate(2026, 12, 15), atelier,
        { store.newLine({ { "description", "Consult" }, { "quantity", 3 }, { "unitPriceCents", 9000 }, { "reverseCharge", true }, { "btwRate", 0 } }) });
    store.saveExpense({}, { { "date", "2026-12-03" }, { "supplier", "Kantoorwinkel" }, { "category", "Hardware" },
                            { "amountCents", 12100 }, { "btwCents", 2100 } });
    const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");

    const std::pair<const char *, const char *> pages[] = {
        { "/business", "overview" }, { "/business/time", "time" }, { "/business/invoices", "invoices" },
        { "/business/clients", "clients" }, { "/business/expenses", "expenses" },
        { "/business/reports", "reports" }, { "/business/profile", "profile" },
    };
    for (const auto &[path, name] : pages) {
        ui.go(QString::fromLatin1(path));
        QVERIFY(ui.waitFor(QStringLiteral("Business sections")));
        ui.dismissToasts();
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("business-%1-%2").arg(QLatin1String(name), suffix)).isEmpty());
    }
    ui.go(QStringLiteral("/business/time"));
    QVERIFY(ui.click(QStringLiteral("Timesheet")));
    QVERIFY(ui.waitFor(QStringLiteral("Client · project")));
    QTest::qWait(100);
    QVERIFY(!ui.screenshot(QStringLiteral("business-timesheet-%1").arg(suffix)).isEmpty());
    for (const auto &[id, name] : { std::pair { sent.id(), "invoice-view" }, std::pair { draft.id(), "invoice-draft" } }) {
        ui.go(QStringLiteral("/business/invoices/") + id);
        QVERIFY(ui.waitFor(QStringLiteral("Invoices")));
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("business-%1-%2").arg(QLatin1String(name), suffix)).isEmpty());
    }
}

QTEST_MAIN(BusinessScreensTest)
#include "tst_BusinessScreens.moc"
