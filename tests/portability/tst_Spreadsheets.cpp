// The spreadsheet files: columns with linked names, labels and amounts in
// both number formats, the formula guard, and the files opened the way a
// spreadsheet program opens them (LibreOffice headless for the semicolon
// files, Python's csv module for the comma files).

#include "PortabilityTestSupport.h"

#include "BillSchemas.h"
#include "Spreadsheets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace quillor;
using namespace quillor::portability;
using namespace quillor::portability::testing;

// Each slot builds its own Data and writes its own files, so no test depends on another.
class TestSpreadsheets : public QObject {
    Q_OBJECT

    struct Data {
        // A fixture whose records cover the cases under test: dangling "gone" ids, formula-looking
        // text, quotes and commas, fractional amounts and cross-record links.
        Fixture f;
        Data()
        {
            // Assumes the store registered under this kind is a collections::CollectionStore and
            // hands out a reference to it.
            auto generic = [this](const char *kind) -> collections::CollectionStore & {
                return *dynamic_cast<collections::CollectionStore *>(f.all.storeOf(QString::fromLatin1(kind)));
            };
            const Record home = f.tasks.createList(QStringLiteral("Home"));
            // One of the two subtasks is done, so the row shows "1/2"; the interval-2 weekly rule
            // shows as "every 2 weekly"; the notes "-12,5" stay unguarded and later read back as a
            // number.
            f.tasks.createTask({ { "title", "Water the plants" }, { "listId", home.id() }, { "tags", QVariantList { "garden", "weekly" } },
                                 { "dueDate", "2026-12-20" },
                                 { "subtasks", QVariantList { QVariantMap { { "title", "Front" }, { "done", true } },
                                                              QVariantMap { { "title", "Back" } } } },
                                 { "recurrence", QVariantMap { { "freq", "weekly" }, { "interval", 2 } } },
                                 { "notes", "-12,5" } });
            // The comma and quotes force CSV quoting with doubled quotes; with no list, the task
            // lands under Inbox.
            f.tasks.createTask({ { "title", "Call mum, then \"dad\"" } });
            const QString category = f.finance.categories().first().id();
            // 123456 cents is written 1234,56 or 1234.56, depending on the decimal separator.
            const Record rent = f.finance.createBill({ { "name", "Rent" }, { "amountCents", 123456 }, { "categoryId", category },
                                                       { "frequency", "monthly" }, { "nextDueDate", "2026-12-01" } });
            // Marking the bill paid adds a payment, whose row carries the same 1234.56 amount.
            f.finance.markPaid(rent.id(), QDate(2026, 12, 1));
            const Record folder = generic("noteFolders").create({ { "name", "Sums" } });
            // A body that starts with "=" must be written with the guard's apostrophe in front.
            const Record note = generic("notes").create({ { "title", "Formula" }, { "body", "=1+1" }, { "folderId", folder.id() } });
            // The "gone" note id links nothing, so the linked-notes column shows only "Formula";
            // category "tax" shows as "Taxes".
            generic("deadlines").create({ { "title", "Tax return" }, { "date", "2027-05-01" }, { "category", "tax" },
                                          { "noteIds", QVariantList { note.id(), "gone" } }, { "reminderDays", QVariantList { 7 } } });
            // A leading "@" is guarded just like "=".
            generic("vaultItems").create({ { "title", "Passport" }, { "kind", "id" }, { "number", "@SUM(A1:A9)" }, { "expiryDate", "2031-05-01" } });
            const Record meter = generic("meters").create({ { "name", "Water" }, { "kind", "water" }, { "unit", "m³" } });
            // Four decimals come back as three: 123.4567 reads 123.457.
            generic("meterReadings").create({ { "meterId", meter.id() }, { "date", "2026-12-01" }, { "value", 123.4567 } });
            // End date 2027-03-31 minus 30 notice days gives the last notice date, 2027-03-01.
            generic("homeContracts").create({ { "provider", "Vattenfall" }, { "kind", "energy" }, { "monthlyCents", 4599 },
                                              { "endDate", "2027-03-31" }, { "noticeDays", 30 } });
            // 77.44 kWh reads back as 77.4; of the two bill ids, only the one for Rent resolves.
            const Record car = generic("vehicles").create({ { "name", "Golf" }, { "fuelType", "electric" }, { "batteryKwh", 77.44 },
                                                           { "billIds", QVariantList { rent.id(), "gone" } } });
            // Two charges on the same car: the December one is 10500 - 10000 = 500 km after this
            // one, and this first one has no distance.
            generic("vehicleLogs").create({ { "vehicleId", car.id() }, { "date", "2026-11-01" }, { "odometer", 10000 },
                                            { "kind", "charge" }, { "amount", 30 }, { "costCents", 900 }, { "location", "home" } });
            generic("vehicleLogs").create({ { "vehicleId", car.id() }, { "date", "2026-12-01" }, { "odometer", 10500 },
                                            { "kind", "charge" }, { "amount", 40.25 }, { "costCents", 1250 },
                                            { "location", "home" } });
            // The plan source and its two recipes come out as "Meal plan: Stamppot, Soup".
            generic("groceryItems").create({ { "name", "Potatoes" }, { "amount", 2 }, { "unit", "kg" }, { "source", "plan" },
                                             { "recipes", QVariantList { "Stamppot", "Soup" } } });
            generic("vehicleReminders").create({ { "vehicleId", car.id() }, { "kind", "apk" }, { "dueDate", "2027-03-01" } });
            // One of the two packing items is checked, giving "1/2"; the two bookings, 18990 +
            // 42000 = 60990 cents, give a trip cost of 609.9.
            const Record trip = generic("trips").create(
                { { "name", "Lisbon" }, { "startDate", "2027-04-10" }, { "endDate", "2027-04-15" }, { "status", "booked" },
                  { "packing", QVariantList { QVariantMap { { "id", "p1" }, { "text", "Passport" }, { "checked", true } },
                                              QVariantMap { { "id", "p2" }, { "text", "Charger" } } } } });
            generic("tripBookings").create({ { "tripId", trip.id() }, { "kind", "flight" }, { "title", "KL1691" },
                                             { "date", "2027-04-10" }, { "costCents", 18990 } });
            generic("tripBookings").create({ { "tripId", trip.id() }, { "kind", "hotel" }, { "title", "Hotel Baixa" },
                                             { "date", "2027-04-10" }, { "costCents", 42000 } });
            // The two log costs, 12950 + 5000 = 17950 cents, match the 179.5 read back; supplier
            // name and phone are joined with " · ".
            generic("homeMaintenance").create(
                { { "title", "Boiler service" }, { "every", 12 }, { "unit", "month" }, { "nextDue", "2027-02-01" },
                  { "supplierName", "Jansen" }, { "supplierPhone", "+31 6 12345678" },
                  { "log", QVariantList { QVariantMap { { "id", "l1" }, { "date", "2025-02-01" }, { "costCents", 12950 } },
                                          QVariantMap { { "id", "l2" }, { "date", "2026-02-01" }, { "costCents", 5000 } } } } });
            // The 1.5 amount is written with the file's decimal separator, the note goes in
            // parentheses and the salt has no amount; steps are numbered and joined by line
            // breaks.
            generic("recipes").create(
                { { "title", "Pancakes" }, { "servings", 4 }, { "prepMinutes", 10 }, { "cookMinutes", 20 },
                  { "favorite", true },
                  { "ingredients", QVariantList { QVariantMap { { "id", "i1" }, { "name", "flour" }, { "amount", 1.5 }, { "unit", "cup" } },
                                                  QVariantMap { { "id", "i2" }, { "name", "eggs" }, { "amount", 2 }, { "note", "large" } },
                                                  QVariantMap { { "id", "i3" }, { "name", "salt" } } } },
                  { "steps", QVariantList { "Mix", "Bake; flip once" } } });
            const Record client = generic("bizClients").create({ { "name", "Acme BV" } });
            // Builds one invoice line with quantity 1, so each line's net amount equals its unit
            // price.
            const auto line = [](const char *id, qint64 cents, double rate, bool reverse, const QVariantList &entries) {
                return QVariantMap { { "id", id }, { "description", "Work" }, { "quantity", 1 }, { "unitPriceCents", cents },
                                     { "btwRate", rate }, { "reverseCharge", reverse }, { "timeEntryIds", entries } };
            };
            // 10000 cents at 21 % gives 2100 VAT, and 5050 is reverse-charged with none: net
            // 150.5, VAT 21, total 171.5; the "=PO 12" reference gets guarded.
            const Record sent = generic("bizInvoices").create(
                { { "kind", "invoice" }, { "number", "2026-001" }, { "year", 2026 }, { "sequence", 1 },
                  { "clientId", client.id() }, { "clientName", "Acme BV" }, { "issueDate", "2026-12-01" },
                  { "dueDate", "2026-12-31" }, { "status", "sent" }, { "reference", "=PO 12" },
                  { "lines", QVariantList { line("a", 10000, 21, false, { "t1" }), line("b", 5050, 0, true, {}) } } });
            // No number is given; 2500 cents at 9 % adds 225, for a total of 27.25.
            const Record draft = generic("bizInvoices").create(
                { { "kind", "invoice" }, { "clientId", client.id() }, { "clientName", "Acme BV" }, { "status", "draft" },
                  { "issueDate", "2026-12-10" }, { "dueDate", "2027-01-09" },
                  { "lines", QVariantList { line("c", 2500, 9, false, {}) } } });
            // 100 minutes reads back as 1.67 hours and shows invoice number 2026-001.
            generic("bizTimeEntries").create({ { "clientId", client.id() }, { "date", "2026-11-30" }, { "minutes", 100 },
                                               { "billable", true }, { "invoiceId", sent.id() } });
            // 45 minutes is 0.75 hours; it is linked to the draft, so the invoice column reads
            // "draft".
            generic("bizTimeEntries").create({ { "clientId", client.id() }, { "date", "2026-12-02" }, { "minutes", 45 },
                                               { "billable", true }, { "invoiceId", draft.id() }, { "description", "Call" } });
            // The client id "gone" matches no client, so the client cell comes back empty.
            generic("bizTimeEntries").create({ { "clientId", "gone" }, { "date", "2026-12-01" }, { "minutes", 30 } });
            // 12100 cents reads back as 121; the receipt id makes the receipt column "yes".
            generic("bizExpenses").create({ { "date", "2026-12-03" }, { "supplier", "Coolblue" }, { "amountCents", 12100 },
                                            { "btwCents", 2100 }, { "btwRate", 21 }, { "receiptFileId", "f1" } });
            // Board order: by position, whatever order they were made in.
            generic("careerApplications").create({ { "company", "Rijks" }, { "order", 2 } });
            // Made second but ordered first, so "=Canal" is data row 1, guarded, with 450000 cents
            // shown as 4500.00 and an interview count of 2; Rijks follows with 0.
            generic("careerApplications").create(
                { { "company", "=Canal" }, { "stage", "interview" }, { "order", 1 }, { "salaryMinCents", 450000 },
                  { "appliedDate", "2026-12-01" },
                  { "interviews", QVariantList { QVariantMap { { "id", "i1" }, { "date", "2026-12-05" }, { "interviewers", "" },
                                                               { "questions", "" }, { "notes", "" } },
                                                 QVariantMap { { "id", "i2" }, { "date", "2026-12-09" }, { "interviewers", "" },
                                                               { "questions", "" }, { "notes", "" } } } } });
        }
    };

    // Runs the interpreter at this fixed path with a five-minute limit; on timeout or a non-zero
    // exit it logs stderr and returns empty output, which parses as an empty object and fails the
    // file-count comparison.
    static QByteArray run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        if (!process.waitForFinished(300000) || process.exitCode() != 0) {
            qWarning("%s", process.readAllStandardError().constData());
            return {};
        }
        return process.readAllStandardOutput();
    }

    // Every file written to a folder.
    static QStringList writeAll(const RecordsByKind &data, const QString &decimalSeparator, const QString &folder)
    {
        QStringList paths;
        // Each file is named after its key, and the readers key their JSON output by that file
        // name.
        for (const SpreadsheetFile &file : Spreadsheets::files()) {
            const QString path = folder + QLatin1Char('/') + file.key + QStringLiteral(".csv");
            QFile out(path);
            // A file that cannot be opened makes the whole result empty, dropping paths already
            // written, so callers test for an empty list.
            if (!out.open(QIODevice::WriteOnly))
                return {};
            out.write(Spreadsheets::build(data, file.key, decimalSeparator));
            paths << path;
        }
        return paths;
    }

    // Index 0 is the header row; each cell is a two-element array of type and value.
    static QJsonArray row(const QJsonObject &files, const char *key, int index)
    {
        return files[QLatin1String(key) + QLatin1String(".csv")].toArray().at(index).toArray();
    }

private Q_SLOTS:
    void rawFormat()
    {
        Data d;
        const RecordsByKind data = d.f.all.snapshotAll();
        const QByteArray nl = Spreadsheets::build(data, QStringLiteral("bills"), QStringLiteral(","));
        // The output starts with the UTF-8 byte order mark and uses semicolons when the decimal
        // separator is a comma; lines end in CRLF.
        QVERIFY(nl.startsWith("\xEF\xBB\xBF" "Name;Type;Amount;Category;Frequency;Next due date;Payment method;Active;Paid (one-off);Notes\r\n"));
        QVERIFY2(nl.contains(";1234,56;"), nl.constData());
        QVERIFY(nl.endsWith("\r\n"));
        // With a decimal point, the same file switches to commas between fields.
        const QByteArray en = Spreadsheets::build(data, QStringLiteral("bills"), QStringLiteral("."));
        QVERIFY(en.contains("Name,Type,Amount,"));
        QVERIFY(en.contains(",1234.56,"));

        const QByteArray tasks = Spreadsheets::build(data, QStringLiteral("tasks"), QStringLiteral("."));
        // The comma forces quoting and each inner quote is doubled; a task with no list shows as
        // Inbox.
        QVERIFY2(tasks.contains("\"Call mum, then \"\"dad\"\"\",Inbox,"), tasks.constData());
        const QByteArray tasksNl = Spreadsheets::build(data, QStringLiteral("tasks"), QStringLiteral(","));
        QVERIFY2(tasksNl.contains("Water the plants;Home;2026-12-20;;none;garden, weekly;every 2 weekly;1/2;no;;-12,5;"),
                 tasksNl.constData());
        QVERIFY(Spreadsheets::build(data, QStringLiteral("notes"), QStringLiteral(",")).contains(";'=1+1;"));
        // rowCount counts records without the header; the fixture has no journal entries, and an
        // unknown key builds nothing.
        QCOMPARE(Spreadsheets::rowCount(data, QStringLiteral("tasks")), 2);
        QCOMPARE(Spreadsheets::rowCount(data, QStringLiteral("journal")), 0);
        QVERIFY(Spreadsheets::build(data, QStringLiteral("no such file"), QStringLiteral(",")).isEmpty());
    }

    // Semicolon files with decimal commas, opened by LibreOffice in Dutch:
    // every row and header back, amounts and measurements as numbers, the
    // guarded formula as the text the guard wrote.
    void libreOfficeReadsTheSemicolonFiles()
    {
        Data d;
        const RecordsByKind data = d.f.all.snapshotAll();
        QTemporaryDir dir;
        // The semicolon variant is written, since the comma is the decimal separator here.
        const QStringList paths = writeAll(data, QStringLiteral(","), dir.path());
        QVERIFY(!paths.isEmpty());
        // The reader script gets a filter options string as its first argument, then every file
        // path.
        const QByteArray json = run(QStringList { QFINDTESTDATA("data/read_sheets.py"),
                                                  QStringLiteral("59,34,76,1,,1043,false,true") } + paths);
        const QJsonObject files = QJsonDocument::fromJson(json).object();
        // The script must return one entry per written file, so a missing or unreadable file fails
        // here.
        QCOMPARE(files.size(), Spreadsheets::files().size());
        for (const SpreadsheetFile &file : Spreadsheets::files()) {
            const QJsonArray rows = files[file.key + QStringLiteral(".csv")].toArray();
            // Each file has one header row plus one row per record.
            QVERIFY2(rows.size() == Spreadsheets::rowCount(data, file.key) + 1, qPrintable(file.key));
        }
        QCOMPARE(row(files, "bills", 1).at(2).toArray(), QJsonArray({ "float", 1234.56 }));
        QCOMPARE(row(files, "bills", 0).at(2).toArray(), QJsonArray({ "string", "Amount" }));
        QCOMPARE(row(files, "payments", 1).at(2).toArray(), QJsonArray({ "float", 1234.56 }));
        QCOMPARE(row(files, "notes", 1).at(4).toArray(), QJsonArray({ "string", "'=1+1" }));
        QCOMPARE(row(files, "notes", 1).at(1).toArray(), QJsonArray({ "string", "Sums" }));
        QCOMPARE(row(files, "tasks", 1).at(1).toArray(), QJsonArray({ "string", "Home" }));
        // The unguarded "-12,5" is read as the number -12.5, not as text.
        QCOMPARE(row(files, "tasks", 1).at(10).toArray(), QJsonArray({ "float", -12.5 }));
        QCOMPARE(row(files, "tasks", 2).at(0).toArray(), QJsonArray({ "string", "Call mum, then \"dad\"" }));
        QCOMPARE(row(files, "deadlines", 1).at(1).toArray(), QJsonArray({ "string", "Taxes" }));
        QCOMPARE(row(files, "deadlines", 1).at(8).toArray(), QJsonArray({ "string", "Formula" }));
        QCOMPARE(row(files, "vaultItems", 1).at(1).toArray(), QJsonArray({ "string", "ID & passport" }));
        QCOMPARE(row(files, "vaultItems", 1).at(2).toArray(), QJsonArray({ "string", "'@SUM(A1:A9)" }));
        QCOMPARE(row(files, "meterReadings", 1).at(3).toArray(), QJsonArray({ "float", 123.457 }));
        QCOMPARE(row(files, "homeContracts", 1).at(3).toArray(), QJsonArray({ "float", 45.99 }));
        // The notice deadline derived in the fixture arrives as a real date cell.
        QCOMPARE(row(files, "homeContracts", 1).at(7).toArray(), QJsonArray({ "date", "2027-03-01" }));
        QCOMPARE(row(files, "vehicles", 1).at(5).toArray(), QJsonArray({ "string", "Electric" }));
        QCOMPARE(row(files, "vehicles", 1).at(6).toArray(), QJsonArray({ "float", 77.4 }));
        QCOMPARE(row(files, "vehicles", 1).at(8).toArray(), QJsonArray({ "string", "Rent" }));
        // Newest first: the December charge, 500 km after the November one.
        QCOMPARE(row(files, "vehicleLogs", 1).at(3).toArray(), QJsonArray({ "string", "Charging" }));
        QCOMPARE(row(files, "vehicleLogs", 1).at(4).toArray(), QJsonArray({ "float", 40.25 }));
        QCOMPARE(row(files, "vehicleLogs", 1).at(5).toArray(), QJsonArray({ "string", "kWh" }));
        QCOMPARE(row(files, "vehicleLogs", 1).at(8).toArray(), QJsonArray({ "float", 500 }));
        // Trailing empty cells are not returned, so the first charge's row has only 8 cells.
        QCOMPARE(row(files, "vehicleLogs", 2).size(), 8); // the first charge: no distance, no consumption
        QCOMPARE(row(files, "groceryItems", 1).at(5).toArray(), QJsonArray({ "string", "Meal plan: Stamppot, Soup" }));
        QCOMPARE(row(files, "vehicleReminders", 1).at(0).toArray(), QJsonArray({ "string", "Golf" }));
        QCOMPARE(row(files, "vehicleReminders", 1).at(1).toArray(), QJsonArray({ "string", "APK (MOT)" }));
        QCOMPARE(row(files, "trips", 1).at(6).toArray(), QJsonArray({ "float", 609.9 }));
        QCOMPARE(row(files, "trips", 1).at(7).toArray(), QJsonArray({ "string", "1/2" }));
        QCOMPARE(row(files, "tripBookings", 2).at(0).toArray(), QJsonArray({ "string", "Lisbon" }));
        QCOMPARE(row(files, "homeMaintenance", 1).at(2).toArray(), QJsonArray({ "string", "every 12 month" }));
        QCOMPARE(row(files, "homeMaintenance", 1).at(5).toArray(), QJsonArray({ "float", 179.5 }));
        QCOMPARE(row(files, "homeMaintenance", 1).at(6).toArray(), QJsonArray({ "string", "Jansen · +31 6 12345678" }));
        QCOMPARE(row(files, "recipes", 1).at(5).toArray(), QJsonArray({ "string", "yes" }));
        QCOMPARE(row(files, "recipes", 1).at(6).toArray(), QJsonArray({ "string", "1,5 cup flour | 2 eggs (large) | salt" }));
        QCOMPARE(row(files, "recipes", 1).at(7).toArray(), QJsonArray({ "string", "1. Mix\n2. Bake; flip once" }));
        // Newest first: the draft's 45 minutes, the unlinked client's half hour, then the billed 100 minutes.
        QCOMPARE(row(files, "bizTimeEntries", 1).at(4).toArray(), QJsonArray({ "float", 0.75 }));
        QCOMPARE(row(files, "bizTimeEntries", 1).at(6).toArray(), QJsonArray({ "string", "draft" }));
        // The client cell of the entry with a dangling client is empty, so both type and value
        // come back empty.
        QCOMPARE(row(files, "bizTimeEntries", 2).at(1).toArray(), QJsonArray({ "", "" }));
        QCOMPARE(row(files, "bizTimeEntries", 3).at(4).toArray(), QJsonArray({ "float", 1.67 }));
        QCOMPARE(row(files, "bizTimeEntries", 3).at(6).toArray(), QJsonArray({ "string", "2026-001" }));
        // 100.00 at 21 % and 50.50 reverse-charged.
        QCOMPARE(row(files, "bizInvoices", 1).at(6).toArray(), QJsonArray({ "float", 150.5 }));
        QCOMPARE(row(files, "bizInvoices", 1).at(7).toArray(), QJsonArray({ "float", 21 }));
        QCOMPARE(row(files, "bizInvoices", 1).at(8).toArray(), QJsonArray({ "float", 171.5 }));
        QCOMPARE(row(files, "bizInvoices", 1).at(9).toArray(), QJsonArray({ "string", "yes" }));
        QCOMPARE(row(files, "bizInvoices", 1).at(11).toArray(), QJsonArray({ "string", "'=PO 12" }));
        // Row 2 is the draft, whose first cell reads "draft", and its total reads 27.25.
        QCOMPARE(row(files, "bizInvoices", 2).at(0).toArray(), QJsonArray({ "string", "draft" }));
        QCOMPARE(row(files, "bizInvoices", 2).at(8).toArray(), QJsonArray({ "float", 27.25 }));
        QCOMPARE(row(files, "bizExpenses", 1).at(4).toArray(), QJsonArray({ "float", 121 }));
        QCOMPARE(row(files, "bizExpenses", 1).at(7).toArray(), QJsonArray({ "string", "yes" }));
    }

    // Comma files with decimal points, read by Python's csv module.
    void pythonReadsTheCommaFiles()
    {
        Data d;
        const RecordsByKind data = d.f.all.snapshotAll();
        QTemporaryDir dir;
        const QStringList paths = writeAll(data, QStringLiteral("."), dir.path());
        // The inline script opens each file as utf-8-sig so the byte order mark is dropped, and
        // wraps every cell as a string pair so row() reads both tests alike.
        const QByteArray json = run(QStringList { QStringLiteral("-c"),
                                      QStringLiteral("import csv, json, os, sys\n"
                                                     "out = {}\n"
                                                     "for path in sys.argv[1:]:\n"
                                                     "    with open(path, newline='', encoding='utf-8-sig') as f:\n"
                                                     "        out[os.path.basename(path)] = [[['string', c] for c in r] for r in csv.reader(f)]\n"
                                                     "print(json.dumps(out))\n") }
                                    + paths);
        const QJsonObject files = QJsonDocument::fromJson(json).object();
        QCOMPARE(files.size(), Spreadsheets::files().size());
        // Here the amount stays text with a decimal point, 1234.56.
        QCOMPARE(row(files, "bills", 1).at(2).toArray().at(1).toString(), QStringLiteral("1234.56"));
        QCOMPARE(row(files, "tasks", 2).at(0).toArray().at(1).toString(), QStringLiteral("Call mum, then \"dad\""));
        // The comma inside the tags field round-trips because the field is quoted.
        QCOMPARE(row(files, "tasks", 1).at(5).toArray().at(1).toString(), QStringLiteral("garden, weekly"));
        QCOMPARE(row(files, "meterReadings", 1).at(3).toArray().at(1).toString(), QStringLiteral("123.457"));
        QCOMPARE(row(files, "notes", 1).at(4).toArray().at(1).toString(), QStringLiteral("'=1+1"));
        // Reads the text value of one cell in the career applications file; index 0 is the header.
        const auto cell = [&](int index, int column) {
            return row(files, "careerApplications", index).at(column).toArray().at(1).toString();
        };
        QCOMPARE(cell(0, 0), QStringLiteral("Company"));
        QCOMPARE(cell(0, 13), QStringLiteral("Interviews"));
        QCOMPARE(cell(1, 0), QStringLiteral("'=Canal"));
        QCOMPARE(cell(1, 2), QStringLiteral("interview"));
        QCOMPARE(cell(1, 4), QStringLiteral("2026-12-01"));
        QCOMPARE(cell(1, 6), QStringLiteral("4500.00"));
        // An empty cell reads back as an empty string, not as a missing column.
        QCOMPARE(cell(1, 7), QString());
        QCOMPARE(cell(1, 13), QStringLiteral("2"));
        QCOMPARE(cell(2, 0), QStringLiteral("Rijks"));
        // An application without interviews shows a count of 0, not an empty cell.
        QCOMPARE(cell(2, 13), QStringLiteral("0"));
    }
};

// QTEST_GUILESS_MAIN runs the slots without creating a GUI application, since only files and child
// processes are involved.
QTEST_GUILESS_MAIN(TestSpreadsheets)
#include "tst_Spreadsheets.moc"
