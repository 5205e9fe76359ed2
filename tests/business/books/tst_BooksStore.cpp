// The books store: profile with its logo, clients with delete and undo,
// the timer, invoices through every operation with the time-entry links
// checked after each, numbering, credits, and expenses with receipts. Every
// operation that touches several kinds is one write: a refused record
// leaves all of them as they were.

#include "BooksTestSupport.h"

#include <QTest>

using namespace quillor;
using namespace quillor::business;
using namespace quillor::business::testing;
using records::Value;
using records::ValueList;

class BooksStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void profileDefaultsAndNormalising();
    void refusedProfileKeepsTheOldLogo();
    void clientDeleteAndUndo();
    void clientWithInvoicesIsNotDeleted();
    void timerStartsStopsAndStopsThePreviousOne();
    void invoicedEntryCannotBeDeleted();
    void draftLinksFollowEveryOperation();
    void numberingPerYearAcrossKinds();
    void issueChecks();
    void creditReleasesHoursAndMarksCredited();
    void paidAndNotPaid();
    void undoOfDeletedDraftRefusedWhenHoursMovedOn();
    void refusedDraftLeavesLinksAlone();
    void expenseReceiptSwap();
    void lockedAndMissing();
};

namespace {

// Ids of the entries linked to invoiceId, sorted so comparisons do not depend on the order the
// store keeps entries in.
QStringList linkedTo(const BooksStore &store, const QString &invoiceId)
{
    QStringList ids;
    for (const Record &entry : store.timeEntries()) {
        if (entry.text(TimeEntryField::InvoiceId) == invoiceId)
            ids.append(entry.id());
    }
    ids.sort();
    return ids;
}

// Sorts a copy, for comparing an expected id list with linkedTo.
QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

// A picked PNG whose only varying part is its name, so tests can tell which file the store kept.
PickedFile png(const QString &name)
{
    return { name, QStringLiteral("image/png"), 4, QStringLiteral("data:image/png;base64,AAAA") };
}

} // namespace

void BooksStoreTest::profileDefaultsAndNormalising()
{
    Fixture f;
    const Record defaults = f.store.profile();
    QCOMPARE(defaults.text(ProfileField::InvoiceNumberFormat), QStringLiteral("{YYYY}-{NNN}"));
    QCOMPARE(defaults.integer(ProfileField::PaymentTermDays), 14);
    // The defaults come back from profile() while nothing of kind Profile is stored yet.
    QVERIFY(f.store.items(BooksStore::Profile).isEmpty());

    const Record saved = f.store.saveProfile({ { "companyName", "  Studio Wolk " },
                                               { "iban", "nl12 bank 0123 4567 89" },
                                               { "btwNumber", "nl000000000b01" },
                                               { "bic", " bankNL2a " } });
    // Saving trims the company name, uppercases the BTW number, and uppercases the IBAN and BIC
    // with their spaces removed; the reloaded store reads the same record back.
    QCOMPARE(saved.text(ProfileField::CompanyName), QStringLiteral("Studio Wolk"));
    QCOMPARE(saved.text(ProfileField::Iban), QStringLiteral("NL12BANK0123456789"));
    QCOMPARE(saved.text(ProfileField::BtwNumber), QStringLiteral("NL000000000B01"));
    QCOMPARE(saved.text(ProfileField::Bic), QStringLiteral("BANKNL2A"));
    QCOMPARE(f.reloaded()->profile(), saved);

    // A number format without a {N} token is refused.
    QVERIFY(failureOf([&] { f.store.saveProfile({ { "invoiceNumberFormat", "{YYYY}" } }); }).message().startsWith(
        QStringLiteral("Include {N}")));
}

void BooksStoreTest::refusedProfileKeepsTheOldLogo()
{
    Fixture f;
    const Record first = f.store.saveProfile({}, FileChange::replace(png("logo.png")));
    // The profile keeps the id of the logo file, which the store can find.
    const QString logoId = first.text(ProfileField::LogoFileId);
    QVERIFY(!f.store.findFile(logoId).isNull());

    // An e-mail over its limit refuses the profile: the old logo stays, no
    // new file is left behind.
    failureOf([&] { f.store.saveProfile({ { "email", QString(201, 'x') } }, FileChange::replace(png("new.png"))); });
    QCOMPARE(f.store.files().size(), 1);
    QCOMPARE(f.store.profile().text(ProfileField::LogoFileId), logoId);

    // A replacement swaps the file: still one file, now named new.png, and the profile points at
    // it.
    const Record replaced = f.store.saveProfile({}, FileChange::replace(png("new.png")));
    QCOMPARE(f.store.files().size(), 1);
    QCOMPARE(f.store.files().first().text(BusinessFileField::Name), QStringLiteral("new.png"));
    QCOMPARE(replaced.text(ProfileField::LogoFileId), f.store.files().first().id());

    // Clearing removes the logo file and leaves the field null.
    f.store.saveProfile({}, FileChange::clear());
    QVERIFY(f.store.files().isEmpty());
    QVERIFY(f.store.profile().at(ProfileField::LogoFileId).isNull());
}

void BooksStoreTest::clientDeleteAndUndo()
{
    Fixture f;
    const Record client = f.client("Bakkerij De Molen", 9500);
    const Record other = f.client("Atelier");
    QCOMPARE(f.store.clients().first().id(), other.id()); // sorted by name
    const Record a = f.hours(client.id(), "2026-12-01", 60);
    const Record b = f.hours(client.id(), "2026-12-02", 30);
    f.hours(other.id(), "2026-12-02", 30);

    // Deleting a client keeps its time entries but clears their client id; the reloaded store
    // still has all three entries.
    const auto removed = f.store.deleteClient(client.id());
    QVERIFY(f.store.findClient(client.id()).isNull());
    QVERIFY(f.store.findEntry(a.id()).at(TimeEntryField::ClientId).isNull());
    QVERIFY(f.store.findEntry(b.id()).at(TimeEntryField::ClientId).isNull());
    QCOMPARE(f.reloaded()->timeEntries().size(), 3);

    // Restoring with what deleteClient returned brings back the client and the client id on its
    // entries, so both compare equal to the records as first saved.
    f.store.restoreClient(removed);
    QCOMPARE(f.store.findClient(client.id()), client);
    QCOMPARE(f.store.findEntry(a.id()), a);
    QCOMPARE(f.store.findEntry(b.id()), b);
}

void BooksStoreTest::clientWithInvoicesIsNotDeleted()
{
    Fixture f;
    const Record client = f.client("Bakkerij");
    // One draft for the client is enough to refuse the delete.
    f.store.createDraft(QDate(2026, 12, 15), client.id(), { f.store.newLine() });
    QVERIFY(!failureOf([&] { f.store.deleteClient(client.id()); }).message().isEmpty());
    QVERIFY(!f.store.findClient(client.id()).isNull());
    // Archiving sets the flag on a client that cannot be deleted.
    f.store.setArchived(client.id(), true);
    QVERIFY(f.store.findClient(client.id()).boolean(ClientField::Archived));
    f.store.setArchived(QStringLiteral("unknown"), true); // nothing
}

void BooksStoreTest::timerStartsStopsAndStopsThePreviousOne()
{
    Fixture f;
    // The project is trimmed and the date is today on the fixed clock.
    const Record first = f.store.startTimer({}, QStringLiteral(" Site "), QStringLiteral(" Design "), f.store.today());
    QCOMPARE(first.text(TimeEntryField::Project), QStringLiteral("Site"));
    QCOMPARE(first.text(TimeEntryField::Date), QStringLiteral("2026-12-15"));
    QCOMPARE(f.store.runningEntry().id(), first.id());

    // Ten seconds later a second timer starts; the first is stopped, its ten seconds saved as one
    // minute and its StartedAt cleared.
    f.clock.set(f.clock.now().addSecs(10));
    const Record second = f.store.startTimer({}, {}, QStringLiteral("Mail"), f.store.today());
    QCOMPARE(f.store.findEntry(first.id()).integer(TimeEntryField::Minutes), 1);
    QVERIFY(f.store.findEntry(first.id()).at(TimeEntryField::StartedAt).isNull());
    QCOMPARE(f.store.runningEntry().id(), second.id());

    // The second timer started at 9:00:10, so stopping 2 h and 1 ms after it gives 120 minutes
    // plus part of one, rounded up to 121.
    const Record stopped = f.store.stopTimer(second.id(), f.clock.nowMs() + 2 * 3600 * 1000 + 1);
    QCOMPARE(stopped.integer(TimeEntryField::Minutes), 121);
    QVERIFY(f.store.runningEntry().isNull());
    QCOMPARE(f.store.stopTimer(second.id()), stopped); // not running: unchanged

    // 200 hours is beyond a week and refused by the store.
    QVERIFY(!failureOf([&] { f.hours({}, "2026-12-01", 12000); }).message().isEmpty());
}

void BooksStoreTest::invoicedEntryCannotBeDeleted()
{
    Fixture f;
    const Record entry = f.hours({}, "2026-12-01", 60);
    // The draft's line made from the entry links it, so deleting the entry is refused.
    f.store.createDraft(f.store.today(), {}, f.store.linesFromTime({ entry }, 100));
    QCOMPARE(failureOf([&] { f.store.deleteTimeEntry(entry.id()); }).message(),
             QStringLiteral("Remove it from its invoice first"));
}

void BooksStoreTest::draftLinksFollowEveryOperation()
{
    Fixture f;
    // The 30-day payment term from the profile sets the draft's due date below.
    f.store.saveProfile({ { "defaultHourlyRateCents", 8000 }, { "paymentTermDays", 30 } });
    const Record client = f.client("Bakkerij", 9500);
    const Record a = f.hours(client.id(), "2026-12-02", 60, "Website");
    const Record b = f.hours(client.id(), "2026-12-01", 100);
    const Record c = f.hours(client.id(), "2026-12-03", 30, "Website");
    f.hours({}, "2026-12-03", 30); // no client: not this client's
    // Unbilled entries are this client's unlinked ones in date order, so b, on 1 December, comes
    // first; the entry without a client is left out.
    const auto unbilled = BooksRules::unbilledEntries(f.store.timeEntries(), client.id());
    QCOMPARE(unbilled.size(), 3);
    QCOMPARE(unbilled.first().id(), b.id());

    const auto lines = f.store.linesFromTime(unbilled, BooksRules::clientRate(client, f.store.profile()));
    // One line for the Website project holding a and c, one for b.
    QCOMPARE(lines.size(), 2);
    const Record draft = f.store.createDraft(QDate(2026, 12, 15), client.id(), lines);
    QCOMPARE(draft.text(InvoiceField::ClientName), QStringLiteral("Bakkerij"));
    // The due date is the draft date plus 30 days: 15 December 2026 to 14 January 2027.
    QCOMPARE(draft.text(InvoiceField::DueDate), QStringLiteral("2027-01-14"));
    QCOMPARE(linkedTo(f.store, draft.id()), sorted({ a.id(), b.id(), c.id() }));
    QVERIFY(BooksRules::unbilledEntries(f.store.timeEntries(), client.id()).isEmpty());
    // The links survive a reload of the store.
    QCOMPARE(linkedTo(*f.reloaded(), draft.id()), sorted({ a.id(), b.id(), c.id() }));

    // Removing the Website line makes those hours unbilled again.
    QVariantList kept { draft.list(InvoiceField::Lines)[0].toRecord().toVariantMap() };
    f.store.updateDraft(draft.id(), { { "lines", kept } });
    QCOMPARE(linkedTo(f.store, draft.id()), QStringList { b.id() });

    // Delete and undo.
    const Record removed = f.store.deleteDraft(draft.id());
    // Deleting the draft releases b; restoring it links b again.
    QVERIFY(linkedTo(f.store, draft.id()).isEmpty());
    f.store.restoreDraft(removed);
    QCOMPARE(linkedTo(f.store, draft.id()), QStringList { b.id() });

    // Issued: linked still; changing it is refused.
    f.store.issue(draft.id());
    QCOMPARE(linkedTo(f.store, draft.id()), QStringList { b.id() });
    // Once issued, editing and deleting are both refused, each with its own message.
    QCOMPARE(failureOf([&] { f.store.updateDraft(draft.id(), { { "notes", "x" } }); }).message(),
             QStringLiteral("Issued invoices cannot be changed. Make a credit invoice instead."));
    QCOMPARE(failureOf([&] { f.store.deleteDraft(draft.id()); }).message(),
             QStringLiteral("Issued invoices cannot be deleted (the numbers must stay unbroken). Make a credit "
                            "invoice instead."));
}

void BooksStoreTest::numberingPerYearAcrossKinds()
{
    Fixture f;
    const Record client = f.client("Bakkerij");
    // Each draft gets one blank line, enough to be issued.
    auto draftOn = [&](QDate date) { return f.store.createDraft(date, client.id(), { f.store.newLine() }); };
    const Record late2025 = draftOn(QDate(2025, 12, 30));
    const Record jan = draftOn(QDate(2026, 1, 5));
    const Record second = draftOn(QDate(2026, 1, 6));
    // Issued in the order of issuing, not of creation.
    QCOMPARE(f.store.issue(second.id()).text(InvoiceField::Number), QStringLiteral("2026-001"));
    QCOMPARE(f.store.issue(jan.id()).text(InvoiceField::Number), QStringLiteral("2026-002"));
    const Record credit = f.store.makeCredit(jan.id(), QDate(2026, 2, 1));
    // The credit takes the next 2026 number, sharing the series with invoices.
    QCOMPARE(f.store.issue(credit.id()).text(InvoiceField::Number), QStringLiteral("2026-003"));
    // The 2025 draft joins the 2025 series.
    const Record old = f.store.issue(late2025.id());
    QCOMPARE(old.text(InvoiceField::Number), QStringLiteral("2025-001"));
    // The year comes from the draft's issue date, not from the clock's 2026.
    QCOMPARE(old.integer(InvoiceField::Year), 2025);
    // Issuing again changes nothing.
    QCOMPARE(f.store.issue(late2025.id()), old);

    f.store.saveProfile({ { "invoiceNumberFormat", "F{YY}{NN}" } });
    // Under the new format the fourth 2026 number becomes F2604.
    QCOMPARE(f.store.issue(draftOn(QDate(2026, 3, 1)).id()).text(InvoiceField::Number), QStringLiteral("F2604"));
    // Store order: drafts first, then newest year and sequence.
    f.store.createDraft(QDate(2026, 3, 1), client.id(), {});
    QVERIFY(BooksRules::isDraft(f.store.invoices().first()));
    // After the unnumbered draft comes the newest 2026 invoice, sequence 4, and numbers 1 to 4
    // leave no gap.
    QCOMPARE(f.store.invoices()[1].integer(InvoiceField::Sequence), 4);
    QVERIFY(BooksRules::numberingCheck(f.store.invoices(), 2026).missing.isEmpty());
}

void BooksStoreTest::issueChecks()
{
    Fixture f;
    // A draft with no client and no lines, dated today on the fixed clock.
    Record draft = f.store.createDraft(f.store.today(), {}, {});
    QCOMPARE(failureOf([&] { f.store.issue(draft.id()); }).message(),
             QStringLiteral("Choose a client (or type a name) before sending."));
    // A name of spaces counts as no name.
    f.store.updateDraft(draft.id(), { { "clientName", "   " } });
    QCOMPARE(failureOf([&] { f.store.issue(draft.id()); }).message(),
             QStringLiteral("Choose a client (or type a name) before sending."));
    f.store.updateDraft(draft.id(), { { "clientName", "Walk-in" } });
    // With a name, the missing line is the next refusal.
    QCOMPARE(failureOf([&] { f.store.issue(draft.id()); }).message(),
             QStringLiteral("Add at least one line before sending."));
    QCOMPARE(failureOf([&] { f.store.makeCredit(draft.id(), f.store.today()); }).message(),
             QStringLiteral("Drafts can simply be deleted; only issued invoices are credited."));
    QCOMPARE(failureOf([&] { f.store.setPaid(draft.id(), f.store.today()); }).message(),
             QStringLiteral("Only sent invoices can be marked as paid."));
    // A quantity beyond a million is refused and nothing is stored.
    QVariantMap line = f.store.newLine().toVariantMap();
    line.insert("quantity", 2000000);
    QVERIFY(!failureOf([&] { f.store.updateDraft(draft.id(), { { "lines", QVariantList { line } } }); })
                 .message()
                 .isEmpty());
    // A quantity of 1 is accepted, and the line lets the draft be issued as sent.
    line.insert("quantity", 1);
    f.store.updateDraft(draft.id(), { { "lines", QVariantList { line } } });
    QCOMPARE(f.store.issue(draft.id()).text(InvoiceField::Status), QStringLiteral("sent"));
}

void BooksStoreTest::creditReleasesHoursAndMarksCredited()
{
    Fixture f;
    const Record client = f.client("Bakkerij", 10000);
    const Record entry = f.hours(client.id(), "2026-12-01", 90);
    // 90 minutes at 10000 cents an hour, issued as 2026-001 and paid on 10 December.
    const Record invoice = f.store.createDraft(QDate(2026, 12, 2), client.id(),
                                               f.store.linesFromTime({ entry }, 10000));
    f.store.issue(invoice.id());
    f.store.setPaid(invoice.id(), QDate(2026, 12, 10));

    // The credit refers to the original number, falls due on its own date and mirrors the original
    // gross total with the opposite sign.
    const Record credit = f.store.makeCredit(invoice.id(), QDate(2026, 12, 15));
    QCOMPARE(credit.text(InvoiceField::Kind), QStringLiteral("credit"));
    QCOMPARE(credit.text(InvoiceField::Reference), QStringLiteral("2026-001"));
    QCOMPARE(credit.text(InvoiceField::DueDate), QStringLiteral("2026-12-15"));
    QCOMPARE(BooksRules::totals(credit).grossCents, -BooksRules::totals(f.store.findInvoice(invoice.id())).grossCents);
    // The credit's lines hold no time-entry ids.
    QVERIFY(credit.list(InvoiceField::Lines).first().toRecord().list(InvoiceLineField::TimeEntryIds).isEmpty());
    QCOMPARE(linkedTo(f.store, invoice.id()), QStringList { entry.id() }); // untouched until issued
    QCOMPARE(f.store.creditsOf(invoice.id()).size(), 1);

    // Issuing the credit marks the original credited, keeps its paid date, and releases its hours,
    // which become unbilled again.
    f.store.issue(credit.id());
    const Record credited = f.store.findInvoice(invoice.id());
    QCOMPARE(credited.text(InvoiceField::Status), QStringLiteral("credited"));
    QCOMPARE(credited.text(InvoiceField::PaidDate), QStringLiteral("2026-12-10"));
    QVERIFY(linkedTo(f.store, invoice.id()).isEmpty());
    QCOMPARE(BooksRules::unbilledEntries(f.store.timeEntries(), client.id()).size(), 1);
    // A credit cannot itself be credited, and a credited invoice can no longer be marked paid.
    QCOMPARE(failureOf([&] { f.store.makeCredit(credit.id(), f.store.today()); }).message(),
             QStringLiteral("A credit invoice cannot be credited."));
    QCOMPARE(failureOf([&] { f.store.setPaid(invoice.id(), {}); }).message(),
             QStringLiteral("Only sent invoices can be marked as paid."));
    // The credit counts as neither open nor overdue, however long it stands.
    f.clock.set(f.clock.now().addDays(60));
    QCOMPARE(BooksRules::displayStatus(f.store.findInvoice(credit.id()), f.store.today()), QStringLiteral("sent"));
}

void BooksStoreTest::paidAndNotPaid()
{
    Fixture f;
    const Record invoice = f.store.createDraft(f.store.today(), f.client("Bakkerij").id(), { f.store.newLine() });
    f.store.issue(invoice.id());
    // A paid date marks the invoice paid; an empty date turns it back to sent and clears the paid
    // date.
    Record paid = f.store.setPaid(invoice.id(), QDate(2026, 12, 20));
    QCOMPARE(paid.text(InvoiceField::Status), QStringLiteral("paid"));
    paid = f.store.setPaid(invoice.id(), {});
    QCOMPARE(paid.text(InvoiceField::Status), QStringLiteral("sent"));
    QVERIFY(paid.at(InvoiceField::PaidDate).isNull());
}

void BooksStoreTest::undoOfDeletedDraftRefusedWhenHoursMovedOn()
{
    Fixture f;
    const Record client = f.client("Bakkerij");
    const Record entry = f.hours(client.id(), "2026-12-01", 60);
    const Record first = f.store.createDraft(f.store.today(), client.id(), f.store.linesFromTime({ entry }, 100));
    const Record removed = f.store.deleteDraft(first.id());
    // The deleted draft freed the entry, and a second draft has linked it since.
    const Record second = f.store.createDraft(f.store.today(), client.id(), f.store.linesFromTime({ entry }, 100));

    // Restoring the first draft would take the entry from the second, so it is refused; the first
    // stays deleted and the link stays with the second.
    QVERIFY(!failureOf([&] { f.store.restoreDraft(removed); }).message().isEmpty());
    QVERIFY(f.store.findInvoice(first.id()).isNull());
    QCOMPARE(linkedTo(f.store, second.id()), QStringList { entry.id() });
}

void BooksStoreTest::refusedDraftLeavesLinksAlone()
{
    Fixture f;
    const Record entry = f.hours({}, "2026-12-01", 60);
    const Record draft = f.store.createDraft(f.store.today(), {}, f.store.linesFromTime({ entry }, 100));
    // The invoice is refused (a note over its limit): its entries keep their
    // links, since both are one write.
    QVERIFY(!failureOf([&] {
                 f.store.updateDraft(draft.id(), { { "lines", QVariantList {} }, { "notes", QString(2001, 'x') } });
             }).message().isEmpty());
    // The empty lines would have released the entry, but the over-long note refused the whole
    // write, so the link stands.
    QCOMPARE(linkedTo(f.store, draft.id()), QStringList { entry.id() });
    // The reloaded store shows the same link, so nothing reached the database either.
    QCOMPARE(linkedTo(*f.reloaded(), draft.id()), QStringList { entry.id() });
}

void BooksStoreTest::expenseReceiptSwap()
{
    Fixture f;
    // Saved with a receipt file, whose id the expense keeps.
    const Record expense = f.store.saveExpense({}, { { "date", "2026-12-01" }, { "amountCents", 12100 },
                                                     { "btwCents", 2100 }, { "supplier", "Winkel" } },
                                               FileChange::replace(png("bon.png")));
    const QString receipt = expense.text(ExpenseField::ReceiptFileId);
    QVERIFY(!f.store.findFile(receipt).isNull());

    // BTW above the amount refuses the expense; the old receipt stays.
    QCOMPARE(failureOf([&] {
                 f.store.saveExpense(expense.id(), { { "btwCents", 20000 } }, FileChange::replace(png("new.png")));
             }).message(),
             QStringLiteral("The BTW cannot be more than the amount."));
    // The refused save stored no second file.
    QCOMPARE(f.store.files().size(), 1);
    QCOMPARE(f.store.findExpense(expense.id()).text(ExpenseField::ReceiptFileId), receipt);

    // Deleting the expense removes its receipt; restoring brings both back, the expense equal to
    // the saved record.
    const auto removed = f.store.deleteExpense(expense.id());
    QVERIFY(f.store.files().isEmpty());
    f.store.restoreExpense(removed);
    QCOMPARE(f.store.findExpense(expense.id()), expense);
    QCOMPARE(f.store.files().size(), 1);
}

void BooksStoreTest::lockedAndMissing()
{
    Fixture f;
    // An unknown id is refused with a message of its own.
    QCOMPARE(failureOf([&] { f.store.issue(QStringLiteral("nope")); }).message(),
             QStringLiteral("That invoice no longer exists."));
    // After reset, saving a client and starting a timer both fail with the Locked kind.
    f.store.reset();
    QCOMPARE(failureOf([&] { f.client("Bakkerij"); }).kind(), Error::Kind::Locked);
    QCOMPARE(failureOf([&] { f.store.startTimer({}, {}, {}, QDate(2026, 12, 15)); }).kind(), Error::Kind::Locked);
}

QTEST_GUILESS_MAIN(BooksStoreTest)
#include "tst_BooksStore.moc"
