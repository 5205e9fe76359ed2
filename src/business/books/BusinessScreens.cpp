/*
 * Turns the books into what the business pages in QML show, and turns their forms back into store
 * writes. Read methods query BooksStore, and a finance store when one is set, and return maps and
 * lists of display strings. Form methods validate the input, build field maps, make a single store
 * call and report through Toasts. On success they return an empty map; on a validation error, a
 * map of field name to message; when the store throws, {failed: true}. Deletes keep the removed
 * records inside an undo lambda that calls the matching restore. A one-second QTimer runs only
 * while a timer entry is running. refresh, run on every store signal, emits changed.
 */
#include "BusinessScreens.h"

#include "BillSchemas.h"
#include "BooksStore.h"
#include "Error.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "InvoicePdf.h"
#include "PrivateFileOpener.h"
#include "SafeFileName.h"
#include "Toasts.h"

#include <QCollator>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QImage>
#include <QBuffer>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <map>

namespace quillor::business {

using records::Record;
using records::Value;
using records::ValueList;

namespace {

// Converts a UTF-8 literal, so the typographic quotes, dashes and minus signs in the labels keep
// their characters.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// An empty id becomes a null QVariant, so a cleared client or payment link is passed to the store
// as null rather than as an empty string.
QVariant nullable(const QString &id)
{
    return id.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(id);
}

// dayOfWeek gives Monday 1 to Sunday 7; % 7 makes Sunday 0, the scale weekStartsOn uses. A
// Wednesday (3) with weeks starting Monday (1) steps back 2 days; a Sunday (0) steps back (0 - 1 +
// 7) % 7 = 6 days.
QDate weekStart(const QDate &day, int weekStartsOn)
{
    const int weekday = day.dayOfWeek() % 7; // Sunday 0
    return day.addDays(-((weekday - weekStartsOn + 7) % 7));
}

// Prints two decimals, strips trailing zeros and then the dot, and uses a comma: 1.50 gives "1,5"
// and 2.00 gives "2". The loop stops once the dot is gone, so 10.00 gives "10", not "1".
QString decimalComma(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString rateText(double rate)
{
    return QLocale::c().toString(rate, 'g', 6);
}

// Logos and receipts are both refused above 5 MiB, checked on the file size before anything is
// read.
constexpr qint64 MaxFileBytes = 5 * 1024 * 1024;

// A file of this name in the downloads folder (else the home folder), as
// save dialogs propose it.
QUrl inDownloads(const QString &name)
{
    // Falls back to the home folder when the platform gives no downloads folder or the folder does
    // not exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

} // namespace

// TimeList gets clientLabel as its naming callback, so timesheet rows and the time list name
// clients the same way.
BusinessScreens::BusinessScreens(BooksStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_opener(new files::PrivateFileOpener(this))
    , m_timeList(new TimeList(store, [this](const QString &clientId) { return clientLabel(clientId); }, this))
{
    // The clock only drives display updates. Elapsed time is always computed from timestamps, so a
    // missed tick loses nothing.
    m_clock.setInterval(1000);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        // m_ticks counts seconds since the clock last started; refresh resets it at each start.
        ++m_ticks;
        Q_EMIT tick();
        // Every 30 ticks the live rows of the time list are refreshed and halfMinute fires. At
        // tick 60 both halfMinute and minute fire.
        if (m_ticks % 30 == 0) {
            m_timeList->refreshLive();
            Q_EMIT halfMinute();
        }
        if (m_ticks % 60 == 0)
            Q_EMIT minute();
    });
    // Both a change of items and a change of load state rebuild everything through refresh.
    connect(&m_store, &BooksStore::itemsChanged, this, [this] { refresh(); });
    connect(&m_store, &BooksStore::stateChanged, this, [this] { refresh(); });
    // The first refresh starts the clock when the store already holds a running entry.
    refresh();
}

void BusinessScreens::refresh()
{
    // m_revision grows by one on each refresh.
    ++m_revision;
    m_timeList->refresh();
    const bool running = timerRunning();
    // The clock starts only when a timer begins running. If it is already active, it keeps its
    // tick count through later store changes instead of resetting it on every write.
    if (running && !m_clock.isActive()) {
        m_ticks = 0;
        m_clock.start();
    } else if (!running) {
        // Nothing ticks while no entry runs.
        m_clock.stop();
    }
    // changed is emitted after the clock state is settled, so listeners see a consistent
    // timerRunning.
    Q_EMIT changed();
}

QString BusinessScreens::state() const
{
    if (m_store.isReady())
        return s("ready");
    // Anything other than ready or an error status of the store is shown as loading.
    return m_store.status() == QLatin1String("error") ? s("error") : s("loading");
}

qint64 BusinessScreens::nowMs() const
{
    return m_store.nowMs();
}

bool BusinessScreens::timerRunning() const
{
    return !m_store.runningEntry().isNull();
}

QVariantList BusinessScreens::sections() const
{
    // Paths and labels of the section navigation, in the order shown; the paths match the screens
    // BusinessModule registers.
    const std::pair<const char *, const char *> list[] = {
        { "/business", "Overview" }, { "/business/time", "Time" }, { "/business/invoices", "Invoices" },
        { "/business/clients", "Clients" }, { "/business/expenses", "Expenses" },
        { "/business/reports", "BTW & hours" }, { "/business/profile", "Profile" },
    };
    QVariantList result;
    for (const auto &[path, label] : list)
        result.append(QVariantMap { { s("path"), s(path) }, { s("label"), s(label) } });
    return result;
}

QString BusinessScreens::hm(qint64 minutes) const
{
    return BooksRules::hoursMinutes(minutes);
}

QString BusinessScreens::money(qint64 cents) const
{
    return m_store.formats().currencyCents(cents);
}

QString BusinessScreens::today() const
{
    return m_store.today().toString(Qt::ISODate);
}

QVariantList BusinessScreens::clientOptions(const QString &keepId) const
{
    // The first option, with an empty value, is No client. Archived clients are left out except
    // keepId, so a record still linked to an archived client keeps its current choice.
    QVariantList options { QVariantMap { { s("value"), QString() }, { s("label"), s("No client") } } };
    for (const Record &client : m_store.clients()) {
        if (client.boolean(ClientField::Archived) && client.id() != keepId)
            continue;
        options.append(QVariantMap { { s("value"), client.id() }, { s("label"), client.text(ClientField::Name) } });
    }
    return options;
}

QString BusinessScreens::clientLabel(const QString &clientId) const
{
    // An empty id reads No client. An id that no longer finds a client reads Deleted client, for
    // entries that outlived their client.
    if (clientId.isEmpty())
        return s("No client");
    const Record client = m_store.findClient(clientId);
    return client.isNull() ? s("Deleted client") : client.text(ClientField::Name);
}

// --- timer and time ----------------------------------------------------------------

QVariantMap BusinessScreens::timerCard() const
{
    const Record entry = m_store.runningEntry();
    if (entry.isNull())
        return { { s("running"), false } };
    // The title falls back from description to project to "Timer running".
    QString title = entry.text(TimeEntryField::Description);
    if (title.isEmpty())
        title = entry.text(TimeEntryField::Project);
    if (title.isEmpty())
        title = s("Timer running");
    // The subtitle is the client label, followed by the project when there is one.
    QStringList subtitle { clientLabel(entry.text(TimeEntryField::ClientId)) };
    if (!entry.text(TimeEntryField::Project).isEmpty())
        subtitle.append(entry.text(TimeEntryField::Project));
    return { { s("running"), true }, { s("id"), entry.id() }, { s("title"), title },
             { s("subtitle"), subtitle.join(s(" · ")) }, { s("clock"), timerClock() } };
}

QString BusinessScreens::timerClock() const
{
    const Record entry = m_store.runningEntry();
    if (entry.isNull())
        return {};
    // Minutes already stored on the entry plus whole seconds since StartedAt, clamped at 0 when
    // the start lies ahead of now. With 90 stored minutes and a start 125 s ago, 5525 s gives
    // "1:32:05"; hours are neither padded nor wrapped.
    const qint64 seconds = entry.integer(TimeEntryField::Minutes) * 60
        + std::max<qint64>(0, (nowMs() - entry.at(TimeEntryField::StartedAt).timestampMs()) / 1000);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool BusinessScreens::startTimer(const QString &description, const QString &clientId, const QString &project)
{
    try {
        // The entry is dated on the store's today and is billable by default.
        m_store.startTimer(clientId, project, description, m_store.today());
        m_toasts.success(s("Timer started"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not start the timer."));
        return false;
    }
}

bool BusinessScreens::stopTimer()
{
    // With no running entry this returns false without a toast.
    const Record entry = m_store.runningEntry();
    if (entry.isNull())
        return false;
    try {
        const Record stopped = m_store.stopTimer(entry.id());
        // The toast uses the minutes of the entry the store returns, the total after stopping.
        m_toasts.success(s("Stopped: ") + hm(stopped.integer(TimeEntryField::Minutes)) + s(" h saved"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not stop the timer."));
        return false;
    }
}

bool BusinessScreens::hasEntries() const
{
    return !m_store.timeEntries().isEmpty();
}

QString BusinessScreens::shiftDay(const QString &day, int days) const
{
    // An unparsable day gives an invalid QDate, and so an empty string.
    return QDate::fromString(day, Qt::ISODate).addDays(days).toString(Qt::ISODate);
}

QVariantMap BusinessScreens::timesheet(const QString &dayText) const
{
    // An empty day text shows the current week.
    const QDate day = dayText.isEmpty() ? m_store.today() : QDate::fromString(dayText, Qt::ISODate);
    const QDate first = weekStart(day, m_store.formats().weekStartsOn());
    const QDate todayDate = m_store.today();
    const qint64 now = nowMs();
    QVariantList days;
    for (int i = 0; i < 7; ++i) {
        const QDate d = first.addDays(i);
        // Day labels are English short names with the day of the month, such as "Mon 3".
        days.append(QVariantMap { { s("label"), QLocale(QLocale::English).dayName(d.dayOfWeek(), QLocale::ShortFormat)
                                                    + QLatin1Char(' ') + QString::number(d.day()) },
                                  { s("today"), d == todayDate } });
    }
    // cells holds minutes per day, indexed by the offset from the first day of the week.
    struct Row {
        QString label;
        std::array<qint64, 7> cells {};
    };
    QHash<QString, Row> rows;
    std::array<qint64, 7> dayTotals {};
    for (const Record &entry : m_store.timeEntries()) {
        // Entries dated outside the seven days starting at first are skipped.
        const qint64 offset = first.daysTo(entry.at(TimeEntryField::Date).toDate());
        if (offset < 0 || offset > 6)
            continue;
        const QString clientId = entry.text(TimeEntryField::ClientId);
        const QString project = entry.text(TimeEntryField::Project);
        // Rows group entries by client id and project together, so the same project under two
        // clients makes two rows.
        const QString key = clientId + QLatin1Char('\n') + project;
        Row &row = rows[key];
        // The label is set from the first entry of the row; later entries share the same key and
        // so the same label.
        if (row.label.isEmpty())
            row.label = project.isEmpty() ? clientLabel(clientId) : clientLabel(clientId) + s(" · ") + project;
        // BooksRules::effectiveMinutes is evaluated at one instant, now, for every entry, so all
        // cells are consistent.
        const qint64 minutes = BooksRules::effectiveMinutes(entry, now);
        row.cells[size_t(offset)] += minutes;
        dayTotals[size_t(offset)] += minutes;
    }
    QList<Row> sorted = rows.values();
    // Rows are sorted by label with an English collator, which orders case and accents the way
    // people read them.
    QCollator collator { QLocale(QLocale::English) };
    std::sort(sorted.begin(), sorted.end(),
              [&](const Row &a, const Row &b) { return collator.compare(a.label, b.label) < 0; });
    // Empty cells show an en dash instead of a zero duration.
    auto cellText = [this](qint64 minutes) { return minutes == 0 ? s("–") : hm(minutes); };
    QVariantList rowList;
    for (const Row &row : sorted) {
        QStringList cells;
        qint64 total = 0;
        for (qint64 minutes : row.cells) {
            cells.append(cellText(minutes));
            total += minutes;
        }
        rowList.append(QVariantMap { { s("label"), row.label }, { s("cells"), cells }, { s("total"), hm(total) } });
    }
    // The footer stays a null QVariant when no rows exist, so the page can tell an empty week
    // apart.
    QVariant footer;
    if (!rowList.isEmpty()) {
        QStringList cells;
        qint64 total = 0;
        for (qint64 minutes : dayTotals) {
            cells.append(cellText(minutes));
            total += minutes;
        }
        footer = QVariantMap { { s("cells"), cells }, { s("total"), hm(total) } };
    }
    // The heading names the week by its first day, formatted by Formats.
    return { { s("day"), day.toString(Qt::ISODate) },
             { s("heading"), s("Week of ") + m_store.formats().date(first.toString(Qt::ISODate)) },
             { s("days"), days },
             { s("rows"), rowList },
             { s("footer"), footer } };
}

QVariantMap BusinessScreens::timeEditor(const QString &id) const
{
    // An empty id, or one that finds no entry, gives the Add time form for today, billable, with
    // no client.
    const Record entry = id.isEmpty() ? Record() : m_store.findEntry(id);
    if (entry.isNull())
        return { { s("title"), s("Add time") },
                 { s("description"), s("Hours you worked, for your timesheet and invoices.") },
                 { s("date"), today() }, { s("time"), QString() }, { s("clientId"), QString() },
                 { s("project"), QString() }, { s("what"), QString() }, { s("billable"), true },
                 { s("submitText"), s("Add time") } };
    // An entry with an invoice id gets a notice that its hours are on an invoice.
    const bool invoiced = !entry.text(TimeEntryField::InvoiceId).isEmpty();
    return { { s("title"), s("Edit time") },
             { s("description"), invoiced ? s("These hours are on an invoice.")
                                          : s("Hours you worked, for your timesheet and invoices.") },
             { s("date"), entry.text(TimeEntryField::Date) },
             { s("time"), hm(entry.integer(TimeEntryField::Minutes)) },
             { s("clientId"), entry.text(TimeEntryField::ClientId) },
             { s("project"), entry.text(TimeEntryField::Project) },
             { s("what"), entry.text(TimeEntryField::Description) },
             { s("billable"), entry.boolean(TimeEntryField::Billable) },
             { s("submitText"), s("Save") } };
}

QVariantMap BusinessScreens::saveTime(const QString &id, const QVariantMap &form)
{
    // parseDuration returns no value for unreadable text. Zero minutes is refused too, and in both
    // cases nothing is stored.
    const auto minutes = BooksRules::parseDuration(form.value(s("time")).toString());
    if (!minutes || *minutes == 0)
        return { { s("time"), s("Type the time like 1:30, 1,5 or 90m.") } };
    try {
        // Client id goes through nullable, so No client stores null; project and description are
        // trimmed.
        const QVariantMap fields { { s("date"), form.value(s("date")).toString() },
                                   { s("minutes"), *minutes },
                                   { s("clientId"), nullable(form.value(s("clientId")).toString()) },
                                   { s("project"), form.value(s("project")).toString().trimmed() },
                                   { s("description"), form.value(s("what")).toString().trimmed() },
                                   { s("billable"), form.value(s("billable")).toBool() } };
        m_store.saveTimeEntry(id, fields);
        // A new entry's toast names the added duration; an edit only says it was saved.
        m_toasts.success(id.isEmpty() ? hm(*minutes) + s(" h added") : s("Time entry saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the time entry."));
        // failed tells the form that the store refused the write, rather than a single field.
        return { { s("failed"), true } };
    }
}

bool BusinessScreens::deleteTime(const QString &id)
{
    try {
        // The returned record is captured by value in the undo lambda and handed back to
        // restoreTimeEntry.
        const Record removed = m_store.deleteTimeEntry(id);
        m_toasts.undoable(s("Time entry deleted"), [this, removed] { m_store.restoreTimeEntry(removed); },
                          s("Time entry restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not delete the time entry."));
        return false;
    }
}

// --- clients -------------------------------------------------------------------------

int BusinessScreens::archivedClientCount() const
{
    // Counts archived clients, for the switch between active and archived cards.
    int count = 0;
    for (const Record &client : m_store.clients())
        count += client.boolean(ClientField::Archived) ? 1 : 0;
    return count;
}

QVariantList BusinessScreens::clientCards(bool archived) const
{
    // The profile is read once, since clientRate falls back on it for each client.
    const Record profile = m_store.profile();
    QHash<QString, int> counts;
    QHash<QString, qint64> invoiced;
    for (const Record &invoice : m_store.invoices()) {
        const QString clientId = invoice.text(InvoiceField::ClientId);
        // Every invoice counts toward the client's invoice count, drafts included, while only
        // non-draft net totals add to invoiced.
        counts[clientId] += 1;
        if (!BooksRules::isDraft(invoice))
            invoiced[clientId] += BooksRules::totals(invoice).netCents;
    }
    QHash<QString, qint64> unbilled;
    for (const Record &entry : m_store.timeEntries()) {
        // Unbilled hours are billable, not on an invoice, have no StartedAt (the value the running
        // clock counts from) and more than 0 minutes.
        if (entry.boolean(TimeEntryField::Billable) && entry.text(TimeEntryField::InvoiceId).isEmpty()
            && entry.at(TimeEntryField::StartedAt).isEmptyValue() && entry.integer(TimeEntryField::Minutes) > 0)
            unbilled[entry.text(TimeEntryField::ClientId)] += entry.integer(TimeEntryField::Minutes);
    }
    QVariantList cards;
    for (const Record &client : m_store.clients()) {
        if (client.boolean(ClientField::Archived) != archived)
            continue;
        const QString id = client.id();
        QStringList contact;
        // The contact line joins contact person and email, skipping empty ones.
        for (int field : { int(ClientField::ContactPerson), int(ClientField::Email) }) {
            if (!client.text(field).isEmpty())
                contact.append(client.text(field));
        }
        const int count = counts.value(id);
        // The card line reads rate per hour, count, invoiced net and, when there are any, unbilled
        // hours. The count is pluralised, so 1 gives "1 invoice" and 3 gives "3 invoices".
        QString line = money(BooksRules::clientRate(client, profile)) + s("/h · ") + QString::number(count)
            + (count == 1 ? s(" invoice") : s(" invoices")) + s(" · ") + money(invoiced.value(id)) + s(" invoiced");
        if (unbilled.value(id) > 0)
            line += s(" · ") + hm(unbilled.value(id)) + s(" h not billed");
        const QString name = client.text(ClientField::Name);
        // letter is the upper-cased first character of the name, for the avatar.
        cards.append(QVariantMap { { s("id"), id }, { s("name"), name }, { s("letter"), name.left(1).toUpper() },
                                   { s("contact"), contact.isEmpty() ? s("No contact details") : contact.join(s(" · ")) },
                                   { s("line"), line }, { s("archived"), archived } });
    }
    return cards;
}

QVariantMap BusinessScreens::clientEditor(const QString &id) const
{
    const Record client = id.isEmpty() ? Record() : m_store.findClient(id);
    // An unknown id opens a New client form. The text fields are copied by their record field
    // names.
    QVariantMap form { { s("title"), client.isNull() ? s("New client") : s("Edit client") },
                       { s("submitText"), client.isNull() ? s("Add client") : s("Save") } };
    for (const char *field : { "name", "contactPerson", "email", "phone", "address", "btwNumber", "notes" })
        form.insert(s(field), client.isNull() ? QString() : client.value(s(field)).toString());
    const Value &rate = client.at(ClientField::HourlyRateCents);
    // An unset rate shows as an empty field, kept apart from a rate that is stored.
    form.insert(s("rate"), client.isNull() || rate.isEmptyValue() ? QString()
                                                                    : m_store.formats().plainAmount(rate.toInt()));
    return form;
}

QVariantMap BusinessScreens::saveClient(const QString &id, const QVariantMap &form)
{
    // The name is the one required field; it is checked before the rate is parsed.
    const QString name = form.value(s("name")).toString().trimmed();
    if (name.isEmpty())
        return { { s("name"), s("Give the client a name.") } };
    // An empty rate stays null instead of 0.
    QVariant rate = QVariant::fromValue(nullptr);
    const QString rateText = form.value(s("rate")).toString().trimmed();
    if (!rateText.isEmpty()) {
        const QVariantMap parsed = m_store.formats().parseAmount(rateText);
        // The rate must parse as valid and must not be negative.
        if (parsed.value(s("status")).toString() != QLatin1String("valid") || parsed.value(s("cents")).toLongLong() < 0)
            return { { s("rate"), s("The hourly rate is not a valid amount.") } };
        rate = parsed.value(s("cents"));
    }
    QVariantMap fields { { s("name"), name }, { s("hourlyRateCents"), rate },
                         { s("btwNumber"), form.value(s("btwNumber")).toString().trimmed().toUpper() },
                         { s("notes"), form.value(s("notes")).toString() } };
    for (const char *field : { "contactPerson", "email", "phone", "address" })
        fields.insert(s(field), form.value(s(field)).toString().trimmed());
    try {
        m_store.saveClient(id, fields);
        m_toasts.success(id.isEmpty() ? s("Client “") + name + s("” added") : s("Client saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the client."));
        return { { s("failed"), true } };
    }
}

void BusinessScreens::setArchived(const QString &id, bool archived)
{
    try {
        m_store.setArchived(id, archived);
        m_toasts.success(archived ? s("Client archived") : s("Client restored"));
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the client."));
    }
}

QVariantMap BusinessScreens::deleteClientConfirmation(const QString &id) const
{
    const Record client = m_store.findClient(id);
    const bool hasInvoices = m_store.invoiceCount(id) > 0;
    return { { s("title"), s("Delete ") + client.text(ClientField::Name) + s("?") },
             { s("description"), hasInvoices ? s("This client has invoices, so it can only be archived. Invoices "
                                                 "keep their own copy of the client details.")
                                             : s("Time entries for this client are kept, without a client.") },
             { s("confirmText"), hasInvoices ? s("Archive instead") : s("Delete") },
             { s("archiveInstead"), hasInvoices } };
}

bool BusinessScreens::deleteClient(const QString &id)
{
    // A client with invoices is archived instead, matching archiveInstead in the confirmation, and
    // the call still counts as done.
    if (m_store.invoiceCount(id) > 0) {
        setArchived(id, true);
        return true;
    }
    try {
        // removed holds the client and its entries with their links as they were, so the undo can
        // put both back.
        const BooksStore::RemovedClient removed = m_store.deleteClient(id);
        m_toasts.undoable(s("Deleted ") + removed.client.text(ClientField::Name),
                          [this, removed] { m_store.restoreClient(removed); }, s("Client restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not delete the client."));
        return false;
    }
}

// --- profile -------------------------------------------------------------------------

QVariantMap BusinessScreens::profileForm() const
{
    const Record profile = m_store.profile();
    // Starts from every profile field, then adds text versions of the numeric fields for the
    // editors.
    QVariantMap form = profile.toVariantMap();
    QStringList rates;
    // Rates join as "21, 9, 0", the form saveProfile parses back.
    for (const Value &rate : profile.list(ProfileField::BtwRates))
        rates.append(rateText(rate.toDouble()));
    form.insert(s("btwRatesText"), rates.join(s(", ")));
    const qint64 rate = profile.integer(ProfileField::DefaultHourlyRateCents);
    // A default rate of 0 shows as an empty field.
    form.insert(s("rateText"), rate == 0 ? QString() : m_store.formats().plainAmount(rate));
    form.insert(s("paymentTermText"), QString::number(profile.integer(ProfileField::PaymentTermDays)));
    form.insert(s("hoursTargetText"), QString::number(profile.integer(ProfileField::YearlyHoursTarget)));
    // The logo's data URL comes from its file record; a profile without a logo file gives an empty
    // URL.
    const Record logo = m_store.findFile(profile.text(ProfileField::LogoFileId));
    form.insert(s("logoUrl"), logo.isNull() ? QString() : logo.text(BusinessFileField::DataUrl));
    form.insert(s("updatedAt"), profile.text(ProfileField::UpdatedAt));
    return form;
}

QString BusinessScreens::numberHint(const QString &format) const
{
    // A format without a number token gives no hint. Otherwise the hint shows the number 1 in the
    // current year's format.
    if (!BusinessSchemas::hasNumberToken(format))
        return {};
    return s("Next looks like ") + BooksRules::invoiceNumber(format, m_store.today().year(), 1)
        + s(". Restarts at 1 every year.");
}

bool BusinessScreens::hasCompanyName() const
{
    return !m_store.profile().text(ProfileField::CompanyName).isEmpty();
}

bool BusinessScreens::korOn() const
{
    return m_store.profile().boolean(ProfileField::Kor);
}

QVariantMap BusinessScreens::saveProfile(const QVariantMap &form, const QString &logo)
{
    QVariantMap errors;
    QVariantMap fields;
    bool ok = false;
    // Every check below records its error and carries on, so all wrong fields are highlighted
    // together. The term must be 0 to 365 days.
    const int term = form.value(s("paymentTermText")).toString().trimmed().toInt(&ok);
    if (!ok || term < 0 || term > 365)
        errors.insert(s("paymentTermDays"), s("Use a number of days from 0 to 365."));
    const QString format = form.value(s("invoiceNumberFormat")).toString().trimmed();
    // The format must contain one of the number tokens the message lists.
    if (!BusinessSchemas::hasNumberToken(format))
        errors.insert(s("invoiceNumberFormat"), s("Include {N}, {NN}, {NNN} or {NNNN} for the number."));
    QVariantList rates;
    // Rates are split on commas, semicolons and spaces. "21%, 9; 0 9" gives pieces 21%, 9, 0, 9
    // and so the rates 21, 9 and 0.
    const QStringList pieces = form.value(s("btwRatesText")).toString().split(QRegularExpression(s("[,;\\s]+")),
                                                                               Qt::SkipEmptyParts);
    // A text with no pieces at all is an error.
    bool ratesOk = !pieces.isEmpty();
    for (QString piece : pieces) {
        // A percent sign is allowed and removed. A piece that was only "%" then stays empty and is
        // refused.
        piece.remove(QLatin1Char('%'));
        bool numberOk = false;
        const double rate = piece.toDouble(&numberOk);
        // Each rate must be a finite number from 0 to 100; the first bad piece stops the loop.
        if (piece.isEmpty() || !numberOk || !std::isfinite(rate) || rate < 0 || rate > 100) {
            ratesOk = false;
            break;
        }
        // Duplicates are dropped, keeping the first place of each rate.
        if (!rates.contains(QVariant(rate)))
            rates.append(rate);
    }
    if (!ratesOk || rates.isEmpty())
        errors.insert(s("btwRates"), s("List rates like 21, 9, 0."));
    // An empty rate text stores 0, the value profileForm shows as empty.
    qint64 rateCents = 0;
    const QString rateText = form.value(s("rateText")).toString().trimmed();
    if (!rateText.isEmpty()) {
        const QVariantMap parsed = m_store.formats().parseAmount(rateText);
        if (parsed.value(s("status")).toString() != QLatin1String("valid") || parsed.value(s("cents")).toLongLong() < 0)
            errors.insert(s("defaultHourlyRateCents"), s("Not a valid amount."));
        // The parsed cents are only stored when no error was recorded, because the errors return
        // below comes first.
        rateCents = parsed.value(s("cents")).toLongLong();
    }
    const int target = form.value(s("hoursTargetText")).toString().trimmed().toInt(&ok);
    // The yearly target is a whole number from 0 to BusinessSchemas::MaxYearlyHours.
    if (!ok || target < 0 || target > BusinessSchemas::MaxYearlyHours)
        errors.insert(s("yearlyHoursTarget"), s("Use a whole number of hours."));

    // The logo argument is "clear", "keep", empty (also keep), or a path or local file URL of a
    // picked image.
    FileChange change = FileChange::keep();
    if (logo == QLatin1String("clear")) {
        change = FileChange::clear();
    } else if (!logo.isEmpty() && logo != QLatin1String("keep")) {
        // The picked image, decoded by Qt and written again as PNG with its
        // longer side at most 800 pixels: the stored bytes are always ours.
        const QString path = QUrl(logo).isLocalFile() ? QUrl(logo).toLocalFile() : logo;
        // QFile::size reads the size from the file system, so an oversized file is refused without
        // being read.
        QFile file(path);
        // File problems end the save at once with a toast and failed, even when fields also have
        // errors.
        if (file.size() > MaxFileBytes) {
            m_toasts.error(s("That file is larger than 5 MB."));
            return { { s("failed"), true } };
        }
        if (!file.open(QIODevice::ReadOnly)) {
            m_toasts.error(s("Could not read that file."));
            return { { s("failed"), true } };
        }
        const QByteArray bytes = file.readAll();
        // QImage::fromData gives a null image for data Qt cannot decode.
        QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            m_toasts.error(s("That image could not be opened."));
            return { { s("failed"), true } };
        }
        // The longer side is scaled to at most 800 px: 1600 × 1200 gives scale 0.5 and so 800 ×
        // 600, while 400 × 300 stays as it is. Each side is rounded and kept at 1 px or more.
        const double scale = std::min(1.0, 800.0 / std::max(image.width(), image.height()));
        if (scale < 1.0)
            image = image.scaled(std::max(1, int(std::lround(image.width() * scale))),
                                 std::max(1, int(std::lround(image.height() * scale))), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        // The PNG is written into memory; no file is written.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The recorded size is the picked file's byte count, not that of the PNG stored in the
        // data URL.
        change = FileChange::replace({ QFileInfo(path).fileName(), s("image/png"), qint64(bytes.size()),
                                       s("data:image/png;base64,") + QString::fromLatin1(png.toBase64()) });
    }
    // With any field error nothing is stored, and the map of field names to messages goes back to
    // the form.
    if (!errors.isEmpty()) {
        m_toasts.error(s("Check the highlighted fields."));
        return errors;
    }
    // The plain text fields are trimmed.
    for (const char *field : { "companyName", "address", "email", "phone", "website", "kvkNumber", "btwNumber", "iban",
                               "bic", "invoiceFooter" })
        fields.insert(s(field), form.value(s(field)).toString().trimmed());
    fields.insert(s("paymentTermDays"), term);
    fields.insert(s("invoiceNumberFormat"), format);
    fields.insert(s("btwRates"), rates);
    fields.insert(s("defaultHourlyRateCents"), rateCents);
    fields.insert(s("yearlyHoursTarget"), target);
    fields.insert(s("kor"), form.value(s("kor")).toBool());
    // Any language other than en is stored as nl.
    fields.insert(s("invoiceLanguage"), form.value(s("invoiceLanguage")).toString() == QLatin1String("en") ? s("en")
                                                                                                          : s("nl"));
    try {
        // The fields and the logo change go to the store in one call.
        m_store.saveProfile(fields, change);
        m_toasts.success(s("Business profile saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the profile."));
        return { { s("failed"), true } };
    }
}

// --- invoices ----------------------------------------------------------------------

QString BusinessScreens::statusLabel(const QString &status) const
{
    // An empty status gives an empty label; otherwise only the first letter is raised: paid
    // becomes Paid.
    if (status.isEmpty())
        return {};
    return status.left(1).toUpper() + status.mid(1);
}

// Sums the gross totals of open invoices and counts those overdue. With no open invoices the
// subtitle is just Business admin.
QString BusinessScreens::invoiceSubtitle() const
{
    const QDate todayDate = m_store.today();
    qint64 open = 0;
    int openCount = 0;
    int overdue = 0;
    for (const Record &invoice : m_store.invoices()) {
        if (!BooksRules::isOpen(invoice))
            continue;
        ++openCount;
        open += BooksRules::totals(invoice).grossCents;
        if (BooksRules::displayStatus(invoice, todayDate) == QLatin1String("overdue"))
            ++overdue;
    }
    if (openCount == 0)
        return s("Business admin");
    QString text = money(open) + s(" open");
    if (overdue > 0)
        text += s(" · ") + QString::number(overdue) + s(" overdue");
    return text;
}

int BusinessScreens::invoiceTotal() const
{
    return int(m_store.invoices().size());
}

QVariantList BusinessScreens::invoiceFilters() const
{
    int open = 0;
    for (const Record &invoice : m_store.invoices())
        open += BooksRules::isOpen(invoice) ? 1 : 0;
    // The Open filter shows its count in the label only when it is above 0.
    return { QVariantMap { { s("value"), s("all") }, { s("label"), s("All") } },
             QVariantMap { { s("value"), s("open") },
                           { s("label"), open > 0 ? s("Open (") + QString::number(open) + s(")") : s("Open") } },
             QVariantMap { { s("value"), s("drafts") }, { s("label"), s("Drafts") } },
             QVariantMap { { s("value"), s("paid") }, { s("label"), s("Paid") } } };
}

QVariantList BusinessScreens::invoiceRows(const QString &filter) const
{
    const QDate todayDate = m_store.today();
    QVariantList rows;
    for (const Record &invoice : m_store.invoices()) {
        const QString status = BooksRules::displayStatus(invoice, todayDate);
        // Open is decided by BooksRules::isOpen, while drafts and paid compare the display status;
        // any other filter value, such as all, lets every invoice through.
        if (filter == QLatin1String("open") && !BooksRules::isOpen(invoice))
            continue;
        if (filter == QLatin1String("drafts") && status != QLatin1String("draft"))
            continue;
        if (filter == QLatin1String("paid") && status != QLatin1String("paid"))
            continue;
        rows.append(invoiceRow(invoice, status));
    }
    return rows;
}

QVariantMap BusinessScreens::openInvoices() const
{
    const QDate todayDate = m_store.today();
    // The list is taken in due-date order. Only the first five become rows, but open and overdue
    // count them all.
    const QList<Record> open = BooksRules::openByDueDate(m_store.invoices());
    QVariantList rows;
    int overdue = 0;
    for (const Record &invoice : open) {
        const QString status = BooksRules::displayStatus(invoice, todayDate);
        overdue += status == QLatin1String("overdue") ? 1 : 0;
        if (rows.size() < 5)
            rows.append(invoiceRow(invoice, status));
    }
    return { { s("rows"), rows }, { s("open"), int(open.size()) }, { s("overdue"), overdue } };
}

// The title is built like BusinessModule::invoiceTitle, so list rows and search results read the
// same.
QVariantMap BusinessScreens::invoiceRow(const Record &invoice, const QString &status) const
{
    const settings::Formats &formats = m_store.formats();
    QString title = BooksRules::isCredit(invoice) ? s("Credit ") : QString();
    title += invoice.at(InvoiceField::Number).isEmptyValue() ? s("Draft") : invoice.text(InvoiceField::Number);
    title += s(" · ") + (invoice.text(InvoiceField::ClientName).isEmpty() ? s("No client")
                                                                          : invoice.text(InvoiceField::ClientName));
    QString when;
    // A paid invoice with a paid date shows it. A draft shows its issue date as Created, and
    // everything else its due date.
    if (status == QLatin1String("paid") && !invoice.at(InvoiceField::PaidDate).isEmptyValue())
        when = s("Paid ") + formats.date(invoice.text(InvoiceField::PaidDate));
    else if (status == QLatin1String("draft"))
        when = s("Created ") + formats.date(invoice.text(InvoiceField::IssueDate));
    else
        when = s("Due ") + formats.date(invoice.text(InvoiceField::DueDate));
    return QVariantMap { { s("id"), invoice.id() }, { s("title"), title }, { s("when"), when },
                         { s("total"), money(BooksRules::totals(invoice).grossCents) },
                         { s("status"), status }, { s("statusLabel"), statusLabel(status) } };
}

// The first client in store order that is not archived, or an empty id when every client is
// archived or none exist.
QString BusinessScreens::firstActiveClient() const
{
    for (const Record &client : m_store.clients()) {
        if (!client.boolean(ClientField::Archived))
            return client.id();
    }
    return {};
}

// Sums the minutes of the client's unbilled entries: three entries of 30 minutes offer hm(90)
// hours "(3 entries)".
QVariantMap BusinessScreens::unbilledOffer(const QString &clientId) const
{
    const QList<Record> entries = BooksRules::unbilledEntries(m_store.timeEntries(), clientId);
    if (entries.isEmpty())
        return { { s("hasHours"), false },
                 { s("text"), s("No unbilled hours for this client. You can add lines yourself.") } };
    qint64 minutes = 0;
    for (const Record &entry : entries)
        minutes += entry.integer(TimeEntryField::Minutes);
    return { { s("hasHours"), true },
             { s("text"), s("Bill ") + hm(minutes) + s(" h of unbilled time (") + QString::number(entries.size())
                              + s(" entries)") } };
}

// The rate is the client's through BooksRules::clientRate with the profile. Billed hours become
// lines through linesFromTime. Without hours, or when not asked to bill them, the draft gets one
// new line priced at that rate.
QString BusinessScreens::createDraft(const QString &clientId, bool billHours)
{
    try {
        const Record client = m_store.findClient(clientId);
        const qint64 rate = BooksRules::clientRate(client, m_store.profile());
        const QList<Record> entries = BooksRules::unbilledEntries(m_store.timeEntries(), clientId);
        const QList<Record> lines = billHours && !entries.isEmpty()
            ? m_store.linesFromTime(entries, rate)
            : QList<Record> { m_store.newLine({ { s("unitPriceCents"), rate } }) };
        // An id that finds no client makes a draft without a client. The new draft's id is
        // returned, or an empty id when the store refuses.
        return m_store.createDraft(m_store.today(), client.isNull() ? QString() : clientId, lines).id();
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not create the invoice."));
        return {};
    }
}

// Option values use rateText, the same text invoice() gives a line's rate, so the select finds the
// stored rate. The extra value verlegd marks reverse charge.
QVariantList BusinessScreens::rateOptions() const
{
    QVariantList options;
    for (const Value &rate : m_store.profile().list(ProfileField::BtwRates))
        options.append(QVariantMap { { s("value"), rateText(rate.toDouble()) },
                                     { s("label"), rateText(rate.toDouble()) + s("%") } });
    options.append(QVariantMap { { s("value"), s("verlegd") }, { s("label"), s("BTW verlegd") } });
    return options;
}

// Reverse-charge groups show their base only; other groups show the rate and base, with the BTW as
// the amount.
QVariantList BusinessScreens::groupRows(const QList<BtwGroup> &groups) const
{
    QVariantList rows;
    for (const BtwGroup &group : groups) {
        rows.append(QVariantMap {
            { s("label"), group.reverseCharge
                              ? s("BTW verlegd (") + money(group.baseCents) + s(")")
                              : s("BTW ") + rateText(group.rate) + s("% over ") + money(group.baseCents) },
            { s("amount"), money(group.btwCents) } });
    }
    return rows;
}

// Converts the editor's line maps into invoice line fields. The first bad line sets *error with
// its 1-based number and returns an empty list, so no line of a faulty form is used.
QVariantList BusinessScreens::formLines(const QVariantList &lines, QString *error) const
{
    // Compiled once. It allows an optional minus, digits, and at most two decimals.
    static const QRegularExpression quantityPattern(s("^-?\\d+(\\.\\d{1,2})?$"));
    QVariantList result;
    int n = 0;
    for (const QVariant &value : lines) {
        ++n;
        const QVariantMap form = value.toMap();
        QString quantityText = form.value(s("quantity")).toString().trimmed();
        // Only the first comma becomes a dot: "1,5" passes as 1.5, while "1,234" fails with three
        // decimals.
        const qsizetype comma = quantityText.indexOf(QLatin1Char(','));
        if (comma >= 0)
            quantityText[comma] = QLatin1Char('.');
        if (!quantityPattern.match(quantityText).hasMatch()) {
            *error = s("Line ") + QString::number(n) + s(": the quantity is not a number.");
            return {};
        }
        QString priceText = form.value(s("price")).toString().trimmed();
        // A leading minus makes the price negative. The first dash is then removed, because
        // parseAmount gets the amount without it: "-12,50" parses as 12,50 and is negated.
        const bool negative = priceText.startsWith(QLatin1Char('-'));
        const qsizetype dash = priceText.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            priceText.remove(dash, 1);
        const QVariantMap parsed = m_store.formats().parseAmount(priceText);
        if (parsed.value(s("status")).toString() != QLatin1String("valid")) {
            *error = s("Line ") + QString::number(n) + s(": the price is not a valid amount.");
            return {};
        }
        const qint64 cents = parsed.value(s("cents")).toLongLong();
        const QString rate = form.value(s("rate")).toString();
        // The rate verlegd sets reverse charge with rate 0. Any other rate text is read as a
        // number.
        const bool reverse = rate == QLatin1String("verlegd");
        result.append(QVariantMap { { s("id"), form.value(s("id")).toString() },
                                    { s("description"), form.value(s("description")).toString().trimmed() },
                                    { s("quantity"), quantityText.toDouble() },
                                    { s("unitPriceCents"), negative ? -cents : cents },
                                    { s("btwRate"), reverse ? 0.0 : rate.toDouble() },
                                    { s("reverseCharge"), reverse },
                                    { s("timeEntryIds"), form.value(s("timeEntryIds")).toList() } });
    }
    return result;
}

// Live totals for the editor. A line error returns valid false with its message; a line the schema
// turns down returns valid false with no message.
QVariantMap BusinessScreens::formTotals(const QVariantList &lines) const
{
    QString error;
    const QVariantList maps = formLines(lines, &error);
    if (!error.isEmpty())
        return { { s("valid"), false }, { s("error"), error } };
    QList<Record> records;
    QVariantList amounts;
    bool anyReverse = false;
    for (const QVariant &map : maps) {
        Record line = BusinessSchemas::invoiceLine().fromVariant(map.toMap());
        if (line.isNull())
            return { { s("valid"), false }, { s("error"), QString() } };
        anyReverse = anyReverse || line.boolean(InvoiceLineField::ReverseCharge);
        records.append(line);
        // Each line's amount is formatted in form order, so the page can show it next to its line.
        amounts.append(money(BooksRules::lineAmount(line)));
    }
    const InvoiceTotals totals = BooksRules::totals(records);
    return { { s("valid"), true }, { s("net"), money(totals.netCents) }, { s("groups"), groupRows(totals.groups) },
             { s("gross"), money(totals.grossCents) }, { s("amounts"), amounts }, { s("reverseCharge"), anyReverse } };
}

QVariantMap BusinessScreens::clientDetails(const QString &clientId) const
{
    const Record client = m_store.findClient(clientId);
    return { { s("name"), client.text(ClientField::Name) }, { s("address"), client.text(ClientField::Address) },
             { s("btwNumber"), client.text(ClientField::BtwNumber) } };
}

// A credit invoice is due on its issue date. Any other invoice is due the payment term later: with
// a term of 30 days, 30 days after issue.
QString BusinessScreens::dueFor(const QString &id, const QString &issueDate) const
{
    const Record invoice = m_store.findInvoice(id);
    const QDate date = QDate::fromString(issueDate, Qt::ISODate);
    if (BooksRules::isCredit(invoice))
        return issueDate;
    return date.addDays(m_store.profile().integer(ProfileField::PaymentTermDays)).toString(Qt::ISODate);
}

// The price text for a line added in the editor, at the invoice's client's rate.
QString BusinessScreens::newFormLine(const QString &id) const
{
    const Record invoice = m_store.findInvoice(id);
    const qint64 rate = BooksRules::clientRate(m_store.findClient(invoice.text(InvoiceField::ClientId)), m_store.profile());
    return m_store.formats().plainAmount(rate);
}

// Builds the invoice page from every stored field plus display fields. An unknown id gives only
// found false.
QVariantMap BusinessScreens::invoice(const QString &id) const
{
    const Record invoice = m_store.findInvoice(id);
    if (invoice.isNull())
        return { { s("found"), false } };
    const settings::Formats &formats = m_store.formats();
    const QString status = BooksRules::displayStatus(invoice, m_store.today());
    const bool credit = BooksRules::isCredit(invoice);
    const bool draft = BooksRules::isDraft(invoice);
    QVariantMap page = invoice.toVariantMap();
    page.insert(s("found"), true);
    page.insert(s("draft"), draft);
    page.insert(s("credit"), credit);
    page.insert(s("displayStatus"), status);
    page.insert(s("statusLabel"), statusLabel(status));
    page.insert(s("heading"), (credit ? s("Credit invoice") : s("Invoice")) + QLatin1Char(' ')
                                  + (draft ? s("(draft)") : invoice.text(InvoiceField::Number)));
    QVariantList lines;
    for (const Value &value : invoice.list(InvoiceField::Lines)) {
        const Record line = value.toRecord();
        const bool reverse = line.boolean(InvoiceLineField::ReverseCharge);
        const qint64 price = line.integer(InvoiceLineField::UnitPriceCents);
        // Line texts use the forms formLines reads back: quantity with a decimal comma, a price
        // with a leading minus when negative, and verlegd or rateText. Quantity 1,5 at 21% shows a
        // detail like "1,5 × price · BTW 21%".
        lines.append(QVariantMap {
            { s("id"), line.id() },
            { s("description"), line.text(InvoiceLineField::Description) },
            { s("quantity"), decimalComma(line.number(InvoiceLineField::Quantity)) },
            { s("price"), (price < 0 ? s("-") : QString()) + formats.plainAmount(std::abs(price)) },
            { s("rate"), reverse ? s("verlegd") : rateText(line.number(InvoiceLineField::BtwRate)) },
            { s("timeEntryIds"), line.variant(InvoiceLineField::TimeEntryIds) },
            { s("billed"), line.list(InvoiceLineField::TimeEntryIds).size() },
            { s("detail"), decimalComma(line.number(InvoiceLineField::Quantity)) + s(" × ") + money(price) + s(" · ")
                               + (reverse ? s("BTW verlegd")
                                          : s("BTW ") + rateText(line.number(InvoiceLineField::BtwRate)) + s("%")) },
            { s("amount"), money(BooksRules::lineAmount(line)) } });
    }
    page.insert(s("lineRows"), lines);
    const InvoiceTotals totals = BooksRules::totals(invoice);
    page.insert(s("totals"), QVariantMap { { s("net"), money(totals.netCents) },
                                           { s("groups"), groupRows(totals.groups) },
                                           { s("gross"), money(totals.grossCents) } });
    page.insert(s("issueDateText"), formats.date(invoice.text(InvoiceField::IssueDate)));
    page.insert(s("dueDateText"), formats.date(invoice.text(InvoiceField::DueDate)));
    page.insert(s("paidDateText"), invoice.at(InvoiceField::PaidDate).isEmptyValue()
                                       ? QString()
                                       : formats.date(invoice.text(InvoiceField::PaidDate)));
    page.insert(s("paymentTerm"), s("Payment term: ") + QString::number(m_store.profile().integer(
                                                            ProfileField::PaymentTermDays)) + s(" days"));
    if (credit) {
        // A credit invoice also shows the number of the invoice it credits.
        const Record credited = m_store.findInvoice(invoice.text(InvoiceField::CreditsInvoiceId));
        page.insert(s("creditsNumber"), credited.text(InvoiceField::Number));
    }
    QVariantList creditedBy;
    // Lists every credit invoice, draft or issued, that points at this invoice; drafts are
    // labelled as such.
    for (const Record &creditInvoice : m_store.creditsOf(id)) {
        creditedBy.append(QVariantMap {
            { s("id"), creditInvoice.id() },
            { s("label"), creditInvoice.at(InvoiceField::Number).isEmptyValue() ? s("a draft credit invoice")
                                                                                 : creditInvoice.text(InvoiceField::Number) } });
    }
    page.insert(s("creditedBy"), creditedBy);
    // The action flags use the stored status, not the display status, so an overdue invoice is
    // still stored as sent and can be marked paid.
    const QString stored = invoice.text(InvoiceField::Status);
    page.insert(s("canMarkPaid"), stored == QLatin1String("sent") && !credit);
    page.insert(s("canMarkUnpaid"), stored == QLatin1String("paid"));
    // Crediting is offered once: not for a credit or a draft, not once credited, and not while any
    // credit invoice points at it.
    page.insert(s("canCredit"), !credit && !draft && stored != QLatin1String("credited") && creditedBy.isEmpty());
    page.insert(s("clientOptions"), clientOptions(invoice.text(InvoiceField::ClientId)));
    return page;
}

// Returns an empty string on success or the error text. quiet only drops the success toast; errors
// are always shown.
QString BusinessScreens::saveDraft(const QString &id, const QVariantMap &form, bool quiet)
{
    QString error;
    const QVariantList lines = formLines(form.value(s("lines")).toList(), &error);
    if (!error.isEmpty()) {
        m_toasts.error(error);
        return error;
    }
    try {
        QVariantMap fields { { s("lines"), lines } };
        for (const char *field : { "clientName", "clientAddress", "clientBtwNumber", "reference", "issueDate",
                                   "dueDate", "notes" })
            fields.insert(s(field), form.value(s(field)).toString());
        // clientId is only sent when the form carries it, so a form without it leaves the link as
        // it is.
        if (form.contains(s("clientId")))
            fields.insert(s("clientId"), nullable(form.value(s("clientId")).toString()));
        m_store.updateDraft(id, fields);
        if (!quiet)
            m_toasts.success(s("Draft saved"));
        return {};
    } catch (const Error &failure) {
        // Validation errors show a general message, while other store errors, such as the invoice
        // rules' own, show their message.
        m_toasts.error(failure.kind() == Error::Kind::Validation ? s("Could not save the draft.") : failure.message(),
                       s("Could not save the draft."));
        return s("Could not save the draft.");
    }
}

bool BusinessScreens::issue(const QString &id)
{
    try {
        const Record issued = m_store.issue(id);
        // The toast takes its number from the returned record, the number given at issue.
        m_toasts.success((BooksRules::isCredit(issued) ? s("Credit invoice") : s("Invoice")) + QLatin1Char(' ')
                         + issued.text(InvoiceField::Number) + s(" is ready. Download the PDF to send it."));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not issue the invoice."));
        return false;
    }
}

bool BusinessScreens::setPaid(const QString &id, const QString &date)
{
    try {
        // An empty date text parses to an invalid QDate that is passed on as it is; the toast then
        // reads Marked as not paid.
        m_store.setPaid(id, QDate::fromString(date, Qt::ISODate));
        m_toasts.success(date.isEmpty() ? s("Marked as not paid") : s("Invoice marked as paid"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the invoice."));
        return false;
    }
}

QString BusinessScreens::makeCredit(const QString &id)
{
    try {
        // Returns the id of the new credit invoice, dated today, or an empty id when the store
        // refuses.
        return m_store.makeCredit(id, m_store.today()).id();
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not make the credit invoice."));
        return {};
    }
}

bool BusinessScreens::deleteDraft(const QString &id)
{
    try {
        const Record removed = m_store.deleteDraft(id);
        // The undo hands the removed draft to restoreDraft.
        m_toasts.undoable(s("Draft deleted"), [this, removed] { m_store.restoreDraft(removed); }, s("Draft restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not delete the draft."));
        return false;
    }
}

// --- expenses and reports ----------------------------------------------------------

QVariantList BusinessScreens::categoryOptions() const
{
    QVariantList options;
    // Value and label are both the category name from BusinessSchemas.
    for (const QString &category : BusinessSchemas::expenseCategories())
        options.append(QVariantMap { { s("value"), category }, { s("label"), category } });
    return options;
}

QVariantList BusinessScreens::expenseRows() const
{
    const settings::Formats &formats = m_store.formats();
    QVariantList rows;
    for (const Record &expense : m_store.expenses()) {
        // The title falls back from supplier to description to Expense. The description joins the
        // detail only when the supplier is the title, so it never appears twice.
        const QString supplier = expense.text(ExpenseField::Supplier);
        QString title = supplier;
        if (title.isEmpty())
            title = expense.text(ExpenseField::Description);
        if (title.isEmpty())
            title = s("Expense");
        QStringList detail { formats.date(expense.text(ExpenseField::Date)), expense.text(ExpenseField::Category) };
        if (!supplier.isEmpty() && !expense.text(ExpenseField::Description).isEmpty())
            detail.append(expense.text(ExpenseField::Description));
        // A linked payment shows as Linked to Finance.
        if (!expense.text(ExpenseField::PaymentId).isEmpty())
            detail.append(s("Linked to Finance"));
        rows.append(QVariantMap { { s("id"), expense.id() }, { s("title"), title },
                                  { s("detail"), detail.join(s(" · ")) },
                                  { s("hasReceipt"), !expense.text(ExpenseField::ReceiptFileId).isEmpty() },
                                  { s("amount"), money(expense.integer(ExpenseField::AmountCents)) },
                                  { s("btw"), s("BTW ") + money(expense.integer(ExpenseField::BtwCents)) } });
    }
    return rows;
}

// The BTW part of a gross amount at the chosen rate, as an editable amount. Unreadable amounts or
// an empty rate give no proposal.
QString BusinessScreens::btwProposal(const QString &amountText, const QString &rate) const
{
    const QVariantMap amount = m_store.formats().parseAmount(amountText);
    if (amount.value(s("status")).toString() != QLatin1String("valid") || rate.isEmpty())
        return {};
    return m_store.formats().plainAmount(BooksRules::btwPart(amount.value(s("cents")).toLongLong(), rate.toDouble()));
}

QVariantMap BusinessScreens::expenseEditor(const QString &id) const
{
    const Record expense = id.isEmpty() ? Record() : m_store.findExpense(id);
    const settings::Formats &formats = m_store.formats();
    // A new expense starts today in category Other, at the profile's first rate, or 21 when the
    // profile lists none.
    if (expense.isNull()) {
        const Record profile = m_store.profile();
        const ValueList rates = profile.list(ProfileField::BtwRates);
        return { { s("title"), s("New expense") }, { s("submitText"), s("Add expense") }, { s("date"), today() }, { s("supplier"), QString() },
                 { s("description"), QString() }, { s("category"), s("Other") }, { s("amount"), QString() },
                 { s("btw"), QString() },
                 { s("rate"), rates.isEmpty() ? s("21") : rateText(rates.first().toDouble()) },
                 { s("notes"), QString() }, { s("receiptName"), QString() },
                 { s("receiptId"), QString() }, { s("receiptImage"), QString() }, { s("paymentId"), QString() } };
    }
    // A missing receipt file gives an empty record, so the receipt fields read empty.
    const Record receipt = m_store.findFile(expense.text(ExpenseField::ReceiptFileId));
    return { { s("title"), s("Edit expense") }, { s("submitText"), s("Save") }, { s("date"), expense.text(ExpenseField::Date) },
             { s("supplier"), expense.text(ExpenseField::Supplier) },
             { s("description"), expense.text(ExpenseField::Description) },
             { s("category"), expense.text(ExpenseField::Category) },
             { s("amount"), formats.plainAmount(expense.integer(ExpenseField::AmountCents)) },
             { s("btw"), formats.plainAmount(expense.integer(ExpenseField::BtwCents)) },
             { s("rate"), expense.at(ExpenseField::BtwRate).isEmptyValue()
                              ? QString()
                              : rateText(expense.number(ExpenseField::BtwRate)) },
             { s("notes"), expense.text(ExpenseField::Notes) },
             { s("receiptName"), receipt.text(BusinessFileField::Name) },
             { s("receiptId"), receipt.id() },
             // Only images are shown; any other receipt is a link that saves it.
             { s("receiptImage"), receipt.text(BusinessFileField::Type).startsWith(QLatin1String("image/"))
                                      ? receipt.text(BusinessFileField::DataUrl)
                                      : QString() },
             { s("paymentId"), expense.text(ExpenseField::PaymentId) } };
}

QVariantList BusinessScreens::paymentOptions(const QString &keepId) const
{
    // Not linked comes first; without a finance store it is the only option.
    QVariantList options { QVariantMap { { s("value"), QString() }, { s("label"), s("Not linked") } } };
    if (!m_finance)
        return options;
    const settings::Formats &formats = m_store.formats();
    auto option = [&](const Record &payment) {
        const QString paidDate = payment.text(bills::PaidDate);
        const qint64 cents = payment.integer(bills::PaymentAmountCents);
        return QVariantMap { { s("value"), payment.id() },
                             { s("label"), formats.date(paidDate) + s(" · ") + payment.text(bills::PaymentBillName)
                                               + s(" · ") + money(cents) },
                             { s("amount"), formats.plainAmount(cents) },
                             { s("billName"), payment.text(bills::PaymentBillName) },
                             { s("paidDate"), paidDate } };
    };
    // Pointers into the finance list avoid copying records; they are only used within this call.
    QList<const Record *> recent;
    recent.reserve(m_finance->payments().size());
    for (const Record &payment : m_finance->payments())
        recent.append(&payment);
    constexpr qsizetype Shown = 60;
    // Newest paid date first, then newest creation, both compared as text.
    auto newer = [](const Record *a, const Record *b) {
        const QString dateA = a->text(bills::PaidDate), dateB = b->text(bills::PaidDate);
        if (dateA != dateB)
            return dateA > dateB;
        return a->text(bills::PaymentCreatedAt) > b->text(bills::PaymentCreatedAt);
    };
    const qsizetype shown = std::min(Shown, recent.size());
    // Only the first shown entries, at most 60, are put in order; the rest stay unsorted.
    std::partial_sort(recent.begin(), recent.begin() + shown, recent.end(), newer);
    // An empty keepId counts as already offered.
    bool kept = keepId.isEmpty();
    for (qsizetype i = 0; i < shown; ++i) {
        options.append(option(*recent.at(i)));
        kept = kept || recent.at(i)->id() == keepId;
    }
    if (!kept) {
        // An older payment stays offered; a payment removed in Finance since
        // keeps the link until the user chooses otherwise, so the expense
        // opens and saves as before.
        const auto found = std::find_if(recent.cbegin(), recent.cend(),
                                        [&](const Record *payment) { return payment->id() == keepId; });
        options.append(found != recent.cend()
                           ? option(**found)
                           : QVariantMap { { s("value"), keepId }, { s("label"), s("Deleted payment") } });
    }
    return options;
}

// The amount must be valid and not negative. Nothing is read from disk or stored before these
// checks pass.
QVariantMap BusinessScreens::saveExpense(const QString &id, const QVariantMap &form)
{
    const QVariantMap amount = m_store.formats().parseAmount(form.value(s("amount")).toString());
    if (amount.value(s("status")).toString() != QLatin1String("valid") || amount.value(s("cents")).toLongLong() < 0)
        return { { s("amount"), s("Type the amount you paid, including BTW.") } };
    const qint64 cents = amount.value(s("cents")).toLongLong();
    const QString rateText = form.value(s("rate")).toString();
    // An empty BTW field counts as 0 and a given one must parse as a non-negative amount; its
    // error is shown on the amount field.
    qint64 btw = 0; // an empty BTW counts as 0
    const QString btwText = form.value(s("btw")).toString().trimmed();
    if (!btwText.isEmpty()) {
        const QVariantMap parsed = m_store.formats().parseAmount(btwText);
        if (parsed.value(s("status")).toString() != QLatin1String("valid") || parsed.value(s("cents")).toLongLong() < 0)
            return { { s("amount"), s("The BTW is not a valid amount.") } };
        btw = parsed.value(s("cents")).toLongLong();
    }
    // Checked before anything is stored, so a refused expense leaves its
    // receipt as it was.
    if (btw > cents) {
        m_toasts.error(s("The BTW cannot be more than the amount."));
        return { { s("amount"), s("The BTW cannot be more than the amount.") } };
    }

    FileChange receipt = FileChange::keep();
    const QString picked = form.value(s("receipt")).toString();
    // The receipt takes the same keep, clear or path values as the logo.
    if (picked == QLatin1String("clear")) {
        receipt = FileChange::clear();
    } else if (!picked.isEmpty() && picked != QLatin1String("keep")) {
        const QString path = QUrl(picked).isLocalFile() ? QUrl(picked).toLocalFile() : picked;
        QFile file(path);
        if (file.size() > MaxFileBytes) {
            m_toasts.error(s("That file is larger than 5 MB."));
            return { { s("failed"), true } };
        }
        if (!file.open(QIODevice::ReadOnly)) {
            m_toasts.error(s("Could not read that file."));
            return { { s("failed"), true } };
        }
        const QByteArray bytes = file.readAll();
        // The MIME type is found from both the file name and its bytes. The file is stored as
        // read, unlike the logo, which is re-encoded.
        const QString type = QMimeDatabase().mimeTypeForFileNameAndData(path, bytes).name();
        receipt = FileChange::replace({ QFileInfo(path).fileName(), type, qint64(bytes.size()),
                                        s("data:") + type + s(";base64,") + QString::fromLatin1(bytes.toBase64()) });
    }
    // The rate is stored as a number, or null when empty. The category is passed as chosen.
    QVariantMap fields { { s("date"), form.value(s("date")).toString() },
                         { s("supplier"), form.value(s("supplier")).toString().trimmed() },
                         { s("description"), form.value(s("description")).toString().trimmed() },
                         { s("category"), form.value(s("category")).toString() },
                         { s("amountCents"), cents },
                         { s("btwCents"), btw },
                         { s("btwRate"), rateText.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(rateText.toDouble()) },
                         { s("notes"), form.value(s("notes")).toString() } };
    // paymentId is only sent when the form carries it, leaving any existing link alone otherwise.
    if (form.contains(s("paymentId")))
        fields.insert(s("paymentId"), nullable(form.value(s("paymentId")).toString()));
    try {
        m_store.saveExpense(id, fields, receipt);
        m_toasts.success(id.isEmpty() ? s("Expense added") : s("Expense saved"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not save the expense."));
        return { { s("failed"), true } };
    }
}

// The bytes are the base64 after the data URL's first comma. A missing file, no comma, a target
// that is not a local file, or a failed write all end in the error toast.
bool BusinessScreens::saveFileAs(const QString &fileId, const QUrl &target)
{
    const Record file = m_store.findFile(fileId);
    const QString dataUrl = file.text(BusinessFileField::DataUrl);
    const qsizetype comma = dataUrl.indexOf(QLatin1Char(','));
    QString error;
    if (file.isNull() || comma < 0 || !target.isLocalFile()
        || !files::PrivateFileOpener::save(target.toLocalFile(),
                                           QByteArray::fromBase64(QStringView(dataUrl).mid(comma + 1).toLatin1()), &error)) {
        m_toasts.error(error, s("Could not save the file."));
        return false;
    }
    m_toasts.success(s("File saved"));
    return true;
}

QUrl BusinessScreens::suggestedFile(const QString &fileId) const
{
    // The stored name is passed through SafeFileName before it is proposed in the downloads
    // folder.
    return inDownloads(files::SafeFileName::of(m_store.findFile(fileId).text(BusinessFileField::Name)));
}

bool BusinessScreens::deleteExpense(const QString &id)
{
    try {
        // The undo restores the expense and its receipt from the copy kept in the lambda.
        const BooksStore::RemovedExpense removed = m_store.deleteExpense(id);
        m_toasts.undoable(s("Expense deleted"), [this, removed] { m_store.restoreExpense(removed); },
                          s("Expense restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, s("Could not delete the expense."));
        return false;
    }
}

// The yearly target is in hours and the expected minutes depend on the year. For the current year
// they come from BooksRules::expectedMinutes at today. A past year expects the whole target: 1200
// h gives 72000 minutes. A future year expects 0, which leaves no remark.
QVariantMap BusinessScreens::hoursOfYear(int year) const
{
    const QDate todayDate = m_store.today();
    const HoursSummary hours = BooksRules::hoursSummary(m_store.timeEntries(), year, nowMs());
    const int target = int(m_store.profile().integer(ProfileField::YearlyHoursTarget));
    qint64 expected = 0;
    if (year == todayDate.year())
        expected = BooksRules::expectedMinutes(target, todayDate);
    else if (year < todayDate.year())
        expected = qint64(target) * 60;
    const bool onTrack = hours.totalMinutes >= expected;
    QString remark;
    // The remark is on track or the shortfall, shown only when something is expected.
    if (expected > 0)
        remark = onTrack ? s("on track") : hm(expected - hours.totalMinutes) + s(" h behind");
    // Bars are scaled to the busiest month, but never to less than an hour. When no month reaches
    // 60 minutes, a month with 30 gets fraction 0.5.
    qint64 highest = 60;
    for (qint64 minutes : hours.monthMinutes)
        highest = std::max(highest, minutes);
    QVariantList months;
    for (int m = 0; m < 12; ++m) {
        const QString name = QLocale(QLocale::English).monthName(m + 1, QLocale::ShortFormat);
        months.append(QVariantMap { { s("label"), name },
                                    { s("fraction"), double(hours.monthMinutes[size_t(m)]) / double(highest) },
                                    { s("minutes"), hours.monthMinutes[size_t(m)] },
                                    { s("tip"), name + s(": ") + hm(hours.monthMinutes[size_t(m)]) + s(" h") } });
    }
    return { { s("total"), hm(hours.totalMinutes) },
             { s("billable"), hm(hours.billableMinutes) },
             { s("target"), target },
             { s("expected"), expected },
             { s("onTrack"), onTrack },
             { s("remark"), remark },
             { s("fraction"), target == 0 ? 0.0 : std::min(1.0, double(hours.totalMinutes) / (target * 60.0)) },
             { s("months"), months } };
}

QVariantMap BusinessScreens::quarterCard(int year, int quarterNumber) const
{
    // Reverse-charge groups are left out of the per-rate rows and appear as one turnover line when
    // it is not 0.
    const QuarterReport report = BooksRules::quarterReport(m_store.invoices(), m_store.expenses(), year, quarterNumber);
    QVariantList rows;
    for (const BtwGroup &group : report.groups) {
        if (group.reverseCharge)
            continue;
        rows.append(QVariantMap { { s("label"), s("Turnover ") + rateText(group.rate) + s("% (") + money(group.baseCents)
                                                    + s(")") },
                                  { s("amount"), money(group.btwCents) } });
    }
    if (report.reverseChargeTurnoverCents != 0)
        rows.append(QVariantMap { { s("label"), s("BTW verlegd turnover") },
                                  { s("amount"), money(report.reverseChargeTurnoverCents) } });
    rows.append(QVariantMap { { s("label"), s("BTW charged") }, { s("amount"), money(report.btwChargedCents) } });
    // Paid BTW is shown with a minus sign, as it is subtracted from the charged BTW.
    rows.append(QVariantMap { { s("label"), s("BTW paid on expenses (voorbelasting)") },
                              { s("amount"), s("− ") + money(report.btwPaidCents) } });
    const QDate todayDate = m_store.today();
    // A balance of 0 reads To pay, while toPay is only true above 0. A negative balance shows its
    // absolute value as To get back.
    return { { s("title"), s("Q") + QString::number(quarterNumber) + QLatin1Char(' ') + QString::number(year) },
             { s("current"), year == todayDate.year() && quarterNumber == BooksRules::quarterOf(todayDate) },
             { s("toPay"), report.balanceCents > 0 },
             { s("balance"), report.balanceCents >= 0 ? s("To pay ") + money(report.balanceCents)
                                                      : s("To get back ") + money(-report.balanceCents) },
             { s("balanceCents"), report.balanceCents },
             { s("rows"), rows },
             { s("line"), QString::number(report.invoiceCount) + s(" invoices · ") + QString::number(report.expenseCount)
                              + s(" expenses · ") + money(report.spentCents) + s(" spent") } };
}

QVariantMap BusinessScreens::yearReport(int year) const
{
    // A year of 0 or less means the current year.
    if (year <= 0)
        year = m_store.today().year();
    QVariantList quarters;
    for (int q = 1; q <= 4; ++q)
        quarters.append(quarterCard(year, q));
    // When numbers are missing or repeated, the alert lists both: missing 3 and 4 with 7 twice
    // reads "missing 3, 4 duplicate 7".
    const NumberingCheck check = BooksRules::numberingCheck(m_store.invoices(), year);
    auto numbers = [](const QList<int> &list) {
        QStringList texts;
        for (int n : list)
            texts.append(QString::number(n));
        return texts.join(s(", "));
    };
    QString alert;
    if (!check.missing.isEmpty() || !check.duplicates.isEmpty()) {
        alert = s("Invoice numbers in ") + QString::number(year) + s(" are not unbroken: ");
        QStringList parts;
        if (!check.missing.isEmpty())
            parts.append(s("missing ") + numbers(check.missing));
        if (!check.duplicates.isEmpty())
            parts.append(s("duplicate ") + numbers(check.duplicates));
        alert += parts.join(QLatin1Char(' ')) + s(". This can happen after importing a backup.");
    }
    return { { s("year"), year }, { s("quarters"), quarters }, { s("alert"), alert },
             { s("hours"), hoursOfYear(year) } };
}

QVariantMap BusinessScreens::overview() const
{
    const QDate todayDate = m_store.today();
    const settings::Formats &formats = m_store.formats();
    qint64 open = 0;
    int openCount = 0;
    qint64 overdueSum = 0;
    QVariantList reminders;
    // Only open invoices count. Those overdue also add to the overdue sum and get a reminder with
    // number, client and due date.
    for (const Record &invoice : m_store.invoices()) {
        if (!BooksRules::isOpen(invoice))
            continue;
        const qint64 gross = BooksRules::totals(invoice).grossCents;
        open += gross;
        ++openCount;
        if (BooksRules::displayStatus(invoice, todayDate) == QLatin1String("overdue")) {
            overdueSum += gross;
            reminders.append(QVariantMap { { s("id"), invoice.id() },
                                           { s("label"), invoice.text(InvoiceField::Number) + s(" · ")
                                                             + invoice.text(InvoiceField::ClientName) },
                                           { s("due"), s("Was due ") + formats.date(invoice.text(InvoiceField::DueDate)) },
                                           { s("total"), money(gross) } });
        }
    }
    qint64 unbilled = 0;
    // Unbilled hours leave out entries with a StartedAt value, the value the running clock counts
    // from.
    for (const Record &entry : m_store.timeEntries()) {
        if (entry.boolean(TimeEntryField::Billable) && entry.text(TimeEntryField::InvoiceId).isEmpty()
            && entry.at(TimeEntryField::StartedAt).isEmptyValue())
            unbilled += entry.integer(TimeEntryField::Minutes);
    }
    const int quarterNumber = BooksRules::quarterOf(todayDate);
    // The BTW tile reuses the current quarter's card and reads its balanceCents.
    const QVariantMap quarter = quarterCard(todayDate.year(), quarterNumber);
    const qint64 balance = quarter.value(s("balanceCents")).toLongLong();
    const QVariantMap hours = hoursOfYear(todayDate.year());
    const QString company = m_store.profile().text(ProfileField::CompanyName);
    // The hours line reads the year's total against the target, then on track or the shortfall
    // plus schedule, as in "2:00 h behind schedule".
    QString hoursLine = hours.value(s("total")).toString() + s(" of ") + hours.value(s("target")).toString() + s(" h");
    if (hours.value(s("expected")).toLongLong() > 0)
        hoursLine += s(" · ") + (hours.value(s("onTrack")).toBool() ? s("on track")
                                                                   : hours.value(s("remark")).toString() + s(" schedule"));
    QVariantList tiles {
        QVariantMap { { s("label"), s("Open invoices") }, { s("value"), money(open) },
                      { s("hint"), QString::number(openCount) + (openCount == 1 ? s(" invoice") : s(" invoices")) } },
        QVariantMap { { s("label"), s("Overdue") }, { s("value"), QString::number(reminders.size()) },
                      { s("danger"), !reminders.isEmpty() },
                      { s("hint"), reminders.isEmpty() ? s("Nothing overdue") : money(overdueSum) } },
        QVariantMap { { s("label"), s("Unbilled hours") }, { s("value"), hm(unbilled) },
                      { s("hint"), s("Billable, not on an invoice") } },
        QVariantMap { { s("label"), s("BTW Q") + QString::number(quarterNumber) + s(" so far") },
                      { s("value"), money(std::abs(balance)) },
                      { s("hint"), balance >= 0 ? s("To pay") : s("To get back") } },
    };
    return { { s("subtitle"), company.isEmpty() ? s("ZZP admin: hours, invoices, expenses and BTW") : company },
             { s("hasCompany"), !company.isEmpty() },
             { s("tiles"), tiles },
             { s("reminders"), reminders },
             { s("hoursTitle"), s("Hours in ") + QString::number(todayDate.year()) },
             { s("hoursLine"), hoursLine },
             { s("hoursFraction"), hours.value(s("fraction")) },
             { s("invoicesLink"), s("All invoices (") + QString::number(m_store.invoices().size()) + s(")") },
             { s("expensesLink"), s("Expenses (") + QString::number(m_store.expenses().size()) + s(")") } };
}

// --- the invoice document -----------------------------------------------------------

QByteArray BusinessScreens::pdf(const QString &id) const
{
    // An unknown invoice throws notFound, which savePdf and previewPdf catch and show.
    const Record invoice = m_store.findInvoice(id);
    if (invoice.isNull())
        throw Error::notFound(s("invoice"));
    const Record profile = m_store.profile();
    const settings::Formats &formats = m_store.formats();
    // Money and dates are formatted by Formats through the two callbacks. The logo is the profile
    // logo's data URL, empty when there is none.
    InvoicePdfInput input { invoice, profile, [&formats](qint64 cents) { return formats.currencyCents(cents); },
                            [&formats](const QString &date) { return formats.date(date); },
                            m_store.findFile(profile.text(ProfileField::LogoFileId)).text(BusinessFileField::DataUrl) };
    // The accent callback is used when set; an empty or invalid colour leaves the document's
    // default accent.
    const QColor accent(m_accent ? m_accent() : QString());
    if (accent.isValid())
        input.accent = accent;
    return InvoicePdf::make(input);
}

QString BusinessScreens::pdfFileName(const QString &id) const
{
    return InvoicePdf::fileName(m_store.findInvoice(id), m_store.profile());
}

bool BusinessScreens::savePdf(const QString &id, const QString &target)
{
    try {
        const QByteArray bytes = pdf(id);
        QString error;
        const QUrl url(target);
        // The target may be a file URL or a plain path.
        if (!files::PrivateFileOpener::save(url.isLocalFile() ? url.toLocalFile() : target, bytes, &error)) {
            m_toasts.error(error, s("Could not make the PDF."));
            return false;
        }
        m_toasts.success(s("PDF saved"));
        return true;
    } catch (const Error &failure) {
        m_toasts.error(failure, s("Could not make the PDF."));
        return false;
    }
}

QUrl BusinessScreens::suggestedPdfFile(const QString &id) const
{
    return inDownloads(pdfFileName(id));
}

bool BusinessScreens::previewPdf(const QString &id)
{
    try {
        QString error;
        // An empty result from the opener means the preview failed and error holds why; the
        // previewed files stay until clearPreviews.
        if (m_opener->open(pdfFileName(id), s("application/pdf"), pdf(id), &error).isEmpty()) {
            m_toasts.error(error, s("Could not make the PDF."));
            return false;
        }
        return true;
    } catch (const Error &failure) {
        m_toasts.error(failure, s("Could not make the PDF."));
        return false;
    }
}

void BusinessScreens::clearPreviews()
{
    // BusinessModule calls this when the shell is left, removing the previewed PDFs.
    m_opener->clear();
}

} // namespace quillor::business
