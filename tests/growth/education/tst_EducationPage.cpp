// The education page controller: the progress cards' texts (on track,
// behind with the hours short, reached), the period select and its totals,
// the dialogs' checks, the spreadsheet of a period read back with Python's
// csv module in both number formats, and the report with record texts that
// look like markup.

#include "EducationTestSupport.h"

#include "EducationPage.h"
#include "Toasts.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <QTextDocument>

using namespace quillor;
using namespace quillor::education;
using namespace quillor::education::testing;

namespace {

// The rows of a CSV file as Python's csv module reads them.
QJsonArray readBack(const QByteArray &bytes, const QString &delimiter)
{
    // The temporary folder and the CSV in it are deleted when the function returns, after Python
    // has read the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.csv"));
    QFile file(path);
    // On a failed or short write the function returns an empty array, so the row-count checks of
    // the caller fail.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    QProcess python;
    // Python reads with "utf-8-sig" so the byte order mark at the start is not glued to the first
    // header cell, and with newline='' so line breaks inside quoted cells stay in the cell; the
    // delimiter comes in as the second argument.
    python.start(QStringLiteral("python3"),
                 { QStringLiteral("-c"),
                   QStringLiteral("import csv, json, sys\n"
                                  "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                  "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n"),
                   path, delimiter });
    // A 20-second wait; a timeout or non-zero exit prints Python's error output and gives an empty
    // array.
    if (!python.waitForFinished(20000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    // Python prints one JSON list of rows, each a list of cell strings.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// An index past the end gives an undefined JSON value, whose array is empty, so the result is an
// empty list instead of a crash.
QStringList row(const QJsonArray &rows, int index)
{
    QStringList cells;
    for (const QJsonValue &cell : rows.at(index).toArray())
        cells.append(cell.toString());
    return cells;
}

} // namespace

class EducationPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The certificate picker of both dialogs: an upload goes when the
    // dialog is cancelled, a replaced certificate only once the record is
    // saved; a certificate over 10 MB is refused unread; downloads write
    // the stored bytes, or say the file is gone.
    void certificatesFollowTheDialog()
    {
        Fixture f;
        Toasts toasts;
        EducationPage page(f.store, toasts);
        // Writes a file in the fixture's folder and returns its URL, or an empty URL if opening or
        // writing fails.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(f.dir.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                ? QUrl::fromLocalFile(file.fileName()) : QUrl();
        };
        const QUrl first = write(QStringLiteral("ethics.pdf"), "%PDF first");
        const QUrl second = write(QStringLiteral("ethics-2.pdf"), "%PDF second");

        // Opening the form starts a dialog session; uploads attached during it belong to that
        // session.
        QVariantMap form = page.activityForm(QString());
        QVERIFY(page.attachCertificate(first).contains(QStringLiteral("file")));
        // The upload is stored at once, before any record refers to it.
        QCOMPARE(f.files.items().size(), 1);
        page.cancelFiles();
        QVERIFY(f.files.items().isEmpty());

        form = page.activityForm(QString());
        // A new session: this upload is saved with the activity, so it outlives the dialog.
        const QString kept = page.attachCertificate(first).value("file").toMap().value("id").toString();
        form.insert({ { "activity", "Ethics course" }, { "hours", "2" }, { "certificateFileId", kept } });
        QVERIFY(page.saveActivity(QString(), form));
        const QString id = f.store.activities().first().id();
        QCOMPARE(page.certificateOf(QStringLiteral("activity"), id), kept);

        // Replaced: the old file stays while the dialog is open, goes on save.
        form = page.activityForm(id);
        const QVariantMap replacement = page.attachCertificate(second).value("file").toMap();
        form.insert("certificateFileId", replacement.value("id"));
        // Both the kept certificate and its replacement exist while the edit is still open.
        QCOMPARE(f.files.items().size(), 2);
        QVERIFY(page.saveActivity(id, form));
        // Saving drops the certificate the record no longer refers to, leaving only the
        // replacement.
        QCOMPARE(f.files.items().size(), 1);
        QCOMPARE(f.files.items().first().id(), replacement.value("id").toString());

        // The download target is named from the stored safe name, so the copy lands beside the
        // originals without overwriting them.
        const QString target = f.dir.filePath(replacement.value("safeName").toString() + QStringLiteral(".copy"));
        QVERIFY(page.downloadCertificate(replacement.value("id").toString(), QUrl::fromLocalFile(target)));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The downloaded bytes must equal what was uploaded, not the stored encoded form.
        QCOMPARE(saved.readAll(), QByteArray("%PDF second"));

        // Courses carry theirs the same way.
        QVariantMap course = page.courseForm(QString());
        const QString certificate = page.attachCertificate(first).value("file").toMap().value("id").toString();
        course.insert({ { "title", "Power BI" }, { "certificateFileId", certificate } });
        QVERIFY(page.saveCourse(QString(), course));
        QCOMPARE(page.certificateOf(QStringLiteral("course"), f.store.courses().first().id()), certificate);

        // One byte over 10 MB; resizing creates the file without writing real data.
        QFile big(f.dir.filePath(QStringLiteral("scan.pdf")));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(10 * 1024 * 1024 + 1));
        big.close();
        page.activityForm(id);
        QCOMPARE(page.attachCertificate(QUrl::fromLocalFile(big.fileName())).value("error").toString(),
                 QStringLiteral("“scan.pdf” is larger than 10 MB. Choose a smaller file."));
        // Still the replacement and the course certificate: the refused file never reached the
        // store.
        QCOMPARE(f.files.items().size(), 2);

        // The certificate is removed behind the page's back, so the next download finds its id
        // missing.
        f.files.removeIds(0, { certificate });
        QVERIFY(!page.downloadCertificate(certificate, QUrl::fromLocalFile(f.dir.filePath(QStringLiteral("x.pdf")))));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("That file is no longer there."));
    }

    void cardsAndPeriods()
    {
        Fixture f;
        Toasts toasts;
        EducationPage page(f.store, toasts);
        // Defaults without saved settings: both cards.
        QCOMPARE(page.yearCard().value("summary").toString(), QStringLiteral("0 h of 40 h"));
        // With no activities the cycle starts this year and runs three years.
        QCOMPARE(page.cycleCard().value("label").toString(), QStringLiteral("2026–2028"));
        QVERIFY(!page.hasActivities());

        // One activity this year and one last year, so the year and the cycle totals differ.
        f.logged(QStringLiteral("Seminar"), QStringLiteral("2026-06-01"), 15.5, { { "category", "Ethics" } });
        f.logged(QStringLiteral("Reading"), QStringLiteral("2025-02-01"), 3, {});
        // 15 December: 40 × 349/365 = 38.25 expected; 15,5 h is well behind.
        QCOMPARE(page.yearCard().value("line").toString(),
                 QStringLiteral("Behind schedule: about 23 h short of an even pace. 24,5 h to go."));
        QCOMPARE(page.yearCard().value("tone").toString(), QStringLiteral("warning"));
        // The cycle now starts in 2025, the year of the oldest activity, so last year's hours
        // count.
        QCOMPARE(page.cycleCard().value("label").toString(), QStringLiteral("2025–2027"));
        // 15,5 + 3 = 18,5 h across the cycle.
        QCOMPARE(page.cycleCard().value("summary").toString(), QStringLiteral("18,5 h of 120 h"));

        QStringList values;
        for (const QVariant &period : page.periods())
            values.append(period.toMap().value("value").toString());
        // Years that have activities, newest first, then the current cycle and everything.
        QCOMPARE(values, QStringList({ "2026", "2025", "cycle", "all" }));
        QCOMPARE(page.period(), QStringLiteral("2026"));
        // The default period is the current year, so only the 2026 activity counts.
        QCOMPARE(page.periodTotal(), QStringLiteral("15,5 h"));
        QCOMPARE(page.periodCount(), QStringLiteral("1 activity"));
        page.setPeriod(QStringLiteral("all"));
        QCOMPARE(page.periodCount(), QStringLiteral("2 activities"));
        // Chips run from most hours to fewest, and an activity without a category is counted as
        // "Uncategorised".
        QCOMPARE(page.categoryChips().first().toMap().value("label").toString(), QStringLiteral("Ethics · 15,5 h"));
        QCOMPARE(page.categoryChips().last().toMap().value("label").toString(), QStringLiteral("Uncategorised · 3 h"));

        // A yearly target saved blank turns the year card off; reached shows so.
        QVERIFY(page.saveTargets({ { "yearly", "" }, { "cycle", "18:30" }, { "cycleYears", "3" }, { "startYear", "2025" },
                                   { "categories", QStringList { "Ethics" } } }));
        QVERIFY(page.yearCard().isEmpty());
        QCOMPARE(page.cycleCard().value("line").toString(), QStringLiteral("Target reached. Well done!"));
        QCOMPARE(page.cycleCard().value("marker").toDouble(), -1.0);
        QCOMPARE(toasts.lastMessage(), QStringLiteral("PE targets saved"));
    }

    void dialogChecks()
    {
        Fixture f;
        Toasts toasts;
        EducationPage page(f.store, toasts);
        // An empty id gives a blank form dated today, with the first default category preselected.
        const QVariantMap form = page.activityForm({});
        QCOMPARE(form.value("date").toString(), QStringLiteral("2026-12-15"));
        QCOMPARE(form.value("category").toString(), QStringLiteral("Technical"));
        QCOMPARE(page.activityErrors(form).value("activity").toString(), QStringLiteral("Describe the activity."));
        // Blank, zero hours in either form, and minutes over 59 all get the same message.
        for (const QString &hours : { QString(), QStringLiteral("0"), QStringLiteral("0:00"), QStringLiteral("1:75") })
            QCOMPARE(page.activityErrors({ { "activity", "x" }, { "hours", hours } }).value("hours").toString(),
                     QStringLiteral("Enter the hours, like 1,5 or 1:30."));
        QVERIFY(page.activityErrors({ { "activity", "x" }, { "hours", "1:30" } }).isEmpty());

        // "1:20" is stored as 1.333… h; the category is one not in the settings list.
        QVERIFY(page.saveActivity({}, { { "activity", "Webinar" }, { "date", "2026-12-01" }, { "hours", "1:20" },
                                        { "category", "Old name" } }));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Activity logged"));
        const QString id = f.store.activities().first().id();
        const QVariantMap edit = page.activityForm(id);
        // The edit form shows the stored hours with two decimals and the locale's comma.
        QCOMPARE(edit.value("hours").toString(), QStringLiteral("1,33"));
        // A category no longer in the settings is still offered.
        QCOMPARE(edit.value("categoryOptions").toList().last().toMap().value("value").toString(),
                 QStringLiteral("Old name"));

        // Builds a targets form with the cycle fixed at 120 h, varying only the yearly hours,
        // cycle length and start year.
        const auto targets = [](const char *yearly, const char *years, const char *start) {
            return QVariantMap { { "yearly", yearly }, { "cycle", "120" }, { "cycleYears", years }, { "startYear", start } };
        };
        // All three fields are wrong; only the hours message is returned, so the hours are checked
        // first.
        QCOMPARE(page.targetsError(targets("forty", "0", "x")), QStringLiteral("Enter hours as a number, like 40."));
        QCOMPARE(page.targetsError(targets("40", "11", "x")), QStringLiteral("A cycle is 1 to 10 years."));
        // A two-digit year is refused; the start year must be written in full.
        QCOMPARE(page.targetsError(targets("40", "3", "25")), QStringLiteral("Enter the year the cycle started, like 2025."));
        // A blank yearly target is accepted, since a blank target turns the year card off.
        QCOMPARE(page.targetsError(targets("", "3", "2025")), QString());
        // The new name is trimmed and compared without regard to case, so " ethics " adds nothing.
        QCOMPARE(page.addCategory({ "Ethics" }, QStringLiteral(" ethics ")), QStringList { "Ethics" });
        // A new name is trimmed and appended after the existing ones.
        QCOMPARE(page.addCategory({ "Ethics" }, QStringLiteral(" Tax ")), QStringList({ "Ethics", "Tax" }));

        // Every failing field gets its own message in the same map.
        QCOMPARE(page.courseErrors({ { "title", " " }, { "remindDaysBefore", "366" }, { "link", "www.x.nl" } }),
                 QVariantMap({ { "title", "Give it a name." }, { "remindDaysBefore", "Enter 0 to 365 days." },
                               { "link", "Links start with https:// or http://" } }));
        // The link scheme is checked without regard to case, and 0 days' notice is allowed.
        QVERIFY(page.courseErrors({ { "title", "x" }, { "remindDaysBefore", "0" }, { "link", "HTTPS://x.nl" } }).isEmpty());
    }

    void spreadsheetOfAPeriod_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("hours");
        // Each row gives the locale, the delimiter its spreadsheet uses, and how 1,5 hours must
        // appear in it.
        QTest::newRow("nl-NL") << "nl-NL" << ";" << "1,50";
        QTest::newRow("en-GB") << "en-GB" << "," << "1.50";
    }
    void spreadsheetOfAPeriod()
    {
        QFETCH(QString, locale);
        QFETCH(QString, delimiter);
        QFETCH(QString, hours);
        Fixture f(locale);
        Toasts toasts;
        EducationPage page(f.store, toasts);
        const Record certificate = f.file(QStringLiteral("cert.pdf"));
        // The activity text starts with "=", the provider contains both delimiters and quotes, and
        // the notes hold a line break, so escaping is tested for both locales.
        f.logged(QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("2026-03-02"), 1.5,
                 { { "provider", "Smith; Jones, \"SJ\"" }, { "notes", "line one\nline two" },
                   { "certificateFileId", certificate.id() } });
        // A certificate id with no stored file is shown as "yes" instead of a file name.
        f.logged(QStringLiteral("Earlier"), QStringLiteral("2026-01-05"), 2, { { "certificateFileId", "gone" } });
        // From another year, so the "2026" period leaves it out.
        f.logged(QStringLiteral("Other year"), QStringLiteral("2025-01-05"), 2);

        const QByteArray bytes = page.csvBytes(QStringLiteral("2026"));
        // A UTF-8 byte order mark, so spreadsheet programs read the text as UTF-8.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        const QJsonArray rows = readBack(bytes, delimiter);
        // A header and the two 2026 activities, oldest date first.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(row(rows, 0), QStringList({ "Date", "Activity", "Provider", "Category", "Hours", "Certificate", "Notes" }));
        QCOMPARE(row(rows, 1), QStringList({ "2026-01-05", "Earlier", "", "", locale == "nl-NL" ? "2,00" : "2.00", "yes", "" }));
        // The leading "=" is prefixed with an apostrophe so the cell is not taken as a formula;
        // the other texts come back unchanged after quoting.
        QCOMPARE(row(rows, 2), QStringList({ "2026-03-02", "'=HYPERLINK(\"x\")", "Smith; Jones, \"SJ\"", "", hours,
                                             "cert.pdf", "line one\nline two" }));

        // Saved through the dialog's target; a folder that cannot be written reports it.
        QTemporaryDir out;
        page.setPeriod(QStringLiteral("2026"));
        // The file name joins the period and today's date.
        QCOMPARE(page.csvFileName(), QStringLiteral("pe-log-2026-2026-12-15.csv"));
        QVERIFY(page.saveCsv(QUrl::fromLocalFile(out.filePath(page.csvFileName()))));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Spreadsheet saved to your downloads"));
        QFile saved(out.filePath(page.csvFileName()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file holds exactly the bytes built above.
        QCOMPARE(saved.readAll(), bytes);
        // The folder does not exist, so writing fails and a toast reports it.
        QVERIFY(!page.saveCsv(QUrl::fromLocalFile(out.filePath(QStringLiteral("missing/dir/x.csv")))));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Could not make the spreadsheet."));
    }

    void reportEscapesRecordTexts()
    {
        Fixture f;
        Toasts toasts;
        EducationPage page(f.store, toasts);
        // The activity and provider hold tags, ampersands and both quote marks, which must appear
        // as text and not markup in the report.
        f.logged(QStringLiteral("<b>Bold</b> & \"quoted\" 'it'"), QStringLiteral("2026-03-02"), 1.25,
                 { { "provider", "<script>alert(1)</script>" }, { "notes", "a < b" } });
        const QString html = page.reportHtml(QStringLiteral("2026"));
        QVERIFY(!html.contains(QStringLiteral("<b>Bold")));
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        // Each special character is replaced by its entity, single quotes included.
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;quoted&quot; &#39;it&#39;")));
        QVERIFY(html.contains(QStringLiteral("a &lt; b")));
        QVERIFY(html.contains(QStringLiteral("<title>Professional education log · 2026</title>")));
        // Today's date in the report comes out in day-month-year order, as the Dutch locale writes
        // it.
        QVERIFY(html.contains(QStringLiteral("Generated 15-12-2026")));
        // The hours use the locale's decimal comma.
        QVERIFY(html.contains(QStringLiteral("1,25")));

        // The document shows the names as text.
        QTextDocument document;
        // Rendering turns the entities back into the literal characters, which shows the texts
        // were escaped rather than dropped.
        document.setHtml(html);
        QVERIFY(document.toPlainText().contains(QStringLiteral("<b>Bold</b> & \"quoted\" 'it'")));
        QVERIFY(document.toPlainText().contains(QStringLiteral("<script>alert(1)</script>")));

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        QVERIFY(page.saveReport(QUrl::fromLocalFile(pdf)));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF starts with the "%PDF-" signature.
        QVERIFY(file.readAll().startsWith("%PDF-"));
        QCOMPARE(toasts.lastMessage(), QStringLiteral("Report saved as PDF"));
    }
};

// A QGuiApplication, as the application has: the report prints without widgets.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    EducationPageTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EducationPage.moc"
