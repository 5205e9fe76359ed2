/*
 * Serves the dreams, letters and achievements pages as QVariant maps and lists built from
 * GoalStore and AreaStore, and turns page actions into store calls reported through toasts. A
 * change in either store, or a new day, bumps a revision and emits changed so the pages can query
 * again. The dream form keeps a draft list of picture data addresses, m_draft: it is seeded with
 * the current cover, filled asynchronously by addPictures and used by saveDream (as the cover) and
 * achieve (as photos). m_draftGeneration is raised whenever the draft is reset, so downscales
 * still running for an earlier form are dropped. Form saves return {errors} when checks fail,
 * {failed} when the store throws and an empty map on success.
 */
#include "DreamsController.h"

#include "AreaStore.h"
#include "CalendarText.h"
#include "Error.h"
#include "Formats.h"
#include "GoalRules.h"
#include "GoalStore.h"
#include "GrowthSchemas.h"
#include "ImageDownscaler.h"
#include "Router.h"
#include "Toasts.h"

#include <QFutureWatcher>
#include <QPointer>

namespace quillor::goals {

using growth::GrowthSchemas;
using records::CalendarText;
using records::Record;
using records::Value;
namespace D = growth::DreamField;
namespace L = growth::LetterField;
namespace A = growth::LifeAreaField;

namespace {

// The size handed to the image downscaler for every draft picture.
constexpr int PictureSide = 1000;

// Turns a Latin-1 literal into a QString for the map keys and labels below.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// An unknown status gives an empty label.
QString statusLabel(const QString &status)
{
    static const QHash<QString, QString> labels {
        { key("dreaming"), key("Dreaming") }, { key("planning"), key("Planning") },
        { key("inProgress"), key("In progress") }, { key("achieved"), key("Achieved") }, { key("letGo"), key("Let go") },
    };
    return labels.value(status);
}

// An unknown status gives an empty colour.
QString statusColor(const QString &status)
{
    static const QHash<QString, QString> colors {
        { key("dreaming"), key("#BF5AF2") }, { key("planning"), key("#0A84FF") }, { key("inProgress"), key("#FF9F0A") },
        { key("achieved"), key("#30D158") }, { key("letGo"), key("#8E8E93") },
    };
    return colors.value(status);
}

// Any size other than the two named ones, an empty one included, reads as "Big".
QString sizeLabel(const QString &size)
{
    if (size == QLatin1String("small"))
        return key("Small");
    if (size == QLatin1String("lifetime"))
        return key("Once in a lifetime");
    return key("Big");
}

// Achieved and let-go dreams are off the list; the three remaining statuses count as on it.
bool onList(const QString &status)
{
    return status == QLatin1String("dreaming") || status == QLatin1String("planning")
        || status == QLatin1String("inProgress");
}

// A QVariant holding nullptr, used below to clear an optional field when saving.
QVariant nullVariant()
{
    return QVariant::fromValue(nullptr);
}

} // namespace

DreamsController::DreamsController(GoalStore &store, areas::AreaStore &areas, Toasts &toasts, shell::Router &router,
                                   QSettings *preferences, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_areas(areas)
    , m_toasts(toasts)
    , m_router(router)
    , m_preferences(preferences)
{
    // Item changes and load-state changes in either store both lead to touch.
    for (collections::CombinedStore *source : std::initializer_list<collections::CombinedStore *> { &m_store, &m_areas }) {
        connect(source, &collections::CombinedStore::itemsChanged, this, &DreamsController::touch);
        connect(source, &collections::CombinedStore::stateChanged, this, &DreamsController::touch);
    }
    // Today matters as well, since letter seal states, countdowns and the form defaults depend on
    // it.
    connect(&m_store.formats(), &settings::Formats::todayChanged, this, &DreamsController::touch);
}

// Anything stored other than "list", or no preferences at all, reads as "gallery".
QString DreamsController::view() const
{
    const QString stored = m_preferences ? m_preferences->value(QStringLiteral("quillor.dreamsView")).toString() : QString();
    return stored == QLatin1String("list") ? stored : QStringLiteral("gallery");
}

void DreamsController::setView(const QString &view)
{
    if (view == this->view() || !m_preferences)
        return;
    m_preferences->setValue(QStringLiteral("quillor.dreamsView"), view == QLatin1String("list") ? view : QStringLiteral("gallery"));
    Q_EMIT viewChanged();
}

// Every page query is rebuilt from the stores, so a counter bump and one signal are enough to
// refresh the pages.
void DreamsController::touch()
{
    ++m_revision;
    Q_EMIT changed();
}

// Every store status other than ready or error is shown as loading.
QString DreamsController::state() const
{
    const QString status = m_store.status();
    if (status == QLatin1String("ready") || status == QLatin1String("error"))
        return status;
    return QStringLiteral("loading");
}

// Without a key there is nothing to load. A failing load is not toasted, because the page reads
// the error state from the store status.
void DreamsController::reload()
{
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the failure.
    }
}

// The empty-list text is used only when no dream exists at all, not when every dream is off the
// list.
QString DreamsController::subtitle() const
{
    if (m_store.dreams().isEmpty())
        return QStringLiteral("Your bucket list");
    int listed = 0;
    int achieved = 0;
    for (const Record &dream : m_store.dreams()) {
        // The comparison results are added as 0 or 1.
        listed += onList(dream.text(D::Status));
        achieved += dream.text(D::Status) == QLatin1String("achieved");
    }
    return QStringLiteral("%1 on your list · %2 achieved").arg(listed).arg(achieved);
}

// Gives an empty map for an empty id or an area that is gone, which callers test with isEmpty.
QVariantMap DreamsController::areaOf(const QString &areaId) const
{
    const Record area = areaId.isEmpty() ? Record() : m_areas.find(areas::AreaStore::Areas, areaId);
    if (!area)
        return {};
    return { { key("icon"), area.text(A::Icon) }, { key("name"), area.text(A::Name) }, { key("color"), area.text(A::Color) } };
}

// The summary used by the gallery and list cards and as the base of the detail sheet.
QVariantMap DreamsController::card(const Record &dream) const
{
    const QString status = dream.text(D::Status);
    // An area id stored as an empty value is passed as an empty string, so it is treated as no
    // area.
    const QVariantMap area = areaOf(dream.at(D::AreaId).isEmptyValue() ? QString() : dream.text(D::AreaId));
    return {
        { key("id"), dream.id() },
        { key("title"), dream.text(D::Title) },
        { key("status"), status },
        { key("statusLabel"), statusLabel(status) },
        { key("statusColor"), statusColor(status) },
        { key("sizeLabel"), sizeLabel(dream.text(D::Size)) },
        { key("targetYear"), dream.at(D::TargetYear).isEmptyValue() ? QString() : QString::number(dream.integer(D::TargetYear)) },
        { key("hasCover"), !dream.at(D::Cover).isEmptyValue() },
        { key("cover"), QStringLiteral("image://pictures/dreams/%1/cover?r=%2").arg(dream.id(), dream.text(D::UpdatedAt)) },
        { key("tint"), area.isEmpty() ? QStringLiteral("#BF5AF2") : area.value(key("color")).toString() },
        { key("icon"), area.isEmpty() ? QStringLiteral("✨") : area.value(key("icon")).toString() },
        { key("dimmed"), status == QLatin1String("letGo") },
    };
}

// Groups appear in a fixed order, and each keeps the store's order of dreams.
QVariantList DreamsController::groups(const QString &grouping, int) const
{
    QVariantList result;
    // A group with no matching dream is left out entirely.
    const auto group = [&](const QString &title, const std::function<bool(const Record &)> &take) {
        QVariantList cards;
        for (const Record &dream : m_store.dreams()) {
            if (take(dream))
                cards.append(card(dream));
        }
        if (!cards.isEmpty())
            result.append(QVariantMap { { key("title"), title }, { key("dreams"), cards } });
    };
    if (grouping == QLatin1String("status")) {
        for (const QString &status : GrowthSchemas::dreamStatuses())
            group(statusLabel(status), [&](const Record &dream) { return dream.text(D::Status) == status; });
    } else if (grouping == QLatin1String("area")) {
        // Archived areas get groups here too. A dream whose area id matches no area, for example
        // because the area was deleted, falls into "No area" together with dreams that have none.
        QSet<QString> known;
        for (const Record &area : m_areas.areas()) {
            known.insert(area.id());
            group(area.text(A::Icon) + QLatin1Char(' ') + area.text(A::Name),
                  [&](const Record &dream) { return dream.text(D::AreaId) == area.id(); });
        }
        group(QStringLiteral("No area"), [&](const Record &dream) {
            return dream.at(D::AreaId).isEmptyValue() || !known.contains(dream.text(D::AreaId));
        });
    } else {
        // Any other grouping gives one untitled group holding every dream.
        group(QString(), [](const Record &) { return true; });
    }
    return result;
}

// Adds the detail-only fields to the card; an unknown id gives an empty map.
QVariantMap DreamsController::dream(const QString &id, int) const
{
    const Record dream = m_store.find(GoalStore::Dreams, id);
    if (!dream)
        return {};
    const settings::Formats &formats = m_store.formats();
    QVariantMap sheet = card(dream);
    const QString status = dream.text(D::Status);
    QString line = statusLabel(status) + QStringLiteral(" · ") + sizeLabel(dream.text(D::Size));
    const QVariantMap area = areaOf(dream.at(D::AreaId).isEmptyValue() ? QString() : dream.text(D::AreaId));
    if (!area.isEmpty())
        line += QStringLiteral(" · %1 %2").arg(area.value(key("icon")).toString(), area.value(key("name")).toString());
    sheet.insert(key("line"), line);
    sheet.insert(key("why"), dream.text(D::Why));
    sheet.insert(key("description"), dream.text(D::Description));
    sheet.insert(key("notes"), dream.text(D::Notes));
    // Cost is shown only when set, formatted as currency from the stored cents.
    sheet.insert(key("costText"), dream.at(D::CostCents).isEmptyValue()
                     ? QString()
                     : QStringLiteral("Estimated cost: %1").arg(formats.currencyCents(dream.integer(D::CostCents))));
    sheet.insert(key("onList"), onList(status));
    sheet.insert(key("achieved"), status == QLatin1String("achieved"));
    sheet.insert(key("letGo"), status == QLatin1String("letGo"));
    // The text always starts with the trophy; the date is added only when one is stored.
    sheet.insert(key("achievedText"), dream.at(D::AchievedOn).isEmptyValue()
                     ? QStringLiteral("🏆 Achieved")
                     : QStringLiteral("🏆 Achieved on %1").arg(formats.date(dream.text(D::AchievedOn))));
    sheet.insert(key("reflection"), dream.text(D::Reflection));
    // Each photo's address is its position in the stored list, with updatedAt appended so the
    // addresses change after every save.
    QStringList photos;
    for (int i = 0; i < dream.list(D::Photos).size(); ++i)
        photos.append(QStringLiteral("image://pictures/dreams/%1/photo/%2?r=%3").arg(dream.id()).arg(i).arg(dream.text(D::UpdatedAt)));
    sheet.insert(key("photos"), photos);
    // For example, a stored date and the reason "Too far" give "Let go on <date>. Too far"; with
    // neither, the text is just "Let go.".
    QString letGoText = QStringLiteral("Let go");
    if (!dream.at(D::LetGoOn).isEmptyValue())
        letGoText += QStringLiteral(" on %1").arg(formats.date(dream.text(D::LetGoOn)));
    letGoText += QLatin1Char('.');
    if (!dream.text(D::LetGoReason).isEmpty())
        letGoText += QLatin1Char(' ') + dream.text(D::LetGoReason);
    sheet.insert(key("letGoText"), letGoText);
    QVariantList goals;
    // Goals that were created from this dream, found by their dreamId.
    for (const Record &goal : m_store.goals()) {
        if (goal.text(growth::GoalField::DreamId) == id)
            goals.append(QVariantMap { { key("id"), goal.id() }, { key("title"), goal.text(growth::GoalField::Title) } });
    }
    sheet.insert(key("goals"), goals);
    return sheet;
}

// Resolves the image addresses built above: "draft/N" reads the form's draft, "<id>/cover" the
// stored cover and "<id>/photo/N" the stored photo N; anything else gives an empty string.
QString DreamsController::picture(const QString &rest) const
{
    if (rest.startsWith(QLatin1String("draft/"))) {
        // mid(6) skips "draft/". An index that is not a number reads as 0.
        const int index = rest.mid(6).toInt();
        return index >= 0 && index < m_draft.size() ? m_draft.at(index) : QString();
    }
    const QStringList parts = rest.split(u'/');
    const Record dream = m_store.find(GoalStore::Dreams, parts.value(0));
    if (!dream)
        return {};
    if (parts.value(1) == QLatin1String("cover"))
        return dream.at(D::Cover).isEmptyValue() ? QString() : dream.text(D::Cover);
    // An index past the end gives an invalid QVariant and therefore an empty string.
    if (parts.value(1) == QLatin1String("photo"))
        return dream.list(D::Photos).value(parts.value(2).toInt()).toString();
    return {};
}

// Opening a form drops the previous draft and raises the generation, so pictures still being
// downscaled for an earlier form never land in this one.
QVariantMap DreamsController::dreamForm(const QString &id)
{
    m_draft.clear();
    ++m_draftGeneration;
    const Record dream = id.isEmpty() ? Record() : m_store.find(GoalStore::Dreams, id);
    QVariantMap form { { key("title"), QString() }, { key("areaId"), QString() }, { key("size"), key("big") },
                       { key("status"), key("dreaming") }, { key("targetYear"), QString() }, { key("cost"), QString() },
                       { key("why"), QString() }, { key("description"), QString() }, { key("notes"), QString() } };
    if (dream) {
        form = { { key("title"), dream.text(D::Title) },
                 { key("areaId"), dream.at(D::AreaId).isEmptyValue() ? QString() : dream.text(D::AreaId) },
                 { key("size"), dream.text(D::Size) },
                 { key("status"), dream.text(D::Status) },
                 { key("targetYear"), dream.at(D::TargetYear).isEmptyValue() ? QString() : QString::number(dream.integer(D::TargetYear)) },
                 { key("cost"), dream.at(D::CostCents).isEmptyValue() ? QString() : GoalRules::costText(dream.integer(D::CostCents)) },
                 { key("why"), dream.text(D::Why) },
                 { key("description"), dream.text(D::Description) },
                 { key("notes"), dream.text(D::Notes) } };
        // The current cover becomes the first draft picture, so saving without touching pictures
        // keeps it, and removing it from the draft clears it.
        if (!dream.at(D::Cover).isEmptyValue())
            m_draft.append(dream.text(D::Cover));
    }
    QVariantList areaOptions { QVariantMap { { key("value"), QString() }, { key("label"), QStringLiteral("No area") } } };
    for (const Record &area : m_areas.areas()) {
        // Archived areas are offered only when they are the dream's current area, so editing does
        // not silently drop that area.
        if (!area.boolean(A::Archived) || area.id() == form.value(key("areaId")).toString())
            areaOptions.append(QVariantMap { { key("value"), area.id() }, { key("label"), area.text(A::Icon) + QLatin1Char(' ') + area.text(A::Name) } });
    }
    QVariantList statusOptions;
    // Only on-list statuses are offered, plus the dream's current one; achieved and let go are
    // reached through their own actions.
    for (const QString &status : GrowthSchemas::dreamStatuses()) {
        if (onList(status) || status == form.value(key("status")).toString())
            statusOptions.append(QVariantMap { { key("value"), status }, { key("label"), statusLabel(status) } });
    }
    QVariantList sizeOptions;
    for (const QString &size : GrowthSchemas::dreamSizes())
        sizeOptions.append(QVariantMap { { key("value"), size }, { key("label"), sizeLabel(size) } });
    form.insert(key("areaOptions"), areaOptions);
    form.insert(key("statusOptions"), statusOptions);
    form.insert(key("sizeOptions"), sizeOptions);
    Q_EMIT draftChanged();
    return form;
}

QVariantMap DreamsController::saveDream(const QString &id, const QVariantMap &fields)
{
    QVariantMap errors;
    const QString title = fields.value(key("title")).toString().trimmed();
    if (title.isEmpty())
        errors.insert(key("title"), QStringLiteral("Give the dream a name."));
    bool readable = true;
    // A blank cost is readable and gives no value, which clears the stored cost.
    const auto cost = GoalRules::parseCost(fields.value(key("cost")).toString(), &readable);
    if (!readable)
        errors.insert(key("cost"), QStringLiteral("Enter an amount like 2.500 or 2500,50."));
    const QString yearText = fields.value(key("targetYear")).toString().trimmed();
    bool yearOk = true;
    // A blank year is allowed and clears the field. "2028" passes, while "1850" or "20x8" gets the
    // error.
    const int year = yearText.toInt(&yearOk);
    if (!yearText.isEmpty() && (!yearOk || year < 1900 || year > 2200))
        errors.insert(key("targetYear"), QStringLiteral("Enter a year like 2028."));
    if (!errors.isEmpty())
        return { { key("errors"), errors } };
    QVariantMap values;
    // Only these keys are copied; other form keys are not passed to the store.
    for (const char *name : { "title", "size", "status", "why", "description", "notes" })
        values.insert(key(name), fields.value(key(name)));
    const QString areaId = fields.value(key("areaId")).toString();
    values.insert(key("areaId"), areaId.isEmpty() ? nullVariant() : QVariant(areaId));
    values.insert(key("targetYear"), yearText.isEmpty() ? nullVariant() : QVariant(year));
    values.insert(key("costCents"), cost ? QVariant(*cost) : nullVariant());
    // The first draft picture is the cover, and an empty draft clears it.
    values.insert(key("cover"), m_draft.isEmpty() ? nullVariant() : QVariant(m_draft.first()));
    try {
        const Record dream = m_store.saveDream(id, values);
        m_toasts.success(id.isEmpty() ? QStringLiteral("Dream “%1” added").arg(dream.text(D::Title))
                                      : QStringLiteral("Dream saved"));
        // The draft is cleared only on success, so a failed save keeps the chosen pictures for
        // another try.
        clearDraft();
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the dream."));
        return { { key("failed"), true } };
    }
}

void DreamsController::addPictures(const QList<QUrl> &files, int limit)
{
    // The generation is captured now and compared when each result arrives.
    const int generation = m_draftGeneration;
    for (const QUrl &file : files) {
        ++m_pending;
        auto *watcher = new QFutureWatcher<ui::DownscaledImage>(this);
        connect(watcher, &QFutureWatcher<ui::DownscaledImage>::finished, this, [this, watcher, generation, limit] {
            const ui::DownscaledImage image = watcher->result();
            watcher->deleteLater();
            --m_pending;
            // Results from an older generation are thrown away. With a limit of 1 each result
            // replaces the draft (the cover); otherwise results are appended until the limit. For
            // example, with limit 3 and two pictures already in the draft, the first of two new
            // results is kept and the second is dropped.
            if (generation == m_draftGeneration) {
                if (image.ok()) {
                    if (limit == 1)
                        m_draft = { image.dataAddress };
                    else if (m_draft.size() < limit)
                        m_draft.append(image.dataAddress);
                } else {
                    Q_EMIT pictureFailed(image.error);
                }
            }
            // Emitted even for dropped or failed results, because m_pending has changed.
            Q_EMIT draftChanged();
        });
        watcher->setFuture(ui::ImageDownscaler::downscaleAsync(file.toLocalFile(), PictureSide));
    }
    // Emitted at once so the raised pending count shows before any result arrives.
    Q_EMIT draftChanged();
}

void DreamsController::removePicture(int index)
{
    if (index < 0 || index >= m_draft.size())
        return;
    m_draft.removeAt(index);
    Q_EMIT draftChanged();
}

void DreamsController::clearDraft()
{
    m_draft.clear();
    ++m_draftGeneration;
    Q_EMIT draftChanged();
}

// Returns an empty string on success, a message when the date is missing, or "failed" after a
// store error. The current draft pictures go to the store as the achievement photos.
QString DreamsController::achieve(const QString &id, const QString &date, const QString &reflection)
{
    if (date.isEmpty())
        return QStringLiteral("Choose the date you achieved it.");
    try {
        const Record dream = m_store.markDreamAchieved(id, date, reflection, m_draft);
        clearDraft();
        m_toasts.success(QStringLiteral("🎉 “%1” achieved!").arg(dream.text(D::Title)));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
        return QStringLiteral("failed");
    }
}

void DreamsController::letGo(const QString &id, const QString &reason)
{
    try {
        // The reason is cut to its first 1000 characters before it is stored.
        m_store.letDreamGo(id, reason.left(1000));
        m_toasts.success(QStringLiteral("Dream let go"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save."));
    }
}

void DreamsController::putBack(const QString &id)
{
    try {
        m_store.putDreamBack(id);
        m_toasts.success(QStringLiteral("Dream is back on your list"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not restore the dream."));
    }
}

void DreamsController::turnIntoGoal(const QString &id)
{
    try {
        const Record goal = m_store.turnDreamIntoGoal(id);
        m_toasts.success(QStringLiteral("Goal “%1” created from your dream").arg(goal.text(growth::GoalField::Title)));
        m_router.navigate(QStringLiteral("/goals/") + goal.id());
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not create the goal."));
    }
}

void DreamsController::deleteDream(const QString &id)
{
    try {
        // The dream is looked up before the delete so that the toast can still name it; undo
        // restores the returned ChangeSet.
        const Record dream = m_store.find(GoalStore::Dreams, id);
        const collections::ChangeSet removed = m_store.deleteDream(id);
        m_toasts.undoable(QStringLiteral("Dream “%1” deleted").arg(dream ? dream.text(D::Title) : QString()),
                          [this, removed] { m_store.restore(removed); }, QStringLiteral("Dream restored"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the dream."));
    }
}

// --- letters ------------------------------------------------------------------------

QVariantMap DreamsController::letters(int) const
{
    // Letters fall into three lists by their state on today's day number. Sealed ones show a
    // countdown, and the others show when they were written and when they open.
    const settings::Formats &formats = m_store.formats();
    const qint32 today = m_store.today();
    QVariantList ready;
    QVariantList sealed;
    QVariantList opened;
    for (const Record &letter : m_store.letters()) {
        const LetterState state = GoalRules::letterState(letter, today);
        QVariantMap row { { key("id"), letter.id() }, { key("title"), letter.text(L::Title) },
                          { key("sealed"), state == LetterState::Sealed } };
        const QString written = formats.date(formats.dateOfMoment(letter.text(L::CreatedAt)));
        if (state == LetterState::Sealed) {
            // Whole days from today to the opening day: opening on day 100 seen on day 97 gives "3
            // days"; a gap of exactly 1 uses the singular.
            const int days = letter.at(L::OpenOn).dateDays() - today;
            row.insert(key("line"), QStringLiteral("Sealed until %1 · %2 to go")
                                        .arg(formats.date(letter.text(L::OpenOn)),
                                             days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days)));
            sealed.append(row);
        } else {
            row.insert(key("line"), QStringLiteral("Written %1 · opens %2").arg(written, formats.date(letter.text(L::OpenOn))));
            row.insert(key("action"), state == LetterState::Ready ? QStringLiteral("Open") : QStringLiteral("Read"));
            (state == LetterState::Ready ? ready : opened).append(row);
        }
    }
    // Opened letters are listed in the reverse of the store's order.
    std::reverse(opened.begin(), opened.end());
    return { { key("ready"), ready }, { key("sealed"), sealed }, { key("opened"), opened },
             { key("any"), !m_store.letters().isEmpty() } };
}

// The defaults suggest next year in the title and an opening day 365 days ahead, which lands one
// calendar day early when the span includes 29 February. Only active goals can be linked.
QVariantMap DreamsController::letterForm() const
{
    const qint32 today = m_store.today();
    QVariantList goals { QVariantMap { { key("value"), QString() }, { key("label"), QStringLiteral("No goal") } } };
    for (const Record &goal : m_store.goals()) {
        if (goal.text(growth::GoalField::Status) == QLatin1String("active"))
            goals.append(QVariantMap { { key("value"), goal.id() }, { key("label"), goal.text(growth::GoalField::Title) } });
    }
    return { { key("title"), QStringLiteral("Dear me in %1").arg(CalendarText::dateFromDays(today).year() + 1) },
             { key("openOn"), CalendarText::formatDate(today + 365) },
             { key("today"), CalendarText::formatDate(today) },
             { key("goalOptions"), goals } };
}

QVariantMap DreamsController::writeLetter(const QString &title, const QString &body, const QString &openOn,
                                          const QString &goalId)
{
    QVariantMap errors;
    if (title.trimmed().isEmpty())
        errors.insert(key("title"), QStringLiteral("Give the letter a title."));
    if (body.trimmed().isEmpty())
        errors.insert(key("body"), QStringLiteral("Write something first."));
    qint32 day = 0;
    // The day must parse and lie strictly after today, so a letter cannot be readable on the day
    // it is written.
    if (openOn.isEmpty() || !CalendarText::parseDate(openOn, day))
        errors.insert(key("openOn"), QStringLiteral("Pick the day it may be opened."));
    else if (day <= m_store.today())
        errors.insert(key("openOn"), QStringLiteral("Pick a day after today."));
    if (!errors.isEmpty())
        return { { key("errors"), errors } };
    try {
        m_store.writeLetter(title, body, openOn, goalId);
        m_toasts.success(QStringLiteral("Letter sealed"));
        return {};
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the letter."));
        return { { key("failed"), true } };
    }
}

QVariantMap DreamsController::openLetter(const QString &id)
{
    try {
        // A sealed letter gives an empty map and is not marked opened. A letter that cannot be
        // found is passed on, and markLetterOpened decides what happens.
        const Record held = m_store.find(GoalStore::Letters, id);
        if (held && GoalRules::letterState(held, m_store.today()) == LetterState::Sealed)
            return {};
        const Record letter = m_store.markLetterOpened(id);
        const settings::Formats &formats = m_store.formats();
        // The goal is shown only while it still exists, so a deleted goal leaves both goal fields
        // empty.
        const QString goalId = letter.at(L::GoalId).isEmptyValue() ? QString() : letter.text(L::GoalId);
        const Record goal = goalId.isEmpty() ? Record() : m_store.find(GoalStore::Goals, goalId);
        return { { key("id"), letter.id() },
                 { key("title"), letter.text(L::Title) },
                 { key("written"), QStringLiteral("Written on %1").arg(formats.date(formats.dateOfMoment(letter.text(L::CreatedAt)))) },
                 { key("body"), letter.text(L::Body).isEmpty() ? QStringLiteral("This letter is empty.") : letter.text(L::Body) },
                 { key("goalId"), goal ? goalId : QString() },
                 { key("goalTitle"), goal ? goal.text(growth::GoalField::Title) : QString() } };
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not mark the letter as opened."));
        return {};
    }
}

void DreamsController::deleteLetter(const QString &id)
{
    try {
        m_store.deleteLetter(id);
        m_toasts.success(QStringLiteral("Letter deleted"));
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not delete the letter."));
    }
}

// --- achievements --------------------------------------------------------------------------

QString DreamsController::achievementsSubtitle(int) const
{
    // Counts the timeline entries by kind; the fallback text is used only when there are none at
    // all.
    const QList<Achievement> items = GoalRules::timeline(m_store.goals(), m_store.dreams());
    if (items.isEmpty())
        return QStringLiteral("Everything you made happen");
    int dreams = 0;
    int goals = 0;
    int milestones = 0;
    for (const Achievement &item : items) {
        dreams += item.kind == QLatin1String("dream");
        goals += item.kind == QLatin1String("goal");
        milestones += item.kind == QLatin1String("milestone");
    }
    return QStringLiteral("%1 dreams · %2 goals · %3 milestones").arg(dreams).arg(goals).arg(milestones);
}

QVariantList DreamsController::achievements(int) const
{
    const settings::Formats &formats = m_store.formats();
    // Items are grouped into years by the first four characters of their date. A change of year
    // closes the current group, so items of one year must be adjacent in the timeline's order or
    // that year appears more than once.
    const QList<Achievement> items = GoalRules::timeline(m_store.goals(), m_store.dreams());
    QVariantList years;
    QVariantList current;
    QString year;
    // Appends the current year's group, titled with its count, for example "2024 · 3", unless it
    // is empty, and then starts an empty one.
    const auto flush = [&] {
        if (!current.isEmpty())
            years.append(QVariantMap { { key("year"), year },
                                       { key("title"), QStringLiteral("%1 · %2").arg(year).arg(current.size()) },
                                       { key("items"), current } });
        current.clear();
    };
    for (const Achievement &item : items) {
        if (item.date.left(4) != year) {
            flush();
            year = item.date.left(4);
        }
        // An item without an area id, or with one that no longer exists, gets no area text and an
        // empty colour.
        const QVariantMap area = areaOf(item.areaId);
        QString kindLabel = item.kind == QLatin1String("dream") ? QStringLiteral("Dream")
            : item.kind == QLatin1String("goal")                ? QStringLiteral("Goal")
                                                                : QStringLiteral("Milestone");
        QString line = QStringLiteral("%1 · %2").arg(kindLabel, formats.date(item.date));
        if (!area.isEmpty())
            line += QStringLiteral(" · %1 %2").arg(area.value(key("icon")).toString(), area.value(key("name")).toString());
        if (item.kind == QLatin1String("milestone"))
            line += QStringLiteral(" · ") + item.text;
        const QString symbol = item.kind == QLatin1String("dream") ? QStringLiteral("✨")
            : item.kind == QLatin1String("goal")                   ? QStringLiteral("🏆")
                                                                   : QStringLiteral("🚩");
        // Dreams link to the dreams page. Goals link to their own page, and milestones to the page
        // of the goal that holds them, falling back to their own id when that goal id is empty.
        current.append(QVariantMap {
            { key("kind"), item.kind },
            { key("title"), item.title },
            { key("line"), line },
            { key("symbol"), symbol },
            { key("color"), area.value(key("color")).toString() },
            { key("text"), item.kind == QLatin1String("milestone") ? QString() : item.text },
            { key("target"), item.kind == QLatin1String("dream") ? QStringLiteral("/goals/dreams")
                                                                 : QStringLiteral("/goals/") + (item.goalId.isEmpty() ? item.id : item.goalId) } });
    }
    // Closes the last year's group, which no change of year has flushed.
    flush();
    return years;
}

} // namespace quillor::goals
