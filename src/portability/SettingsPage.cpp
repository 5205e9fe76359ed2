/*
 * Backs the settings page: the profile name and accent colour with their checks, the sidebar
 * order, a settings reset, and the Data section's clear-all and sample data load. Data work goes
 * through the shared AllCollections and settings work through SettingsStore. Most changes that
 * succeed show a toast, and many of those offer an undo that puts the previous state back.
 * countsChanged is emitted after data changes made here and whenever a watched store changes, and
 * settingsChanged forwards the store's changed signal.
 */
#include "SettingsPage.h"

#include "CombinedStore.h"
#include "Error.h"
#include "Formats.h"
#include "SampleData.h"
#include "SettingsStore.h"
#include "Toasts.h"

#include <QRegularExpression>
#include <QTimer>

namespace quillor::portability {

SettingsPage::SettingsPage(AllCollections &collections, settings::SettingsStore &settings,
                           const settings::Formats &formats, const Clock &clock, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_collections(collections)
    , m_settings(settings)
    , m_formats(formats)
    , m_clock(clock)
    , m_toasts(toasts)
{
    connect(&m_settings, &settings::SettingsStore::changed, this, &SettingsPage::settingsChanged);
}

const QStringList &SettingsPage::clearedKinds()
{
    // The kinds that Clear all data empties; kinds outside this list, such as recipes or trips,
    // are left alone and are not checked by canClear.
    static const QStringList kinds {
        QStringLiteral("lists"), QStringLiteral("tasks"),
        QStringLiteral("bills"), QStringLiteral("payments"), QStringLiteral("categories"),
        QStringLiteral("habits"), QStringLiteral("journal"), QStringLiteral("goals"),
        QStringLiteral("noteFolders"), QStringLiteral("notes"), QStringLiteral("deadlines"),
        QStringLiteral("media"), QStringLiteral("readingGoals"),
        QStringLiteral("checklistTemplates"), QStringLiteral("checklistRuns"),
        QStringLiteral("vehicles"), QStringLiteral("vehicleLogs"), QStringLiteral("vehicleReminders"),
    };
    return kinds;
}

QString SettingsPage::nameError(const QString &name)
{
    // The limit applies to the trimmed name; an empty name passes, and saveName treats it as
    // removing the name.
    if (name.trimmed().size() > NameMaxLength)
        return QStringLiteral("Keep it to 40 characters or fewer.");
    return {};
}

QString SettingsPage::normalColour(const QString &text)
{
    // Accepts six hex digits after trimming, with or without a leading "#"; other lengths fail. "
    // 0a84ff" becomes "#0A84FF".
    static const QRegularExpression pattern(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    return QLatin1Char('#') + match.captured(1).toUpper();
}

QString SettingsPage::colourError(const QString &text)
{
    return normalColour(text).isEmpty() ? QStringLiteral("Use 6 hex digits, like #0A84FF.") : QString();
}

QString SettingsPage::saveName(const QString &name)
{
    const QString error = nameError(name);
    if (!error.isEmpty())
        return error;
    const QString trimmed = name.trimmed();
    // An unchanged name writes nothing and shows no toast.
    if (trimmed == m_settings.settings().displayName)
        return {};
    try {
        m_settings.update(QVariantMap {{QStringLiteral("displayName"), trimmed}});
        // Save failures are reported by a toast; the return value only carries validation text.
        m_toasts.success(trimmed.isEmpty() ? QStringLiteral("Name removed")
                                           : QStringLiteral("Hello, %1! Name saved").arg(trimmed));
    } catch (const Error &failure) {
        m_toasts.error(failure.message(), QStringLiteral("Could not save your name."));
    }
    return {};
}

QString SettingsPage::saveCustomColour(const QString &text)
{
    const QString colour = normalColour(text);
    if (colour.isEmpty())
        return colourError(text);
    try {
        m_settings.update(QVariantMap {{QStringLiteral("accent"), colour}});
        m_toasts.success(QStringLiteral("Custom accent colour saved"));
    } catch (const Error &failure) {
        m_toasts.error(failure.message(), QStringLiteral("Could not save settings."));
    }
    return {};
}

int SettingsPage::count(const QString &storeName) const
{
    return int(m_collections.records(storeName).size());
}

QString SettingsPage::withListedCounts(const QString &pattern) const
{
    // %1..%9: tasks, lists, habits, goals, journal entries, notes, deadlines,
    // books & media, checklists (templates and runs).
    return pattern.arg(count(QStringLiteral("tasks")))
        .arg(count(QStringLiteral("lists")))
        .arg(count(QStringLiteral("habits")))
        .arg(count(QStringLiteral("goals")))
        .arg(count(QStringLiteral("journal")))
        .arg(count(QStringLiteral("notes")))
        .arg(count(QStringLiteral("deadlines")))
        .arg(count(QStringLiteral("media")))
        .arg(count(QStringLiteral("checklistTemplates")) + count(QStringLiteral("checklistRuns")));
}

QString SettingsPage::countsText() const
{
    QString text = withListedCounts(QStringLiteral("%1 tasks, %2 lists, %3 habits, %4 goals, %5 journal entries, "
                                                   "%6 notes, %7 deadlines, %8 books & media, %9 checklists, "));
    text += QStringLiteral("%1 bills and %2 vehicles stored on this device.")
                .arg(count(QStringLiteral("bills")))
                .arg(count(QStringLiteral("vehicles")));
    // Counts the records of the cleared kinds that could not be read, and adds a sentence only
    // when there are any.
    const int skipped = m_collections.unreadable(clearedKinds());
    if (skipped > 0)
        text += QStringLiteral(" %1 item(s) could not be read and were skipped (they are kept, not deleted).")
                    .arg(skipped);
    return text;
}

QString SettingsPage::clearDescription() const
{
    return withListedCounts(QStringLiteral("All %1 tasks, %2 lists, %3 habits, %4 goals, %5 journal entries, "
                                           "%6 notes, %7 deadlines, %8 books & media, reading goals, %9 checklists, "))
           + QStringLiteral("%1 bills, payments and budget categories, and %2 vehicles with their logs, "
                            "will be deleted from this device.")
                 .arg(count(QStringLiteral("bills")))
                 .arg(count(QStringLiteral("vehicles")));
}

bool SettingsPage::canClear() const
{
    // True as soon as any cleared kind has a record returned by records().
    for (const QString &kind : clearedKinds()) {
        if (count(kind) > 0)
            return true;
    }
    return false;
}

void SettingsPage::clearAllData()
{
    RecordsByKind snapshot;
    try {
        snapshot = m_collections.clearKinds(clearedKinds());
    } catch (const Error &failure) {
        // Kinds emptied before the failure are written back.
        m_toasts.error(failure.message(), QStringLiteral("Could not clear your data."));
        Q_EMIT countsChanged();
        return;
    }
    Q_EMIT countsChanged();
    // The undo holds its own copy of the snapshot and writes it back through restoreAll.
    m_toasts.undoable(
        QStringLiteral("All data cleared"),
        [this, snapshot] {
            m_collections.restoreAll(snapshot);
            Q_EMIT countsChanged();
        },
        QStringLiteral("Data restored"));
}

QString SettingsPage::sampleToast(const RecordsByKind &added)
{
    struct Counted {
        QStringList kinds;
        const char *label;
    };
    static const QList<Counted> counted {
        { { QStringLiteral("tasks") }, "tasks" },
        { { QStringLiteral("lists") }, "lists" },
        { { QStringLiteral("bills") }, "bills" },
        { { QStringLiteral("habits") }, "habits" },
        { { QStringLiteral("goals") }, "goals" },
        { { QStringLiteral("journal") }, "journal entries" },
        { { QStringLiteral("notes") }, "notes" },
        { { QStringLiteral("deadlines") }, "deadlines" },
        { { QStringLiteral("media") }, "books & media" },
        { { QStringLiteral("checklistTemplates"), QStringLiteral("checklistRuns") }, "checklists" },
        { { QStringLiteral("vehicles") }, "vehicles" },
        { { QStringLiteral("recipes") }, "recipes" },
        { { QStringLiteral("homeAppliances") }, "appliances" },
        { { QStringLiteral("vaultItems") }, "vault items" },
        { { QStringLiteral("trips") }, "trips" },
        { { QStringLiteral("wishItems") }, "wishes" },
        { { QStringLiteral("careerApplications") }, "job applications" },
        { { QStringLiteral("bizInvoices") }, "invoices" },
        { { QStringLiteral("dreams") }, "dreams" },
    };
    QStringList parts;
    for (const Counted &entry : counted) {
        qsizetype n = 0;
        for (const QString &kind : entry.kinds)
            n += added.value(kind).size();
        // Every entry is listed, zeros included.
        parts.append(QStringLiteral("%1 %2").arg(n).arg(QLatin1String(entry.label)));
    }
    // The list is never empty, so takeLast always has an entry; the last one is joined with "and".
    const QString last = parts.takeLast();
    return QStringLiteral("Added ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

void SettingsPage::loadSampleData()
{
    // Calls made while a load is pending or running are ignored.
    if (m_loadingSample)
        return;
    m_loadingSample = true;
    Q_EMIT loadingSampleChanged();
    // The button shows disabled before the writing starts.
    QTimer::singleShot(0, this, [this] {
        try {
            addSampleData(SampleData::bundled());
        } catch (const Error &) {
            m_toasts.error(QStringLiteral("Could not load sample data."));
        }
        // The flag is cleared whether the load succeeded or not; addSampleData reports its own
        // errors, so only a bundled() failure reaches this catch.
        m_loadingSample = false;
        Q_EMIT loadingSampleChanged();
    });
}

void SettingsPage::addSampleData(const QByteArray &json)
{
    RecordsByKind added;
    try {
        added = SampleData::build(json, m_formats.todayDate(), m_clock, m_collections);
        // The records are built before anything is written, so a bad data set throws with nothing
        // stored; every kind is then handed to commitTogether in one call.
        m_collections.commitTogether(added);
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not load sample data."));
        return;
    }
    Q_EMIT countsChanged();
    // The undo keeps only the ids, not the records.
    const QHash<QString, QStringList> ids = SampleData::idsOf(added);
    m_toasts.undoable(
        sampleToast(added),
        [this, ids] {
            // Exactly the added records, whatever else changed meanwhile;
            // the ones already deleted are skipped.
            m_collections.commitTogether({}, ids);
            Q_EMIT countsChanged();
        },
        QStringLiteral("Sample data removed"));
}

void SettingsPage::resetSettings()
{
    // The settings are captured before the reset; the undo writes all of them back through update
    // in their CBOR form.
    const settings::Settings previous = m_settings.settings();
    try {
        m_settings.reset();
    } catch (const Error &failure) {
        m_toasts.error(failure.message(), QStringLiteral("Could not save settings."));
        return;
    }
    m_toasts.undoable(
        QStringLiteral("Settings reset"),
        [this, previous] { m_settings.update(previous.toCbor()); },
        QStringLiteral("Settings restored"));
}

bool SettingsPage::navOrderIsDefault() const
{
    return m_settings.settings().navOrder == settings::Settings::defaultNavOrder();
}

void SettingsPage::moveSection(int from, int to)
{
    QStringList order = m_settings.settings().navOrder;
    // Out-of-range or equal indices do nothing and show no toast.
    if (from < 0 || to < 0 || from >= order.size() || to >= order.size() || from == to)
        return;
    // QList::move shifts the items in between: moving 0 to 2 in a, b, c gives b, c, a.
    order.move(from, to);
    try {
        m_settings.update(QVariantMap {{QStringLiteral("navOrder"), order}});
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not save the sidebar order."));
    }
}

void SettingsPage::resetNavOrder()
{
    // Unlike moveSection, the reset offers an undo that writes the whole previous order back.
    const QStringList previous = m_settings.settings().navOrder;
    try {
        m_settings.update(QVariantMap {{QStringLiteral("navOrder"), settings::Settings::defaultNavOrder()}});
    } catch (const Error &) {
        m_toasts.error(QStringLiteral("Could not save the sidebar order."));
        return;
    }
    m_toasts.undoable(
        QStringLiteral("Sidebar order reset"),
        [this, previous] { m_settings.update(QVariantMap {{QStringLiteral("navOrder"), previous}}); },
        QStringLiteral("Sidebar order restored"));
}

void SettingsPage::watch(collections::CombinedStore *store)
{
    // Both item changes and state changes of each store refresh the counts.
    connect(store, &collections::CombinedStore::itemsChanged, this, &SettingsPage::countsChanged);
    connect(store, &collections::CombinedStore::stateChanged, this, &SettingsPage::countsChanged);
}

} // namespace quillor::portability
