// What the business pages compute at each refresh over ten years of books:
// 300 clients, 20,000 time entries, 1,200 issued invoices of 10 lines and
// 5,000 expenses. The overview (open and overdue invoices, unbilled hours,
// the quarter's BTW and the year's hours), the BTW page (the quarter with
// the numbering check and the hours), the week's timesheet and the time
// list (a refresh with one screen of rows, and every row as a Repeater over
// all of them would build); and the PDF of a 200-line invoice.

#include "BooksStore.h"
#include "BusinessScreens.h"
#include "InvoicePdf.h"

#include "CalendarText.h"
#include "Clock.h"
#include "Crypto.h"
#include "Formats.h"
#include "LocalDatabase.h"
#include "Settings.h"
#include "Toasts.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace quillor;
using namespace quillor::business;
using records::Record;

namespace {

// Formats the given day at 09:00 UTC as a timestamp string through CalendarText, for the createdAt
// and updatedAt fields, so every record made on one day gets the same stamp.
QString stamp(const QDate &date)
{
    return records::CalendarText::formatTimestamp(QDateTime(date, QTime(9, 0), Qt::UTC).toMSecsSinceEpoch());
}

// Builds one invoice line as a plain map. The price is in cents and the rate is a percentage.
// Reverse charge is off and no time entries are linked, so the line does not depend on the time
// entries imported beside it.
QVariantMap line(int n, double quantity, qint64 price, double rate)
{
    return { { "id", QStringLiteral("l%1").arg(n) }, { "description", QStringLiteral("Werkzaamheden week %1").arg(n) },
             { "quantity", quantity }, { "unitPriceCents", price }, { "btwRate", rate },
             { "reverseCharge", false }, { "timeEntryIds", QVariantList {} } };
}

// Members are built in declaration order, and that order matters: the temporary folder comes
// before the database that lives in it, and the clock comes before the database, formats and store
// that take it. The store also needs the database to exist first. Moving a member would hand an
// unbuilt object to its neighbour.
struct Data {
    QTemporaryDir dir;
    // The clock is fixed on 2026-12-15 09:00 UTC, so today's quarter, week and overdue checks give
    // the same answer on every run.
    FixedClock clock { QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC) };
    crypto::VaultKeyPtr key = crypto::createVaultKey(QStringLiteral("bench"), 1000).key;
    storage::LocalDatabase db { dir.filePath(QStringLiteral("data")), clock };
    settings::Formats formats { clock, settings::Settings {} };
    BooksStore store { db, clock, formats };
    Toasts toasts;
    std::unique_ptr<BusinessScreens> screens;
    Record longInvoice;

    Data()
    {
        // The store is loaded with the key before any profile save or import writes into it.
        store.load(key);
        // A fixed seed makes every run generate the same clients, minutes, lines and amounts.
        QRandomGenerator random(20261215);
        store.saveProfile({ { "companyName", "Studio Wolk" }, { "iban", "NL12BANK0123456789" },
                            { "defaultHourlyRateCents", 9000 } });
        const QDate first(2017, 1, 2);
        QList<Record> clients;
        // There are 300 clients, and every fifth one (c0, c5, …) is archived, which makes 60
        // archived clients.
        for (int c = 0; c < 300; ++c) {
            clients.append(BusinessSchemas::client().fromVariantStrict(
                { { "id", QStringLiteral("c%1").arg(c) }, { "name", QStringLiteral("Client %1").arg(c) },
                  { "archived", c % 5 == 0 }, { "createdAt", stamp(first) }, { "updatedAt", stamp(first) } }));
        }
        store.importKind(BooksStore::Clients, clients);

        QList<Record> entries;
        for (int e = 0; e < 20000; ++e) {
            // Integer division spreads the 20,000 entries over ten years. For example, e = 10000
            // gives 10000 * 3650 / 20000 = 1825 days after the first date.
            const QDate date = first.addDays(e * 3650 / 20000);
            entries.append(BusinessSchemas::timeEntry().fromVariantStrict(
                { { "id", QStringLiteral("e%1").arg(e) }, { "clientId", QStringLiteral("c%1").arg(random.bounded(300)) },
                  { "project", QStringLiteral("Project %1").arg(random.bounded(4)) },
                  { "description", QStringLiteral("Work") }, { "date", date.toString(Qt::ISODate) },
                  { "minutes", 30 + int(random.bounded(300)) }, { "billable", e % 7 != 0 },
                  { "invoiceId", e < 18000 ? QVariant(QStringLiteral("i%1").arg(e * 1200 / 18000)) : QVariant::fromValue(nullptr) },
                  { "createdAt", stamp(date) }, { "updatedAt", stamp(date) } }));
        }
        store.importKind(BooksStore::TimeEntries, entries);

        QList<Record> invoices;
        // Counts invoices per issue year. ++sequences[year] starts at 1 in each new year, so
        // numbers run 2017-001, 2017-002, … and restart at 001 every year without gaps. That is
        // the sequence the BTW page's numbering check walks.
        QHash<int, int> sequences;
        for (int i = 0; i < 1200; ++i) {
            const QDate issued = first.addDays(i * 3650 / 1200);
            const int sequence = ++sequences[issued.year()];
            QVariantList lines;
            for (int l = 0; l < 10; ++l)
                lines.append(line(l, 1 + random.bounded(40) / 4.0, 7500 + random.bounded(5000), l % 3 ? 21 : 9));
            // Only invoices 1181 to 1199, the last 19, are sent and open. The rest are paid ten
            // days after issue, within their fourteen-day term, so the open and overdue lists stay
            // short.
            const bool recent = i > 1180;
            invoices.append(BusinessSchemas::invoice().fromVariantStrict(
                { { "id", QStringLiteral("i%1").arg(i) }, { "kind", "invoice" },
                  { "number", QStringLiteral("%1-%2").arg(issued.year()).arg(sequence, 3, 10, QLatin1Char('0')) },
                  { "year", issued.year() }, { "sequence", sequence },
                  { "clientId", QStringLiteral("c%1").arg(i % 300) }, { "clientName", QStringLiteral("Client %1").arg(i % 300) },
                  { "issueDate", issued.toString(Qt::ISODate) }, { "dueDate", issued.addDays(14).toString(Qt::ISODate) },
                  { "lines", lines }, { "status", recent ? "sent" : "paid" },
                  { "paidDate", recent ? QVariant::fromValue(nullptr) : QVariant(issued.addDays(10).toString(Qt::ISODate)) },
                  { "createdAt", stamp(issued) }, { "updatedAt", stamp(issued) } }));
        }
        store.importKind(BooksStore::Invoices, invoices);

        QList<Record> expenses;
        for (int x = 0; x < 5000; ++x) {
            const QDate date = first.addDays(x * 3650 / 5000);
            // The amount runs from 500 to 50,499 cents. Its BTW part at 21% comes from
            // BooksRules::btwPart, the same rule the books themselves use.
            const qint64 amount = 500 + random.bounded(50000);
            expenses.append(BusinessSchemas::expense().fromVariantStrict(
                { { "id", QStringLiteral("x%1").arg(x) }, { "date", date.toString(Qt::ISODate) },
                  { "supplier", QStringLiteral("Supplier %1").arg(x % 50) }, { "amountCents", amount },
                  { "btwCents", BooksRules::btwPart(amount, 21) }, { "createdAt", stamp(date) },
                  { "updatedAt", stamp(date) } }));
        }
        store.importKind(BooksStore::Expenses, expenses);
        // The screens are built only after every kind has been imported into the store they read.
        screens = std::make_unique<BusinessScreens>(store, toasts);

        QList<Record> lines;
        for (int l = 0; l < 200; ++l) {
            // Two hundred long lines of 7.5 × 9,000 cents each. newLine fills in the fields this
            // map leaves out.
            lines.append(store.newLine({ { "description", QStringLiteral("Werkzaamheden aan het ontwerp van de website, week %1").arg(l) },
                                         { "quantity", 7.5 }, { "unitPriceCents", 9000 } }));
        }
        // The draft for client c1, dated 2026-12-01, is created and then issued by its id. The
        // issued record is kept so the PDF benchmark can render it by id.
        longInvoice = store.issue(store.createDraft(QDate(2026, 12, 1), QStringLiteral("c1"), lines).id());
    }
};

// The static is built on the first call, which happens before the first benchmark's timed loop.
// All benchmarks then share one database and store.
Data &data()
{
    static Data instance;
    return instance;
}

void BM_Overview(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        const QVariantMap overview = d.screens->overview();
        benchmark::DoNotOptimize(overview.size());
    }
}
BENCHMARK(BM_Overview)->Unit(benchmark::kMillisecond);

void BM_BtwPage(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        const QVariantMap report = d.screens->yearReport(2026);
        benchmark::DoNotOptimize(report.size());
    }
}
BENCHMARK(BM_BtwPage)->Unit(benchmark::kMillisecond);

void BM_Timesheet(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        const QVariantMap sheet = d.screens->timesheet(QString());
        benchmark::DoNotOptimize(sheet.size());
    }
}
BENCHMARK(BM_Timesheet)->Unit(benchmark::kMillisecond);

// Every row's texts, as a Repeater over the whole list needed them: what
// the time list cost before it became a model behind a ListView.
QVariantList everyRow(const TimeList &list)
{
    const QList<int> roles = list.roleNames().keys();
    QVariantList rows;
    rows.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row) {
        QVariantMap values;
        for (int role : roles)
            values.insert(QString::fromLatin1(list.roleNames().value(role)), list.data(list.index(row), role));
        rows.append(values);
    }
    return rows;
}

// A refresh of the time list: the model's walk, sort and week totals, and
// the rows of one screen (30) that the view asks for.
void BM_TimeList(benchmark::State &state)
{
    Data &d = data();
    // The same model is reused. Each refresh rebuilds it over all entries before the rows are
    // read.
    TimeList &list = *d.screens->timeList();
    for (auto _ : state) {
        list.refresh();
        int chars = 0;
        // Thirty rows times every role from IdRole through WeekRole, so this relies on those roles
        // being consecutive in the enum. Summing the text lengths keeps each data() call from
        // being optimised away.
        for (int row = 0; row < 30; ++row) {
            for (int role = TimeList::IdRole; role <= TimeList::WeekRole; ++role)
                chars += list.data(list.index(row), role).toString().size();
        }
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_TimeList)->Unit(benchmark::kMillisecond);

void BM_TimeListEveryRow(benchmark::State &state)
{
    Data &d = data();
    TimeList &list = *d.screens->timeList();
    for (auto _ : state) {
        list.refresh();
        const QVariantList rows = everyRow(list);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_TimeListEveryRow)->Unit(benchmark::kMillisecond);

void BM_InvoicePdf200Lines(benchmark::State &state)
{
    Data &d = data();
    qint64 size = 0;
    for (auto _ : state) {
        // The PDF is rendered anew from the stored invoice in every iteration. The size of the
        // last one is reported as the bytes counter.
        const QByteArray pdf = d.screens->pdf(d.longInvoice.id());
        size = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_InvoicePdf200Lines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is constructed, because the platform plugin is chosen then. The
    // offscreen plugin lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Initialize removes the benchmark library's own flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
