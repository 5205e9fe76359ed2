/*
 * Turns the home store's maintenance jobs, appliances and contracts into the row maps, subtitles
 * and tiles the home screens show, and validates and saves their dialog forms. refresh rebuilds
 * the cached lists (upcoming, planned and done jobs, the cost log, appliances, and active and
 * ended contracts) and emits changed. It runs on construction and on every store, vault or today
 * signal, so getters that read those lists see the state of the last refresh. Save methods return
 * an empty string on success or a message for the form; delete methods offer undo through toasts.
 * An appliance's warranty can come from a linked Vault item, which is added through the vault's
 * item dialog and linked back by a follow-up.
 */
#include "HomePage.h"

#include "CalendarDate.h"
#include "DialogController.h"
#include "Error.h"
#include "Formats.h"
#include "HomeRules.h"
#include "HomeStore.h"
#include "HouseholdSchemas.h"
#include "Toasts.h"
#include "VaultPage.h"
#include "VaultSchemas.h"
#include "VaultStore.h"

#include <algorithm>

namespace quillor::home {

namespace ApplianceField = household::ApplianceField;
namespace ContractField = household::ContractField;
namespace MaintenanceField = household::MaintenanceField;
namespace MaintenanceLogField = household::MaintenanceLogField;
using records::Record;
using records::Value;

namespace {

// Reads a nullable field as text, giving an empty string when the value is empty. It is used for
// id fields as well as for dates.
QString dateOf(const Record &record, int position)
{
    const Value &value = record.at(position);
    return value.isEmptyValue() ? QString() : value.toString();
}

// The suffix carries its own leading space: plural(1, " thing", " things") gives "1 thing" and
// plural(3, ...) gives "3 things".
QString plural(qint64 n, const QString &one, const QString &many)
{
    return QString::number(n) + (n == 1 ? one : many);
}

// Blank or whitespace-only text becomes a null QVariant, so an unset optional field is saved as
// null rather than as an empty string. Other text is stored trimmed, so "  Kitchen " becomes
// "Kitchen".
QVariant nullable(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant::fromValue(nullptr) : QVariant(text.trimmed());
}

// Digits only; an empty field counts as 0; -1 when it is not a number.
int digits(const QString &text)
{
    // The text is trimmed first, so " 7 " gives 7. "-3" gives -1 through the sign check, "+4"
    // through the plus check even though toInt accepts it, and "4.5" because toInt fails.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || t.contains(QLatin1Char('+')))
        return -1;
    return n;
}

// Maps a due status to a colour tone: overdue is danger, today is warning, soon is accent, and
// anything else is muted.
QString toneOf(const settings::DueStatus &status)
{
    switch (status.kind) {
    case settings::DueStatus::Kind::Overdue:
        return QStringLiteral("danger");
    case settings::DueStatus::Kind::Today:
        return QStringLiteral("warning");
    case settings::DueStatus::Kind::Soon:
        return QStringLiteral("accent");
    default:
        return QStringLiteral("muted");
    }
}

QString kindLabel(const QString &kind)
{
    return HomeRules::contractKindLabel(kind);
}

} // namespace

// meterCount may be an empty function; isEmpty and tiles then count zero meters.
HomePage::HomePage(HomeStore &store, vault::VaultStore &vaultStore, vault::VaultPage &vaultPage,
    shell::DialogController &vaultDialogs, Toasts &toasts, const settings::Formats &formats,
    std::function<int()> meterCount, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_vaultStore(vaultStore)
    , m_vaultPage(vaultPage)
    , m_vaultDialogs(vaultDialogs)
    , m_toasts(toasts)
    , m_formats(formats)
    , m_meterCount(std::move(meterCount))
{
    // A change to jobs, appliances or contracts, to the vault items that supply warranty dates, or
    // to today's date changes what the rows show, so each one triggers a full refresh.
    connect(&m_store, &HomeStore::stateChanged, this, &HomePage::refresh);
    connect(&m_store, &HomeStore::itemsChanged, this, &HomePage::refresh);
    connect(&m_vaultStore, &vault::VaultStore::itemsChanged, this, &HomePage::refresh);
    connect(&m_formats, &settings::Formats::todayChanged, this, &HomePage::refresh);
    // A warranty added from an appliance links back to it.
    m_vaultPage.setFollowUp(QStringLiteral("applianceWarranty"), [this](const Record &item) {
        // Takes the appliance id that addWarrantyToVault set and clears it at once, so the id is
        // used for a single saved item. If the appliance was deleted in the meantime, nothing is
        // changed.
        const QString id = m_warrantyFor;
        m_warrantyFor.clear();
        const Record appliance = m_store.findAppliance(id);
        if (appliance.isNull())
            return;
        // The appliance always gets the new item's id. Its own warrantyEnd is overwritten only
        // when the vault item has an expiry date, so an undated warranty leaves the appliance's
        // date in place.
        const Value &expiry = item.at(vault::VaultItemField::ExpiryDate);
        QVariantMap changes { { QStringLiteral("vaultItemId"), item.id() } };
        if (!expiry.isEmptyValue())
            changes.insert(QStringLiteral("warrantyEnd"), expiry.toString());
        m_store.updateAppliance(id, changes);
    });
    // Initial fill, so the lists exist before any store signal arrives.
    refresh();
}

QString HomePage::today() const
{
    return m_formats.today();
}

QString HomePage::date(const QString &isoDate) const
{
    return m_formats.date(isoDate);
}

QString HomePage::money(qint64 cents) const
{
    return m_formats.currencyCents(cents);
}

QString HomePage::state() const
{
    // Maps the store status onto three states: "error" and "ready" pass through, and any other
    // status reads as "loading".
    const QString status = m_store.status();
    if (status == QLatin1String("error"))
        return status;
    return status == QLatin1String("ready") ? status : QStringLiteral("loading");
}

QString HomePage::errorText() const
{
    // Falls back to a generic sentence when the store gives no error text.
    return m_store.error().isEmpty() ? QStringLiteral("Something went wrong.") : m_store.error();
}

bool HomePage::isEmpty() const
{
    // The page counts as empty only when it has no jobs, no appliances, no contracts and no
    // meters. An unset meter counter counts as no meters.
    return m_store.jobs().isEmpty() && m_store.appliances().isEmpty() && m_store.contracts().isEmpty()
        && (!m_meterCount || m_meterCount() == 0);
}

QString HomePage::warrantyOf(const Record &appliance) const
{
    // Delegates to HomeRules::warrantyDate with a lookup that returns the linked Vault item's
    // expiry date, or an empty string when the item is gone or undated. The same lookup appears in
    // refresh and in HomeModule::updateCount.
    return HomeRules::warrantyDate(appliance, [this](const QString &vaultItemId) {
        const Record item = m_vaultStore.findItem(vaultItemId);
        return item.isNull() || item.at(vault::VaultItemField::ExpiryDate).isEmptyValue()
            ? QString()
            : item.at(vault::VaultItemField::ExpiryDate).toString();
    });
}

QVariantMap HomePage::jobRow(const Record &job) const
{
    const bool done = job.boolean(MaintenanceField::Done);
    const int every = int(job.integer(MaintenanceField::Every));
    // The amount spent is the sum of CostCents over every log entry of the job, and it is shown
    // only when above zero.
    qint64 spent = 0;
    for (const Value &entry : job.list(MaintenanceField::Log))
        spent += entry.toRecord().integer(MaintenanceLogField::CostCents);
    const QString area = job.text(MaintenanceField::Area);
    const QString lastDone = dateOf(job, MaintenanceField::LastDone);
    const settings::DueStatus status = HomeRules::jobStatus(job, today());
    const auto formatDate = [this](const QString &d) { return date(d); };
    // For a done job, dueText is "Done" plus the last done date instead of the due wording. The
    // supplier appears only when a phone number exists, as the supplier name or, failing that, the
    // number itself.
    return {
        { QStringLiteral("id"), job.id() },
        { QStringLiteral("title"), job.text(MaintenanceField::Title) },
        { QStringLiteral("heading"),
          job.text(MaintenanceField::Title) + (area.isEmpty() ? QString() : QStringLiteral(" · ") + area) },
        { QStringLiteral("done"), done },
        { QStringLiteral("dueText"),
          done ? QStringLiteral("Done ") + date(lastDone) : HomeRules::jobDueText(job, today(), formatDate) },
        { QStringLiteral("tone"), done ? QStringLiteral("muted") : toneOf(status) },
        { QStringLiteral("repeatText"),
          every > 0 ? HomeRules::repeatText(every, job.text(MaintenanceField::Unit)).toLower() : QString() },
        { QStringLiteral("lastDoneText"),
          !done && !lastDone.isEmpty() ? QStringLiteral("Last done ") + date(lastDone) : QString() },
        { QStringLiteral("spentText"), spent > 0 ? money(spent) + QStringLiteral(" spent") : QString() },
        { QStringLiteral("supplier"),
          job.text(MaintenanceField::SupplierPhone).isEmpty()
              ? QString()
              : (job.text(MaintenanceField::SupplierName).isEmpty() ? job.text(MaintenanceField::SupplierPhone)
                                                                    : job.text(MaintenanceField::SupplierName)) },
        { QStringLiteral("phone"), job.text(MaintenanceField::SupplierPhone) },
    };
}

QVariantMap HomePage::jobRow(const QString &id) const
{
    const Record job = m_store.findJob(id);
    // An unknown id gives an empty map.
    return job.isNull() ? QVariantMap() : jobRow(job);
}

QVariantMap HomePage::applianceRow(const Record &appliance) const
{
    // This is the date the row shows: the linked Vault item's expiry when one is available,
    // otherwise the appliance's own warranty end, as resolved by warrantyOf.
    const QString warranty = warrantyOf(appliance);
    const QString brandModel = QStringList { appliance.text(ApplianceField::Brand), appliance.text(ApplianceField::Model) }
                                   .join(QLatin1Char(' '))
                                   .trimmed();
    const Value &price = appliance.at(ApplianceField::PriceCents);
    // VaultItemId is read through dateOf only to turn null into an empty string. inVault also
    // requires the Vault to still hold that item, so a dangling link shows as not in the Vault.
    const QString vaultId = dateOf(appliance, ApplianceField::VaultItemId);
    // The tone comes from DueStatus::of over the warranty date, with 60 as its third argument. An
    // appliance without a date reads "No warranty date" and is muted.
    const settings::DueStatus status = settings::DueStatus::of(warranty, today(), 60);
    return {
        { QStringLiteral("id"), appliance.id() },
        { QStringLiteral("name"), appliance.text(ApplianceField::Name) },
        { QStringLiteral("heading"),
          appliance.text(ApplianceField::Name) + (brandModel.isEmpty() ? QString() : QStringLiteral(" · ") + brandModel) },
        { QStringLiteral("warrantyText"),
          warranty.isEmpty() ? QStringLiteral("No warranty date")
                             : HomeRules::warrantyText(warranty, today(), [this](const QString &d) { return date(d); }) },
        { QStringLiteral("tone"), warranty.isEmpty() ? QStringLiteral("muted") : toneOf(status) },
        { QStringLiteral("room"), appliance.text(ApplianceField::Room) },
        { QStringLiteral("priceText"), price.isEmptyValue() ? QString() : money(price.toInt()) },
        { QStringLiteral("fileCount"), int(appliance.list(ApplianceField::AttachmentIds).size()) },
        { QStringLiteral("inVault"), !vaultId.isEmpty() && !m_vaultStore.findItem(vaultId).isNull() },
    };
}

QVariantMap HomePage::contractRow(const Record &contract) const
{
    // The contract's text, tone and state all come from the single HomeRules::contractStatus
    // result.
    const HomeRules::ContractStatus status
        = HomeRules::contractStatus(contract, today(), [this](const QString &d) { return date(d); });
    const QString description = contract.text(ContractField::Description);
    // The heading always contains the " · " separator. An empty description is replaced by the
    // label of the contract kind.
    return {
        { QStringLiteral("id"), contract.id() },
        { QStringLiteral("provider"), contract.text(ContractField::Provider) },
        { QStringLiteral("heading"),
          contract.text(ContractField::Provider) + QStringLiteral(" · ")
              + (description.isEmpty() ? kindLabel(contract.text(ContractField::Kind)) : description) },
        { QStringLiteral("costText"), money(contract.integer(ContractField::MonthlyCents)) + QStringLiteral("/month") },
        { QStringLiteral("statusText"), status.text },
        { QStringLiteral("tone"), status.tone },
        { QStringLiteral("state"), status.state },
    };
}

void HomePage::refresh()
{
    const QString todayText = today();
    // The upcoming list is rebuilt from scratch with a 30-day window, wider than the 14 days the
    // sidebar count uses.
    m_upcoming.clear();
    m_upcomingOverdue = 0;
    for (const HomeRules::Upcoming &u : HomeRules::upcoming(m_store.jobs(), m_store.contracts(), m_store.appliances(),
             todayText, 30, [this](const QString &id) {
                 const Record item = m_vaultStore.findItem(id);
                 return item.isNull() || item.at(vault::VaultItemField::ExpiryDate).isEmptyValue()
                     ? QString()
                     : item.at(vault::VaultItemField::ExpiryDate).toString();
             })) {
        // Each upcoming entry reuses the row builder of its kind. Any kind other than "job" or
        // "contract" is built as an appliance row.
        QVariantMap row = u.kind == QLatin1String("job") ? jobRow(u.record)
            : u.kind == QLatin1String("contract")        ? contractRow(u.record)
                                                         : applianceRow(u.record);
        row.insert(QStringLiteral("kind"), u.kind);
        m_upcoming.append(row);
        // Entries dated before today count as overdue. The ISO date strings compare in the same
        // order as the dates they hold.
        m_upcomingOverdue += u.date < todayText ? 1 : 0;
    }
    m_planned.clear();
    m_done.clear();
    struct LogLine {
        QString date;
        QVariantMap row;
    };
    QList<LogLine> log;
    // Each job goes to the done or planned list by its Done flag. Every log entry becomes a
    // cost-log line keyed by its raw date, showing a dash where no cost was recorded.
    for (const Record &job : m_store.jobs()) {
        (job.boolean(MaintenanceField::Done) ? m_done : m_planned).append(jobRow(job));
        for (const Value &value : job.list(MaintenanceField::Log)) {
            const Record entry = value.toRecord();
            const QString note = entry.text(MaintenanceLogField::Note);
            const qint64 cost = entry.integer(MaintenanceLogField::CostCents);
            const QString day = entry.at(MaintenanceLogField::Date).toString();
            log.append({ day,
                { { QStringLiteral("date"), date(day) },
                    { QStringLiteral("text"),
                      job.text(MaintenanceField::Title) + (note.isEmpty() ? QString() : QStringLiteral(" · ") + note) },
                    { QStringLiteral("cost"), cost > 0 ? money(cost) : QStringLiteral("–") } } });
        }
    }
    // Sorts newest first by raw ISO date. The sort is stable, so entries from the same day keep
    // their job and log order. Only the first 50 lines are kept.
    std::stable_sort(log.begin(), log.end(), [](const LogLine &a, const LogLine &b) { return a.date > b.date; });
    m_costLog.clear();
    for (qsizetype i = 0; i < log.size() && i < 50; ++i)
        m_costLog.append(log.at(i).row);
    m_appliances.clear();
    for (const Record &appliance : m_store.appliances())
        m_appliances.append(applianceRow(appliance));
    m_active.clear();
    m_ended.clear();
    for (const Record &contract : m_store.contracts())
        (HomeRules::isActive(contract, todayText) ? m_active : m_ended).append(contractRow(contract));
    // A single changed signal is emitted after every list has been rebuilt.
    Q_EMIT changed();
}

QString HomePage::overviewSubtitle() const
{
    // Reads the list built by the last refresh; with three entries it gives "3 things coming up".
    if (m_upcoming.isEmpty())
        return QStringLiteral("Nothing due in the next 30 days");
    return plural(m_upcoming.size(), QStringLiteral(" thing"), QStringLiteral(" things")) + QStringLiteral(" coming up");
}

QVariantList HomePage::tiles() const
{
    const QString todayText = today();
    qint64 monthly = 0;
    int active = 0;
    // Only active contracts count toward the monthly sum. The yearly hint is that sum times 12, so
    // 4 550 cents a month gives 54 600 a year.
    for (const Record &contract : m_store.contracts()) {
        if (!HomeRules::isActive(contract, todayText))
            continue;
        ++active;
        monthly += contract.integer(ContractField::MonthlyCents);
    }
    qint64 upkeep = 0;
    int planned = 0;
    // The year is the first four characters of today's ISO date. Only log entries whose date
    // starts with it add to this year's upkeep.
    const QString year = todayText.left(4);
    for (const Record &job : m_store.jobs()) {
        if (!job.boolean(MaintenanceField::Done))
            ++planned;
        for (const Value &value : job.list(MaintenanceField::Log)) {
            const Record entry = value.toRecord();
            if (entry.at(MaintenanceLogField::Date).toString().startsWith(year))
                upkeep += entry.integer(MaintenanceLogField::CostCents);
        }
    }
    int underWarranty = 0;
    // Counts appliances whose own WarrantyEnd is today or later, again comparing ISO date strings.
    for (const Record &appliance : m_store.appliances()) {
        const QString end = dateOf(appliance, ApplianceField::WarrantyEnd);
        if (!end.isEmpty() && end >= todayText)
            ++underWarranty;
    }
    const auto tile = [](const QString &label, const QString &value, const QString &hint) {
        return QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value },
            { QStringLiteral("hint"), hint } };
    };
    return {
        tile(QStringLiteral("Contracts per month"), money(monthly),
            QStringLiteral("%1 active · %2 a year").arg(active).arg(money(monthly * 12))),
        tile(QStringLiteral("Upkeep this year"), money(upkeep), QStringLiteral("%1 planned jobs").arg(planned)),
        tile(QStringLiteral("Appliances"), QString::number(m_store.appliances().size()),
            QStringLiteral("%1 under warranty").arg(underWarranty)),
        tile(QStringLiteral("Meters"), QString::number(m_meterCount ? m_meterCount() : 0),
            QStringLiteral("Readings and monthly use")),
    };
}

QString HomePage::checkedLine() const
{
    // The sentence is fixed text followed by today's formatted date.
    return QStringLiteral("Warranties show 30 days before they end, contracts from their reminder date before the last "
                          "day to cancel. Last checked ")
        + date(today()) + QLatin1Char('.');
}

int HomePage::jobCount() const
{
    return int(m_store.jobs().size());
}

QString HomePage::upkeepSubtitle() const
{
    // Returns an empty string when there are no jobs. The planned count comes from m_planned as of
    // the last refresh, while the spent total sums every log entry from every year.
    if (m_store.jobs().isEmpty())
        return {};
    qint64 total = 0;
    for (const Record &job : m_store.jobs()) {
        for (const Value &entry : job.list(MaintenanceField::Log))
            total += entry.toRecord().integer(MaintenanceLogField::CostCents);
    }
    return QStringLiteral("%1 planned · %2 spent in total").arg(m_planned.size()).arg(money(total));
}

QString HomePage::appliancesSubtitle() const
{
    return plural(m_store.appliances().size(), QStringLiteral(" appliance"), QStringLiteral(" appliances"));
}

QVariantList HomePage::applianceChoices() const
{
    // The first choice, "None" with an empty value, lets a job have no appliance. saveJob turns
    // that empty value into null.
    QVariantList list { QVariantMap { { QStringLiteral("value"), QString() }, { QStringLiteral("label"), QStringLiteral("None") } } };
    for (const Record &appliance : m_store.appliances())
        list.append(QVariantMap { { QStringLiteral("value"), appliance.id() },
            { QStringLiteral("label"), appliance.text(ApplianceField::Name) } });
    return list;
}

int HomePage::contractCount() const
{
    return int(m_store.contracts().size());
}

QString HomePage::contractsSubtitle() const
{
    // Sums only the contracts that are active today; the yearly figure is the monthly sum times
    // 12.
    if (m_store.contracts().isEmpty())
        return {};
    qint64 monthly = 0;
    for (const Record &contract : m_store.contracts()) {
        if (HomeRules::isActive(contract, today()))
            monthly += contract.integer(ContractField::MonthlyCents);
    }
    return money(monthly) + QStringLiteral(" per month · ") + money(monthly * 12) + QStringLiteral(" per year");
}

QVariantList HomePage::contractKinds() const
{
    QVariantList list;
    // The seven kinds are offered in this fixed order, each with its label from HomeRules.
    for (const char *kind : { "energy", "internet", "phone", "water", "insurance", "tv", "other" })
        list.append(QVariantMap { { QStringLiteral("value"), QLatin1String(kind) },
            { QStringLiteral("label"), kindLabel(QLatin1String(kind)) } });
    return list;
}

QVariantMap HomePage::appliance(const QString &id) const
{
    const Record appliance = m_store.findAppliance(id);
    // For an unknown id only found=false is returned, so callers check found before reading
    // anything else.
    if (appliance.isNull())
        return { { QStringLiteral("found"), false } };
    QVariantList details;
    // add skips empty values, so details lists only the filled fields, in the order of the add
    // calls below.
    const auto add = [&](const QString &label, const QString &value) {
        if (!value.isEmpty())
            details.append(QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("value"), value } });
    };
    add(QStringLiteral("Brand"), appliance.text(ApplianceField::Brand));
    add(QStringLiteral("Model"), appliance.text(ApplianceField::Model));
    add(QStringLiteral("Serial number"), appliance.text(ApplianceField::Serial));
    add(QStringLiteral("Room"), appliance.text(ApplianceField::Room));
    const QString bought = dateOf(appliance, ApplianceField::PurchaseDate);
    add(QStringLiteral("Bought on"), bought.isEmpty() ? QString() : date(bought));
    const Value &price = appliance.at(ApplianceField::PriceCents);
    add(QStringLiteral("Price"), price.isEmptyValue() ? QString() : money(price.toInt()));
    const QString warranty = warrantyOf(appliance);
    add(QStringLiteral("Warranty ends"), warranty.isEmpty() ? QString() : date(warranty));
    const QString vaultId = dateOf(appliance, ApplianceField::VaultItemId);
    // linked is true only when the Vault still holds the item. vaultItemId is returned even when
    // the link is dangling.
    const Record vaultItem = vaultId.isEmpty() ? Record() : m_vaultStore.findItem(vaultId);
    QStringList fileIds;
    for (const Value &fileId : appliance.list(ApplianceField::AttachmentIds))
        fileIds.append(fileId.toString());
    QVariantList jobs;
    for (const Record &job : m_store.jobs()) {
        // A job belongs to this appliance when its ApplianceId equals the given id.
        if (dateOf(job, MaintenanceField::ApplianceId) == id)
            jobs.append(jobRow(job));
    }
    return {
        { QStringLiteral("found"), true },
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), appliance.text(ApplianceField::Name) },
        { QStringLiteral("notes"), appliance.text(ApplianceField::Notes) },
        { QStringLiteral("details"), details },
        { QStringLiteral("linked"), !vaultItem.isNull() },
        { QStringLiteral("vaultTitle"), vaultItem.isNull() ? QString() : vaultItem.text(vault::VaultItemField::Title) },
        { QStringLiteral("vaultItemId"), vaultId },
        { QStringLiteral("fileIds"), fileIds },
        { QStringLiteral("jobs"), jobs },
    };
}

// --- jobs ---------------------------------------------------------------------------

QVariantMap HomePage::jobForm(const QString &id, const QString &applianceId) const
{
    // A new job defaults to repeating every 12 months starting today, with applianceId preset from
    // the caller, for example when the dialog is opened from an appliance page.
    const Record job = m_store.findJob(id);
    if (job.isNull()) {
        return { { QStringLiteral("title"), QString() }, { QStringLiteral("area"), QString() },
            { QStringLiteral("every"), QStringLiteral("12") }, { QStringLiteral("unit"), QStringLiteral("month") },
            { QStringLiteral("nextDue"), today() }, { QStringLiteral("applianceId"), applianceId },
            { QStringLiteral("supplierName"), QString() }, { QStringLiteral("supplierPhone"), QString() },
            { QStringLiteral("supplierEmail"), QString() }, { QStringLiteral("notes"), QString() } };
    }
    // Every is turned back into text because the form edits strings.
    return { { QStringLiteral("title"), job.text(MaintenanceField::Title) },
        { QStringLiteral("area"), job.text(MaintenanceField::Area) },
        { QStringLiteral("every"), QString::number(job.integer(MaintenanceField::Every)) },
        { QStringLiteral("unit"), job.text(MaintenanceField::Unit) },
        { QStringLiteral("nextDue"), dateOf(job, MaintenanceField::NextDue) },
        { QStringLiteral("applianceId"), dateOf(job, MaintenanceField::ApplianceId) },
        { QStringLiteral("supplierName"), job.text(MaintenanceField::SupplierName) },
        { QStringLiteral("supplierPhone"), job.text(MaintenanceField::SupplierPhone) },
        { QStringLiteral("supplierEmail"), job.text(MaintenanceField::SupplierEmail) },
        { QStringLiteral("notes"), job.text(MaintenanceField::Notes) } };
}

QString HomePage::repeatText(const QString &every, const QString &unit)
{
    // Input that is not a valid number previews as 0, so "abc" gives repeatText(0, unit).
    const int n = digits(every);
    return HomeRules::repeatText(n < 0 ? 0 : n, unit);
}

QString HomePage::saveJob(const QString &id, const QVariantMap &form)
{
    // The checks run in order and the first failing one returns its message: name, then repeat
    // from 0 to 120, then the next date.
    if (form.value(QStringLiteral("title")).toString().trimmed().isEmpty())
        return QStringLiteral("Give the job a name.");
    const int every = digits(form.value(QStringLiteral("every")).toString());
    if (every < 0 || every > 120)
        return QStringLiteral("Repeat must be a whole number from 0 to 120.");
    if (form.value(QStringLiteral("nextDue")).toString().isEmpty())
        return QStringLiteral("Pick the next date.");
    QVariantMap fields;
    // Text fields are copied as strings, every is stored as a number, and applianceId becomes null
    // when blank.
    for (const char *key : { "title", "area", "unit", "nextDue", "supplierName", "supplierPhone", "supplierEmail", "notes" })
        fields.insert(QLatin1String(key), form.value(QLatin1String(key)).toString());
    fields.insert(QStringLiteral("every"), every);
    fields.insert(QStringLiteral("applianceId"), nullable(form.value(QStringLiteral("applianceId")).toString()));
    try {
        // A store error becomes the form's message through formFailure. On success the toast says
        // "added" for an empty id and "saved" otherwise.
        m_store.saveJob(id, fields);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Job added") : QStringLiteral("Job saved"));
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QString HomePage::markDone(const QString &id, const QString &day, const QString &cost, const QString &note)
{
    if (day.isEmpty())
        return QStringLiteral("Pick the date.");
    // parseAmount's status decides the result: "invalid" rejects the input, "valid" supplies
    // cents, and any other status records 0.
    const QVariantMap amount = m_formats.parseAmount(cost);
    if (amount.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the cost like 89,50, or leave it empty.");
    const qint64 cents = amount.value(QStringLiteral("status")) == QLatin1String("valid")
        ? amount.value(QStringLiteral("cents")).toLongLong()
        : 0;
    try {
        // markJobDone returns the records before and after the change. A job that is still not
        // done afterwards has a new next due date, which the toast names.
        const HomeStore::Done done = m_store.markJobDone(id, day, cents, note);
        const QString title = done.after.text(MaintenanceField::Title);
        const QString message = done.after.boolean(MaintenanceField::Done)
            ? title + QStringLiteral(" done")
            : title + QStringLiteral(" done. Next one ") + date(dateOf(done.after, MaintenanceField::NextDue));
        const Record before = done.before;
        // Undo puts back the before record, copied into the callback, which returns the previous
        // due date, done flag and log.
        m_toasts.undoable(message, [this, before] { m_store.putBack(HomeStore::Jobs, before); });
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QVariantMap HomePage::deleteJobConfirmation(const QString &id) const
{
    // For an unknown id the title shows an empty name.
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(m_store.findJob(id).text(MaintenanceField::Title)) },
        { QStringLiteral("message"), QStringLiteral("The job and its cost history are deleted.") } };
}

bool HomePage::deleteJob(const QString &id)
{
    try {
        // The returned ChangeSet is copied into the undo callback, which restores it.
        const collections::ChangeSet removed = m_store.deleteJob(id);
        m_toasts.undoable(QStringLiteral("Job deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Job restored"));
        return true;
    } catch (const Error &error) {
        // On failure an error toast is shown and false is returned.
        m_toasts.error(error, QStringLiteral("Could not delete the job."));
        return false;
    }
}

// --- appliances -------------------------------------------------------------------------

QVariantMap HomePage::applianceForm(const QString &id) const
{
    const Record appliance = m_store.findAppliance(id);
    if (appliance.isNull()) {
        // A new appliance starts with every field blank.
        return { { QStringLiteral("name"), QString() }, { QStringLiteral("room"), QString() },
            { QStringLiteral("brand"), QString() }, { QStringLiteral("model"), QString() },
            { QStringLiteral("serial"), QString() }, { QStringLiteral("purchaseDate"), QString() },
            { QStringLiteral("price"), QString() }, { QStringLiteral("warrantyEnd"), QString() },
            { QStringLiteral("notes"), QString() } };
    }
    // The price is shown with plainAmount for editing, and a null price stays blank.
    const Value &price = appliance.at(ApplianceField::PriceCents);
    return { { QStringLiteral("name"), appliance.text(ApplianceField::Name) },
        { QStringLiteral("room"), appliance.text(ApplianceField::Room) },
        { QStringLiteral("brand"), appliance.text(ApplianceField::Brand) },
        { QStringLiteral("model"), appliance.text(ApplianceField::Model) },
        { QStringLiteral("serial"), appliance.text(ApplianceField::Serial) },
        { QStringLiteral("purchaseDate"), dateOf(appliance, ApplianceField::PurchaseDate) },
        { QStringLiteral("price"), price.isEmptyValue() ? QString() : m_formats.plainAmount(price.toInt()) },
        { QStringLiteral("warrantyEnd"), dateOf(appliance, ApplianceField::WarrantyEnd) },
        { QStringLiteral("notes"), appliance.text(ApplianceField::Notes) } };
}

QString HomePage::saveAppliance(const QString &id, const QVariantMap &form)
{
    if (form.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        return QStringLiteral("Give the appliance a name.");
    const QVariantMap amount = m_formats.parseAmount(form.value(QStringLiteral("price")).toString());
    // An invalid price is rejected; an empty one passes and is stored as null below.
    if (amount.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the price like 649,00, or leave it empty.");
    const QString bought = form.value(QStringLiteral("purchaseDate")).toString();
    const QString warranty = form.value(QStringLiteral("warrantyEnd")).toString();
    // The dates are compared as ISO strings, which order like the dates themselves. The check runs
    // only when both dates are set.
    if (!bought.isEmpty() && !warranty.isEmpty() && warranty < bought)
        return QStringLiteral("The warranty ends before the purchase date.");
    QVariantMap fields;
    for (const char *key : { "name", "room", "brand", "model", "serial", "notes" })
        fields.insert(QLatin1String(key), form.value(QLatin1String(key)).toString());
    fields.insert(QStringLiteral("purchaseDate"), nullable(bought));
    fields.insert(QStringLiteral("warrantyEnd"), nullable(warranty));
    // An empty price is stored as null, not 0, unlike a contract's monthly cost.
    fields.insert(QStringLiteral("priceCents"), amount.value(QStringLiteral("status")) == QLatin1String("valid")
            ? amount.value(QStringLiteral("cents"))
            : QVariant::fromValue(nullptr));
    try {
        m_store.saveAppliance(id, fields);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Appliance added") : QStringLiteral("Appliance saved"));
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QVariantMap HomePage::deleteApplianceConfirmation(const QString &id) const
{
    const Record appliance = m_store.findAppliance(id);
    const QString vaultId = dateOf(appliance, ApplianceField::VaultItemId);
    // The note about the Vault is added only when the linked item still exists.
    const bool linked = !vaultId.isEmpty() && !m_vaultStore.findItem(vaultId).isNull();
    return { { QStringLiteral("title"), QStringLiteral("Delete “%1”?").arg(appliance.text(ApplianceField::Name)) },
        { QStringLiteral("message"),
          QStringLiteral("The appliance and its attached files are deleted.")
              + (linked ? QStringLiteral(" Its warranty stays in the Vault.") : QString()) } };
}

bool HomePage::deleteAppliance(const QString &id)
{
    try {
        // The attachment ids are read before the delete, because the appliance record is gone
        // afterwards.
        const Record appliance = m_store.findAppliance(id);
        QStringList fileIds;
        for (const Value &fileId : appliance.list(ApplianceField::AttachmentIds))
            fileIds.append(fileId.toString());
        // The appliance and its job links go in one transaction. Its files
        // live in the vault's store and go after that: should removing them
        // fail, they stay as unlinked files, never an appliance without its
        // files.
        const collections::ChangeSet removed = m_store.deleteAppliance(id);
        collections::ChangeSet removedFiles;
        try {
            removedFiles = m_vaultStore.removeFiles(fileIds);
        } catch (const Error &) {
        }
        // When file removal failed, removedFiles stays default-constructed and is still handed to
        // restoreFiles on undo.
        m_toasts.undoable(appliance.text(ApplianceField::Name) + QStringLiteral(" deleted"),
            [this, removed, removedFiles] {
                // Undo brings the files back first, then the appliance and its job links, so the
                // restored attachment ids refer to files that exist again.
                m_vaultStore.restoreFiles(removedFiles);
                m_store.restore(removed);
            },
            QStringLiteral("Appliance restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the appliance."));
        return false;
    }
}

void HomePage::addWarrantyToVault(const QString &id)
{
    const Record appliance = m_store.findAppliance(id);
    if (appliance.isNull())
        return;
    // m_warrantyFor is read by the follow-up registered in the constructor once the vault dialog
    // saves its item.
    m_warrantyFor = id;
    // The preset maps appliance data onto a warranty: the name plus " warranty" as title, the
    // serial as number, brand and model as issuer, purchase date and warranty end as issue and
    // expiry dates, and a 30-day reminder.
    QVariantMap preset { { QStringLiteral("kind"), QStringLiteral("warranty") },
        { QStringLiteral("title"), appliance.text(ApplianceField::Name) + QStringLiteral(" warranty") },
        { QStringLiteral("number"), appliance.text(ApplianceField::Serial) },
        { QStringLiteral("issuer"),
          QStringList { appliance.text(ApplianceField::Brand), appliance.text(ApplianceField::Model) }
              .join(QLatin1Char(' '))
              .trimmed() },
        { QStringLiteral("issueDate"), dateOf(appliance, ApplianceField::PurchaseDate) },
        { QStringLiteral("expiryDate"), dateOf(appliance, ApplianceField::WarrantyEnd) },
        { QStringLiteral("remindDays"), 30 } };
    // The followUp key names the handler that the constructor registered with the vault page.
    m_vaultDialogs.open(QStringLiteral("item"),
        { { QStringLiteral("preset"), preset }, { QStringLiteral("followUp"), QStringLiteral("applianceWarranty") } });
}

void HomePage::unlinkWarranty(const QString &id)
{
    try {
        // Only the link is cleared; the Vault item and the appliance's own WarrantyEnd stay as
        // they are.
        m_store.updateAppliance(id, { { QStringLiteral("vaultItemId"), QVariant::fromValue(nullptr) } });
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
    }
}

void HomePage::storeApplianceFiles(const QString &id, const QStringList &ids)
{
    // There is no try here, so a store error reaches the caller, which is the vault page's
    // callback.
    m_store.updateAppliance(id, { { QStringLiteral("attachmentIds"), ids } });
}

int HomePage::attachFiles(const QString &id, const QList<QUrl> &urls)
{
    // The current ids are read through appliance(), which gives an empty list for an unknown id.
    // The vault page stores the files and passes the new id list to storeApplianceFiles; its count
    // is returned unchanged.
    const QStringList current = appliance(id).value(QStringLiteral("fileIds")).toStringList();
    return m_vaultPage.attachFilesTo(current, urls, [this, id](const QStringList &ids) { storeApplianceFiles(id, ids); });
}

bool HomePage::removeFile(const QString &id, const QString &fileId)
{
    const QStringList current = appliance(id).value(QStringLiteral("fileIds")).toStringList();
    // Works like attachFiles: the vault page removes the file and writes the shortened id list
    // back through storeApplianceFiles.
    return m_vaultPage.removeFileFrom(current, fileId, [this, id](const QStringList &ids) { storeApplianceFiles(id, ids); });
}

// --- contracts --------------------------------------------------------------------------

QVariantMap HomePage::contractForm(const QString &id) const
{
    const Record contract = m_store.findContract(id);
    if (contract.isNull()) {
        // A new contract defaults to kind energy, with a 30-day notice period and a 30-day
        // reminder.
        return { { QStringLiteral("provider"), QString() }, { QStringLiteral("kind"), QStringLiteral("energy") },
            { QStringLiteral("description"), QString() }, { QStringLiteral("monthly"), QString() },
            { QStringLiteral("startDate"), QString() }, { QStringLiteral("endDate"), QString() },
            { QStringLiteral("noticeDays"), QStringLiteral("30") }, { QStringLiteral("remindDays"), QStringLiteral("30") },
            { QStringLiteral("contact"), QString() }, { QStringLiteral("notes"), QString() } };
    }
    return { { QStringLiteral("provider"), contract.text(ContractField::Provider) },
        { QStringLiteral("kind"), contract.text(ContractField::Kind) },
        { QStringLiteral("description"), contract.text(ContractField::Description) },
        { QStringLiteral("monthly"), m_formats.plainAmount(contract.integer(ContractField::MonthlyCents)) },
        { QStringLiteral("startDate"), dateOf(contract, ContractField::StartDate) },
        { QStringLiteral("endDate"), dateOf(contract, ContractField::EndDate) },
        { QStringLiteral("noticeDays"), QString::number(contract.integer(ContractField::NoticeDays)) },
        { QStringLiteral("remindDays"), QString::number(contract.integer(ContractField::RemindDays)) },
        { QStringLiteral("contact"), contract.text(ContractField::Contact) },
        { QStringLiteral("notes"), contract.text(ContractField::Notes) } };
}

QString HomePage::saveContract(const QString &id, const QVariantMap &form)
{
    if (form.value(QStringLiteral("provider")).toString().trimmed().isEmpty())
        return QStringLiteral("Enter the provider.");
    // An empty monthly cost passes validation and is stored as 0, not null.
    const QVariantMap amount = m_formats.parseAmount(form.value(QStringLiteral("monthly")).toString());
    if (amount.value(QStringLiteral("status")) == QLatin1String("invalid"))
        return QStringLiteral("Enter the monthly cost like 89,50.");
    // Notice and reminder days go through digits, so an empty field counts as 0; each must lie
    // between 0 and 365.
    const int notice = digits(form.value(QStringLiteral("noticeDays")).toString());
    if (notice < 0 || notice > 365)
        return QStringLiteral("Notice period must be 0 to 365 days.");
    const int remind = digits(form.value(QStringLiteral("remindDays")).toString());
    if (remind < 0 || remind > 365)
        return QStringLiteral("Reminder must be 0 to 365 days.");
    QVariantMap fields;
    for (const char *key : { "provider", "kind", "description", "contact", "notes" })
        fields.insert(QLatin1String(key), form.value(QLatin1String(key)).toString());
    fields.insert(QStringLiteral("monthlyCents"), amount.value(QStringLiteral("status")) == QLatin1String("valid")
            ? amount.value(QStringLiteral("cents")).toLongLong()
            : 0);
    fields.insert(QStringLiteral("startDate"), nullable(form.value(QStringLiteral("startDate")).toString()));
    fields.insert(QStringLiteral("endDate"), nullable(form.value(QStringLiteral("endDate")).toString()));
    fields.insert(QStringLiteral("noticeDays"), notice);
    fields.insert(QStringLiteral("remindDays"), remind);
    try {
        m_store.saveContract(id, fields);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Contract added") : QStringLiteral("Contract saved"));
        return {};
    } catch (const Error &error) {
        return m_toasts.formFailure(error);
    }
}

QVariantMap HomePage::deleteContractConfirmation(const QString &id) const
{
    // For an unknown id the title shows an empty provider name.
    return { { QStringLiteral("title"),
                 QStringLiteral("Delete “%1”?").arg(m_store.findContract(id).text(ContractField::Provider)) },
        { QStringLiteral("message"), QStringLiteral("The contract is removed. Bills in Finance are not touched.") } };
}

bool HomePage::deleteContract(const QString &id)
{
    try {
        // The removed ChangeSet is kept in the undo callback and restored from there.
        const collections::ChangeSet removed = m_store.deleteContract(id);
        m_toasts.undoable(QStringLiteral("Contract deleted"), [this, removed] { m_store.restore(removed); },
            QStringLiteral("Contract restored"));
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the contract."));
        return false;
    }
}

void HomePage::reload()
{
    // Reloads with the store's current key and does nothing when there is none. A load error is
    // caught here and not passed on.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
    }
}

} // namespace quillor::home
