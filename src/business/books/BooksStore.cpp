/*
 * Keeps the business books in one CombinedStore and turns user actions into stored changes:
 * profile, clients, time entries, files, invoices and expenses. Each action reads current records
 * and computes new ones with BooksRules. It gathers every put and remove into one ChangeSet and
 * commits them together, so an invoice and the time entries it links change in one step. Invoices
 * move from draft through issue to sent, paid or credited, and only drafts are edited or deleted.
 * Delete methods return what they removed so the matching restore method can put it back.
 */
#include "BooksStore.h"

#include "Conventions.h"
#include "Error.h"
#include "Formats.h"

#include <QRegularExpression>

namespace quillor::business {

using collections::ChangeSet;
using collections::CollectionKind;
using records::Record;
using records::Value;
using records::ValueList;

namespace {

// Converts a UTF-8 literal to QString for the field names and texts below.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Reads a timestamp field as milliseconds for the orderings below.
qint64 ms(const Record &record, int position)
{
    return record.at(position).timestampMs();
}

// Store order for invoices: drafts first, then newest year, highest sequence and, on ties, the
// most recently created.
bool invoiceBefore(const Record &a, const Record &b)
{
    const bool draftA = BooksRules::isDraft(a);
    const bool draftB = BooksRules::isDraft(b);
    if (draftA != draftB)
        return draftA;
    const qint64 yearA = a.integer(InvoiceField::Year), yearB = b.integer(InvoiceField::Year);
    if (yearA != yearB)
        return yearA > yearB;
    const qint64 seqA = a.integer(InvoiceField::Sequence), seqB = b.integer(InvoiceField::Sequence);
    if (seqA != seqB)
        return seqA > seqB;
    return ms(a, InvoiceField::CreatedAt) > ms(b, InvoiceField::CreatedAt);
}

// Each kind pairs a schema with an ordering and a label, and the profile has no ordering. Time
// entries and expenses list newest date first, then newest creation, and files oldest first.
QList<CollectionKind> storeKinds()
{
    return {
        { s("bizProfile"), BusinessSchemas::profile(), {}, s("business profile") },
        { s("bizClients"), BusinessSchemas::client(),
          [](const Record &a, const Record &b) {
              // Clients sort by name with the platform's locale-aware comparison.
              return QString::localeAwareCompare(a.text(ClientField::Name), b.text(ClientField::Name)) < 0;
          },
          s("client") },
        { s("bizTimeEntries"), BusinessSchemas::timeEntry(),
          [](const Record &a, const Record &b) {
              const auto da = a.at(TimeEntryField::Date).dateDays(), db = b.at(TimeEntryField::Date).dateDays();
              if (da != db)
                  return da > db;
              return ms(a, TimeEntryField::CreatedAt) > ms(b, TimeEntryField::CreatedAt);
          },
          s("time entry"),
          [](const Record &r) {
              // Negates date and creation time so an ascending key gives the same newest-first
              // order as the comparator above.
              return collections::SortKey { -double(r.at(TimeEntryField::Date).dateDays()),
                                            -double(ms(r, TimeEntryField::CreatedAt)), 0, 0 };
          } },
        { s("bizFiles"), BusinessSchemas::file(),
          [](const Record &a, const Record &b) {
              return ms(a, BusinessFileField::CreatedAt) < ms(b, BusinessFileField::CreatedAt);
          },
          s("file") },
        { s("bizInvoices"), BusinessSchemas::invoice(), invoiceBefore, s("invoice") },
        { s("bizExpenses"), BusinessSchemas::expense(),
          [](const Record &a, const Record &b) {
              const auto da = a.at(ExpenseField::Date).dateDays(), db = b.at(ExpenseField::Date).dateDays();
              if (da != db)
                  return da > db;
              return ms(a, ExpenseField::CreatedAt) > ms(b, ExpenseField::CreatedAt);
          },
          s("expense"),
          [](const Record &r) {
              // Same negated key as for time entries, matching the comparator above.
              return collections::SortKey { -double(r.at(ExpenseField::Date).dateDays()),
                                            -double(ms(r, ExpenseField::CreatedAt)), 0, 0 };
          } },
    };
}

QString dateText(const QDate &date)
{
    // ISO yyyy-MM-dd text, the form date fields are written in here.
    return date.toString(Qt::ISODate);
}

// Lines handed in as maps (from a form) or records, each with an id.
QVariantList lineMaps(const QVariantList &lines)
{
    QVariantList result;
    for (const QVariant &value : lines) {
        QVariantMap line = value.toMap();
        // A line without an id, such as one typed into a form, gets a fresh one; existing ids are
        // kept.
        if (line.value(s("id")).toString().isEmpty())
            line.insert(s("id"), records::Conventions::newId());
        result.append(line);
    }
    return result;
}

// Records are turned into maps first so both overloads share the id rule.
QVariantList lineMaps(const QList<Record> &lines)
{
    QVariantList maps;
    for (const Record &line : lines)
        maps.append(line.toVariantMap());
    return lineMaps(maps);
}

// Creation and change times for a record built from a map: strict reading
// wants both.
QVariantMap stampedMap(QVariantMap map, qint64 nowMs)
{
    // UTC time in ISO form with milliseconds. An existing createdAt is kept, while updatedAt
    // always becomes now.
    const QString now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC).toString(Qt::ISODateWithMs);
    if (!map.contains(QStringLiteral("createdAt")))
        map.insert(QStringLiteral("createdAt"), now);
    map.insert(QStringLiteral("updatedAt"), now);
    return map;
}

} // namespace

BooksStore::BooksStore(storage::LocalDatabase &database, const Clock &clock, const settings::Formats &formats,
                       QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
    , m_formats(formats)
{
    BusinessSchemas::registerKinds();
    setLoadFailureText(s("Could not load the business books."));
}

QDate BooksStore::today() const
{
    return m_formats.todayDate();
}

qint64 BooksStore::nowMs() const
{
    return clock().nowMs();
}

Record BooksStore::stamped(Record record) const
{
    // Stamps the change time from the store's clock on a copy, leaving the caller's record as is.
    records::Conventions::stampUpdated(record, clock());
    return record;
}

// --- profile ---------------------------------------------------------------------

Record BooksStore::profile() const
{
    // The profile is a single record with id "profile". When none is stored yet, blank defaults
    // with a creation stamp are returned without being saved.
    const Record stored = find(Profile, s("profile"));
    if (!stored.isNull())
        return stored;
    Record defaults = BusinessSchemas::profile().blank();
    defaults.set(ProfileField::Id, s("profile"));
    records::Conventions::stampCreated(defaults, clock());
    return defaults;
}

Record BooksStore::fileRecord(const PickedFile &file) const
{
    // Name and type are cut to 200 and 100 characters before strict reading. The file gets a new
    // id and the current time as its creation time.
    Record record = BusinessSchemas::file().fromVariantStrict({
        { s("id"), records::Conventions::newId() },
        { s("name"), file.name.left(200) },
        { s("type"), file.type.left(100) },
        { s("size"), file.size },
        { s("dataUrl"), file.dataUrl },
        { s("createdAt"), QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC).toString(Qt::ISODateWithMs) },
    });
    return record;
}

Value BooksStore::applyFile(ChangeSet &changes, const FileChange &change, const QString &currentId) const
{
    // Keep returns the current link unchanged, with an empty id as null.
    if (change.action == FileChange::Keep)
        return currentId.isEmpty() ? Value(nullptr) : Value(currentId);
    // Any other action drops the old file first; Clear then leaves no link, while a new file is
    // added and linked. Puts and removes go into the caller's ChangeSet, so the file and its owner
    // commit together.
    if (!currentId.isEmpty())
        changes.remove(Files, currentId);
    if (change.action == FileChange::Clear)
        return Value(nullptr);
    const Record file = fileRecord(change.file);
    changes.put(Files, file);
    return Value(file.id());
}

Record BooksStore::saveProfile(const QVariantMap &fields, const FileChange &logo)
{
    requireKey();
    // Given fields overwrite the current profile's, so a partial map keeps the rest; the id is
    // forced back to "profile".
    QVariantMap merged = profile().toVariantMap();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        merged.insert(it.key(), it.value());
    merged.insert(s("id"), s("profile"));
    // BTW number and BIC are trimmed and upper-cased, and the IBAN loses all whitespace and is
    // upper-cased.
    if (merged.contains(s("btwNumber")))
        merged.insert(s("btwNumber"), merged.value(s("btwNumber")).toString().trimmed().toUpper());
    if (merged.contains(s("iban"))) {
        QString iban = merged.value(s("iban")).toString();
        iban.remove(QRegularExpression(s("\\s")));
        merged.insert(s("iban"), iban.toUpper());
    }
    if (merged.contains(s("bic")))
        merged.insert(s("bic"), merged.value(s("bic")).toString().trimmed().toUpper());
    // stampedMap supplies the times strict reading needs; stamped then sets the change time from
    // the clock.
    Record record = BusinessSchemas::profile().fromVariantStrict(stampedMap(merged, nowMs()));
    record = stamped(record);

    ChangeSet changes;
    // The logo link is set after strict reading, from applyFile on the stored logo id.
    record.set(ProfileField::LogoFileId, applyFile(changes, logo, record.text(ProfileField::LogoFileId)));
    changes.put(Profile, record);
    commit(changes);
    // Returns the record as stored after the commit rather than the local copy.
    return find(Profile, s("profile"));
}

// --- clients -----------------------------------------------------------------------

Record BooksStore::saveClient(const QString &id, const QVariantMap &fields)
{
    requireKey();
    // An empty id creates a client that starts unarchived; otherwise only the given fields are
    // updated.
    if (id.isEmpty()) {
        QVariantMap values = fields;
        values.insert(s("archived"), false);
        return createIn(Clients, values);
    }
    return updateIn(Clients, id, fields);
}

void BooksStore::setArchived(const QString &id, bool archived)
{
    requireKey();
    // An unknown id is ignored rather than reported.
    if (find(Clients, id).isNull())
        return;
    updateIn(Clients, id, QVariantMap { { s("archived"), archived } });
}

int BooksStore::invoiceCount(const QString &clientId) const
{
    int count = 0;
    // Counts every invoice naming the client, drafts and credits included.
    for (const Record &invoice : invoices())
        count += invoice.text(InvoiceField::ClientId) == clientId ? 1 : 0;
    return count;
}

BooksStore::RemovedClient BooksStore::deleteClient(const QString &id)
{
    const Record client = require(Clients, id);
    // Refused when any invoice names the client; archiving is the way out the message offers.
    if (invoiceCount(id) > 0)
        throw Error::general(s("This client has invoices, so it can only be archived."));
    RemovedClient removed { client, {} };
    ChangeSet changes;
    // The client's time entries are kept but unlinked from it, each with a fresh change stamp, and
    // their originals are saved for restoreClient.
    for (const Record &entry : timeEntries()) {
        if (entry.text(TimeEntryField::ClientId) != id)
            continue;
        removed.entries.append(entry);
        Record cleared = entry;
        cleared.set(TimeEntryField::ClientId, Value(nullptr));
        changes.put(TimeEntries, stamped(cleared));
    }
    changes.remove(Clients, id);
    commit(changes);
    return removed;
}

void BooksStore::restoreClient(const RemovedClient &removed)
{
    requireKey();
    ChangeSet changes;
    // Puts back the client and the entries' saved copies, which carry the original ClientId and
    // replace any change made to those entries since.
    changes.put(Clients, removed.client);
    for (const Record &entry : removed.entries) {
        // An entry deleted meanwhile stays deleted.
        if (!find(TimeEntries, entry.id()).isNull())
            changes.put(TimeEntries, entry);
    }
    commit(changes);
}

// --- time --------------------------------------------------------------------------

Record BooksStore::saveTimeEntry(const QString &id, const QVariantMap &fields)
{
    requireKey();
    if (id.isEmpty())
        return createIn(TimeEntries, fields);
    return updateIn(TimeEntries, id, fields);
}

Record BooksStore::deleteTimeEntry(const QString &id)
{
    const Record entry = require(TimeEntries, id);
    // A linked entry is refused, so an invoice never lists a deleted entry.
    if (!entry.text(TimeEntryField::InvoiceId).isEmpty())
        throw Error::general(s("Remove it from its invoice first"));
    // The deleted record is taken from what deleteIn returns, for restoreTimeEntry to put back.
    return deleteIn(TimeEntries, { id }).puts(TimeEntries).value(0);
}

void BooksStore::restoreTimeEntry(const Record &entry)
{
    ChangeSet changes;
    changes.put(TimeEntries, entry);
    restore(changes);
}

Record BooksStore::runningEntry() const
{
    // Returns the first entry with a start time in store order, or a null record when none runs.
    for (const Record &entry : timeEntries()) {
        if (!entry.at(TimeEntryField::StartedAt).isEmptyValue())
            return entry;
    }
    return {};
}

Record BooksStore::startTimer(const QString &clientId, const QString &project, const QString &description,
                              const QDate &date, bool billable)
{
    requireKey();
    ChangeSet changes;
    const qint64 now = nowMs();
    // Every running entry is stopped at the same now before the new one starts, so after the
    // commit only the new entry runs.
    for (const Record &entry : timeEntries()) {
        if (entry.at(TimeEntryField::StartedAt).isEmptyValue())
            continue;
        Record stopped = entry;
        stopped.set(TimeEntryField::Minutes, BooksRules::stoppedMinutes(entry, now));
        stopped.set(TimeEntryField::StartedAt, Value(nullptr));
        changes.put(TimeEntries, stamped(stopped));
    }
    // The new entry starts at 0 minutes with StartedAt set, which marks it as running; an empty
    // clientId is stored as null.
    Record entry = BusinessSchemas::timeEntry().fromVariantStrict(stampedMap({
        { s("id"), records::Conventions::newId() },
        { s("clientId"), clientId.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(clientId) },
        { s("project"), project.trimmed() },
        { s("description"), description.trimmed() },
        { s("date"), dateText(date) },
        { s("minutes"), 0 },
        { s("billable"), billable },
        { s("startedAt"), QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toString(Qt::ISODateWithMs) },
    }, now));
    records::Conventions::stampCreated(entry, clock());
    changes.put(TimeEntries, entry);
    commit(changes);
    return find(TimeEntries, entry.id());
}

Record BooksStore::stopTimer(const QString &id, std::optional<qint64> atMs)
{
    const Record entry = require(TimeEntries, id);
    // Stopping an entry that is not running returns it unchanged.
    if (entry.at(TimeEntryField::StartedAt).isEmptyValue())
        return entry;
    // atMs lets a stop be dated in the past; without it the clock's now is used.
    const int minutes = BooksRules::stoppedMinutes(entry, atMs.value_or(nowMs()));
    return updateIn(TimeEntries, id, [&](Record &r) {
        r.set(TimeEntryField::Minutes, minutes);
        r.set(TimeEntryField::StartedAt, Value(nullptr));
    });
}

// --- invoices ----------------------------------------------------------------------

Record BooksStore::newLine(const QVariantMap &fields) const
{
    // Starts from a line at the profile's default rate and price 0, then lets the given fields
    // override any value before strict reading.
    QVariantMap line = BooksRules::newLine(BooksRules::defaultRate(profile())).toVariantMap();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        line.insert(it.key(), it.value());
    return BusinessSchemas::invoiceLine().fromVariantStrict(line);
}

QList<Record> BooksStore::linesFromTime(const QList<Record> &entries, qint64 priceCents) const
{
    return BooksRules::linesFromTime(entries, priceCents, BooksRules::defaultRate(profile()));
}

Record BooksStore::requireInvoice(const QString &id) const
{
    return require(Invoices, id);
}

Record BooksStore::requireDraft(const QString &id) const
{
    const Record invoice = requireInvoice(id);
    if (!BooksRules::isDraft(invoice))
        throw Error::general(s("Issued invoices cannot be changed. Make a credit invoice instead."));
    return invoice;
}

Record BooksStore::createDraft(const QDate &issueDate, const QString &clientId, const QList<Record> &lines)
{
    requireKey();
    // An empty or unknown client id gives a null client, so the invoice gets a null clientId and
    // empty client texts.
    const Record client = clientId.isEmpty() ? Record() : find(Clients, clientId);
    const Record current = profile();
    // The client's name, address and BTW number are copied into the invoice. The due date is the
    // issue date plus the profile's payment term in days.
    Record invoice = BusinessSchemas::invoice().fromVariantStrict(stampedMap({
        { s("id"), records::Conventions::newId() },
        { s("kind"), s("invoice") },
        { s("clientId"), client.isNull() ? QVariant::fromValue(nullptr) : QVariant(client.id()) },
        { s("clientName"), client.text(ClientField::Name) },
        { s("clientAddress"), client.text(ClientField::Address) },
        { s("clientBtwNumber"), client.text(ClientField::BtwNumber) },
        { s("issueDate"), dateText(issueDate) },
        { s("dueDate"), dateText(issueDate.addDays(current.integer(ProfileField::PaymentTermDays))) },
        { s("lines"), lineMaps(lines) },
        { s("status"), s("draft") },
    }, nowMs()));
    records::Conventions::stampCreated(invoice, clock());
    ChangeSet changes;
    changes.put(Invoices, invoice);
    // Links the entries the lines list to the new draft in the same commit; with before null,
    // nothing is released.
    changes.put(TimeEntries, BooksRules::relinked(timeEntries(), invoice, {}, nowMs()));
    commit(changes);
    return find(Invoices, invoice.id());
}

Record BooksStore::updateDraft(const QString &id, const QVariantMap &fields)
{
    requireKey();
    const Record before = requireDraft(id);
    // Only the listed fields and lines come from the input; kind, status, numbers and times stay
    // as in the stored draft.
    QVariantMap merged = before.toVariantMap();
    static const QStringList editable { s("clientId"), s("clientName"), s("clientAddress"), s("clientBtwNumber"),
                                        s("reference"), s("issueDate"), s("dueDate"), s("notes") };
    for (const QString &name : editable) {
        if (fields.contains(name))
            merged.insert(name, fields.value(name));
    }
    if (fields.contains(s("lines")))
        merged.insert(s("lines"), lineMaps(fields.value(s("lines")).toList()));
    Record after = stamped(BusinessSchemas::invoice().fromVariantStrict(stampedMap(merged, nowMs())));
    ChangeSet changes;
    changes.put(Invoices, after);
    // Relinking with before set releases entries the new lines dropped and links the ones they
    // added.
    changes.put(TimeEntries, BooksRules::relinked(timeEntries(), after, before, nowMs()));
    commit(changes);
    return find(Invoices, id);
}

Record BooksStore::issue(const QString &id)
{
    requireKey();
    const Record draft = requireInvoice(id);
    // Issuing a non-draft returns it unchanged.
    if (!BooksRules::isDraft(draft))
        return draft;
    if (draft.text(InvoiceField::ClientName).trimmed().isEmpty())
        throw Error::general(s("Choose a client (or type a name) before sending."));
    if (draft.list(InvoiceField::Lines).isEmpty())
        throw Error::general(s("Add at least one line before sending."));

    // The year is the first four characters of the IssueDate text.
    const int year = draft.text(InvoiceField::IssueDate).left(4).toInt();
    qint64 highest = 0;
    // The sequence is one above the highest number of that year among all invoices, credits
    // included: issued 1, 2 and 4 give 5.
    for (const Record &invoice : invoices()) {
        if (!invoice.at(InvoiceField::Year).isEmptyValue() && invoice.integer(InvoiceField::Year) == year)
            highest = std::max(highest, invoice.integer(InvoiceField::Sequence));
    }
    const int sequence = int(highest + 1);
    Record issued = draft;
    issued.set(InvoiceField::Year, year);
    issued.set(InvoiceField::Sequence, sequence);
    issued.set(InvoiceField::Number,
               BooksRules::invoiceNumber(profile().text(ProfileField::InvoiceNumberFormat), year, sequence));
    issued.set(InvoiceField::Status, s("sent"));
    issued.set(InvoiceField::SentAt, Value::timestamp(nowMs()));
    issued = stamped(issued);

    ChangeSet changes;
    changes.put(Invoices, issued);
    // Issuing a credit marks the credited invoice "credited" and releases its time entries in the
    // same commit; until then they stay linked to it.
    if (BooksRules::isCredit(draft)) {
        const Record credited = find(Invoices, draft.text(InvoiceField::CreditsInvoiceId));
        if (!credited.isNull()) {
            Record marked = credited;
            marked.set(InvoiceField::Status, s("credited"));
            changes.put(Invoices, stamped(marked));
            changes.put(TimeEntries, BooksRules::relinked(timeEntries(), {}, credited, nowMs()));
        }
    }
    commit(changes);
    return find(Invoices, id);
}

Record BooksStore::setPaid(const QString &id, const QDate &date)
{
    requireKey();
    const Record invoice = requireInvoice(id);
    const QString status = invoice.text(InvoiceField::Status);
    // Drafts and credited invoices are refused. An invalid date marks the invoice sent again and
    // clears its paid date.
    if (status == QLatin1String("draft") || status == QLatin1String("credited"))
        throw Error::general(s("Only sent invoices can be marked as paid."));
    return updateIn(Invoices, id, [&](Record &r) {
        r.set(InvoiceField::Status, date.isValid() ? s("paid") : s("sent"));
        r.set(InvoiceField::PaidDate, date.isValid() ? Value::date(date) : Value(nullptr));
    });
}

Record BooksStore::makeCredit(const QString &id, const QDate &date)
{
    requireKey();
    const Record invoice = requireInvoice(id);
    if (BooksRules::isDraft(invoice))
        throw Error::general(s("Drafts can simply be deleted; only issued invoices are credited."));
    if (BooksRules::isCredit(invoice))
        throw Error::general(s("A credit invoice cannot be credited."));
    QVariantList lines;
    // Each line is copied with a new id, a negated quantity and no time entries; since rounding is
    // symmetric, the credit's totals are the original's negated.
    for (const Value &value : invoice.list(InvoiceField::Lines)) {
        QVariantMap line = value.toRecord().toVariantMap();
        line.insert(s("id"), records::Conventions::newId());
        line.insert(s("quantity"), -line.value(s("quantity")).toDouble());
        line.insert(s("timeEntryIds"), QVariantList {});
        lines.append(line);
    }
    // Starts from the original invoice and clears its number, year, sequence, sent time and paid
    // date, so issue numbers the credit like any draft; its reference holds the original number.
    QVariantMap values = invoice.toVariantMap();
    values.insert(s("id"), records::Conventions::newId());
    values.insert(s("kind"), s("credit"));
    values.insert(s("number"), QVariant::fromValue(nullptr));
    values.insert(s("year"), QVariant::fromValue(nullptr));
    values.insert(s("sequence"), QVariant::fromValue(nullptr));
    values.insert(s("status"), s("draft"));
    values.insert(s("sentAt"), QVariant::fromValue(nullptr));
    values.insert(s("paidDate"), QVariant::fromValue(nullptr));
    values.insert(s("creditsInvoiceId"), invoice.id());
    values.insert(s("issueDate"), dateText(date));
    values.insert(s("dueDate"), dateText(date));
    values.insert(s("reference"), invoice.text(InvoiceField::Number));
    values.insert(s("notes"), QString());
    values.insert(s("lines"), lines);
    // Dropping createdAt lets stampedMap give the credit its own creation time.
    values.remove(s("createdAt"));
    Record credit = BusinessSchemas::invoice().fromVariantStrict(stampedMap(values, nowMs()));
    records::Conventions::stampCreated(credit, clock());
    ChangeSet changes;
    changes.put(Invoices, credit);
    commit(changes);
    return find(Invoices, credit.id());
}

Record BooksStore::deleteDraft(const QString &id)
{
    requireKey();
    const Record invoice = requireInvoice(id);
    if (!BooksRules::isDraft(invoice))
        throw Error::general(
            s("Issued invoices cannot be deleted (the numbers must stay unbroken). Make a credit invoice instead."));
    ChangeSet changes;
    // Time entries are released and the draft removed in one commit, and the returned invoice can
    // be passed to restoreDraft.
    changes.put(TimeEntries, BooksRules::relinked(timeEntries(), {}, invoice, nowMs()));
    changes.remove(Invoices, id);
    commit(changes);
    return invoice;
}

void BooksStore::restoreDraft(const Record &draft)
{
    requireKey();
    const QSet<QString> listed = BooksRules::listedEntries(draft);
    for (const Record &entry : timeEntries()) {
        const QString linked = entry.text(TimeEntryField::InvoiceId);
        // Refuses when any entry the draft lists now belongs to another invoice, so restoring
        // never takes hours from it.
        if (listed.contains(entry.id()) && !linked.isEmpty() && linked != draft.id())
            throw Error::general(s("Some of its hours are on another invoice now, so the draft was not restored."));
    }
    ChangeSet changes;
    changes.put(Invoices, draft);
    // The draft goes back as saved, and its listed entries are linked to it again.
    changes.put(TimeEntries, BooksRules::relinked(timeEntries(), draft, {}, nowMs()));
    commit(changes);
}

QList<Record> BooksStore::creditsOf(const QString &invoiceId) const
{
    QList<Record> credits;
    for (const Record &invoice : invoices()) {
        // Includes credit drafts as well as issued credits.
        if (BooksRules::isCredit(invoice) && invoice.text(InvoiceField::CreditsInvoiceId) == invoiceId)
            credits.append(invoice);
    }
    return credits;
}

// --- expenses ----------------------------------------------------------------------

Record BooksStore::saveExpense(const QString &id, const QVariantMap &fields, const FileChange &receipt)
{
    requireKey();
    QVariantMap merged;
    Record before;
    // An edit starts from the stored expense; a new one gets a fresh id and creation time.
    if (!id.isEmpty()) {
        before = require(Expenses, id);
        merged = before.toVariantMap();
    } else {
        merged.insert(s("id"), records::Conventions::newId());
        merged.insert(s("createdAt"), QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC).toString(Qt::ISODateWithMs));
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // id and createdAt from the input are ignored, so fields cannot change which record is
        // saved or when it was created.
        if (it.key() != QLatin1String("id") && it.key() != QLatin1String("createdAt"))
            merged.insert(it.key(), it.value());
    }
    Record expense = stamped(BusinessSchemas::expense().fromVariantStrict(stampedMap(merged, nowMs())));
    ChangeSet changes;
    // The receipt is linked through applyFile against the old receipt id, or none for a new
    // expense.
    expense.set(ExpenseField::ReceiptFileId,
                applyFile(changes, receipt, before.isNull() ? QString() : before.text(ExpenseField::ReceiptFileId)));
    changes.put(Expenses, expense);
    commit(changes);
    return find(Expenses, expense.id());
}

BooksStore::RemovedExpense BooksStore::deleteExpense(const QString &id)
{
    const Record expense = require(Expenses, id);
    // The receipt is looked up before deletion and removed with the expense when found, so
    // restoreExpense can put both back.
    RemovedExpense removed { expense, find(Files, expense.text(ExpenseField::ReceiptFileId)) };
    ChangeSet changes;
    changes.remove(Expenses, id);
    if (!removed.receipt.isNull())
        changes.remove(Files, removed.receipt.id());
    commit(changes);
    return removed;
}

void BooksStore::restoreExpense(const RemovedExpense &removed)
{
    ChangeSet changes;
    changes.put(Expenses, removed.expense);
    if (!removed.receipt.isNull())
        changes.put(Files, removed.receipt);
    restore(changes);
}

} // namespace quillor::business
