/*
 * Turns the area store's records into the values the vision page binds to and sends its edits back
 * to the store. Every property is computed on read from the store and the viewed month, so the
 * single changed signal, re-emitted on store state or item changes and on a new day, refreshes
 * them all. m_month stays empty while the page follows the current month and holds a "yyyy-MM"
 * once the user steps away; month() resolves it. Outcomes of saves are reported through toasts.
 */
#include "VisionPage.h"

#include "AreaStore.h"
#include "Error.h"
#include "Formats.h"
#include "GrowthSchemas.h"
#include "RadarGeometry.h"
#include "Toasts.h"

#include <QDate>
#include <QLocale>

namespace quillor::areas {

using growth::GrowthSchemas;
using records::Record;
namespace F = growth::LifeAreaField;

namespace {

// Points become {x, y} maps so QML can read their coordinates.
QVariantMap pointMap(const QPointF &point)
{
    return { { QStringLiteral("x"), point.x() }, { QStringLiteral("y"), point.y() } };
}

QVariantList pointList(const QList<QPointF> &points)
{
    QVariantList list;
    for (const QPointF &point : points)
        list.append(pointMap(point));
    return list;
}

} // namespace

VisionPage::VisionPage(AreaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_toasts(toasts)
{
    // Runs on every changed, so wheelAreaIds follows the store but signals only when the visible
    // areas differ.
    connect(this, &VisionPage::changed, this, &VisionPage::updateWheelAreas);
    connect(&m_store, &AreaStore::stateChanged, this, &VisionPage::changed);
    connect(&m_store, &AreaStore::itemsChanged, this, &VisionPage::changed);
    // Called once directly to fill m_wheelAreaIds before any changed has fired.
    updateWheelAreas();
    // A chosen month later than the new current month is dropped back to following today; plain
    // text comparison works because "yyyy-MM" is fixed width.
    connect(&m_formats, &settings::Formats::todayChanged, this, [this] {
        if (m_month > currentMonth())
            m_month.clear();
        Q_EMIT changed();
    });
}

QString VisionPage::state() const
{
    // Any status other than ready or error, including those before a load, shows as loading.
    const QString status = m_store.status();
    if (status == QLatin1String("ready") || status == QLatin1String("error"))
        return status;
    return QStringLiteral("loading");
}

QString VisionPage::errorText() const
{
    return QStringLiteral("Reload the page to try again.");
}

QString VisionPage::year() const
{
    // The first four characters, the year of today's yyyy-MM-dd text.
    return m_formats.today().left(4);
}

QString VisionPage::theme() const
{
    return m_store.yearTheme(year());
}

QString VisionPage::currentMonth() const
{
    // The yyyy-MM prefix of today's text.
    return m_formats.today().left(7);
}

QString VisionPage::monthBefore(const QString &month)
{
    // Parses the first of the month and steps back one month, so January rolls into December of
    // the previous year; text that doesn't parse gives an empty string.
    const QDate first = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    return first.addMonths(-1).toString(QStringLiteral("yyyy-MM"));
}

QString VisionPage::monthTitle() const
{
    const QDate first = QDate::fromString(month() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // English month names whatever the system locale.
    return QLocale(QLocale::English).toString(first, QStringLiteral("MMMM yyyy"));
}

void VisionPage::showPreviousMonth()
{
    // No lower bound: the page can step back any number of months.
    m_month = monthBefore(month());
    Q_EMIT changed();
}

void VisionPage::showNextMonth()
{
    if (!canShowNextMonth())
        return;
    const QDate first = QDate::fromString(month() + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    m_month = first.addMonths(1).toString(QStringLiteral("yyyy-MM"));
    Q_EMIT changed();
}

void VisionPage::reload()
{
    // Reloads with the key the store already holds and does nothing when it holds none.
    if (!m_store.key())
        return;
    try {
        m_store.load(m_store.key());
    } catch (const Error &) {
        // The page shows the failure.
    }
}

QList<int> VisionPage::visibleAreaRows() const
{
    // Indices into the store's sorted area list, valid only until that list changes, so callers
    // index areas() right away.
    QList<int> rows;
    const QList<Record> &all = m_store.areas();
    for (int i = 0; i < all.size(); ++i) {
        if (!all.at(i).boolean(F::Archived))
            rows.append(i);
    }
    return rows;
}

bool VisionPage::wheelShown() const
{
    // Matches wheelChart, which returns an empty map below three areas.
    return visibleAreaRows().size() >= 3;
}

void VisionPage::updateWheelAreas()
{
    QStringList ids;
    if (wheelShown()) {
        for (int row : visibleAreaRows())
            ids.append(m_store.areas().at(row).id());
    }
    // Equal lists return without a signal, so score edits that leave the shown areas alone don't
    // rebuild the QML rows.
    if (ids == m_wheelAreaIds)
        return;
    m_wheelAreaIds = ids;
    Q_EMIT wheelAreasChanged();
}

QVariantMap VisionPage::wheelRow(const QString &areaId) const
{
    // Builds every row to pick one, so it costs as much as wheelRows.
    for (const QVariant &row : wheelRows()) {
        if (row.toMap().value(QStringLiteral("id")).toString() == areaId)
            return row.toMap();
    }
    return {};
}

QVariantList VisionPage::wheelRows() const
{
    QVariantList rows;
    const QString before = monthBefore(month());
    for (int row : visibleAreaRows()) {
        const Record area = m_store.areas().at(row);
        const QVariantMap entry = m_store.score(month(), area.id());
        const QVariantMap previous = m_store.score(before, area.id());
        const bool scored = !entry.isEmpty();
        const int score = entry.value(QStringLiteral("score")).toInt();
        QString delta;
        bool up = false;
        // A delta needs scores in both months and a nonzero difference: 7 after 4 gives "+3" with
        // deltaUp true, 4 after 7 gives "-3", and equal scores or an unscored month give an empty
        // text.
        if (scored && !previous.isEmpty()) {
            const int d = score - previous.value(QStringLiteral("score")).toInt();
            if (d != 0) {
                delta = (d > 0 ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(std::abs(d));
                up = d > 0;
            }
        }
        rows.append(QVariantMap {
            { QStringLiteral("id"), area.id() },
            { QStringLiteral("icon"), area.text(F::Icon) },
            { QStringLiteral("name"), area.text(F::Name) },
            { QStringLiteral("color"), area.text(F::Color) },
            { QStringLiteral("scored"), scored },
            { QStringLiteral("score"), scored ? score : 5 },
            { QStringLiteral("scoreText"), scored ? QStringLiteral("%1/10").arg(score) : QStringLiteral("–") },
            { QStringLiteral("deltaText"), delta },
            { QStringLiteral("deltaUp"), up },
            { QStringLiteral("note"), entry.value(QStringLiteral("note")).toString() },
        });
    }
    return rows;
}

QVariantMap VisionPage::wheelChart() const
{
    using ui::RadarGeometry;
    const QList<int> rows = visibleAreaRows();
    const int n = int(rows.size());
    // Below three areas the chart map is empty.
    if (n < 3)
        return {};
    const QString before = monthBefore(month());
    QList<double> current;
    QList<double> previous;
    bool anyCurrent = false;
    bool anyPrevious = false;
    QVariantList dots;
    QVariantList labels;
    QVariantList spokes;
    for (int i = 0; i < n; ++i) {
        const Record area = m_store.areas().at(rows.at(i));
        const QVariantMap now = m_store.score(month(), area.id());
        const QVariantMap then = m_store.score(before, area.id());
        // An unscored area counts as 0 on its spoke; only scored areas get a dot with a tooltip.
        current.append(now.value(QStringLiteral("score")).toDouble());
        previous.append(then.value(QStringLiteral("score")).toDouble());
        // Each polygon is drawn only when at least one area is scored in its month; otherwise its
        // list is empty.
        anyCurrent = anyCurrent || !now.isEmpty();
        anyPrevious = anyPrevious || !then.isEmpty();
        if (!now.isEmpty()) {
            QVariantMap dot = pointMap(RadarGeometry::point(i, n, current.last()));
            dot.insert(QStringLiteral("tip"), QStringLiteral("%1: %2/10").arg(area.text(F::Name)).arg(int(current.last())));
            dots.append(dot);
        }
        // Spokes reach level 10, the outer ring.
        spokes.append(pointMap(RadarGeometry::point(i, n, 10)));
        // The area's icon just beyond the end of its spoke.
        QVariantMap label = pointMap(RadarGeometry::point(i, n, 12.4));
        label.insert(QStringLiteral("text"), area.text(F::Icon));
        labels.append(label);
    }
    QVariantList rings;
    // Guide rings at every second level up to the spoke's full length.
    for (int level : { 2, 4, 6, 8, 10 })
        rings.append(QVariant(pointList(RadarGeometry::ring(n, level))));
    return {
        { QStringLiteral("rings"), rings },
        { QStringLiteral("spokes"), spokes },
        { QStringLiteral("previous"), anyPrevious ? pointList(RadarGeometry::polygon(previous)) : QVariantList {} },
        { QStringLiteral("current"), anyCurrent ? pointList(RadarGeometry::polygon(current)) : QVariantList {} },
        { QStringLiteral("dots"), dots },
        { QStringLiteral("labels"), labels },
    };
}

QVariantList VisionPage::areas() const
{
    // Every area, archived ones included and marked hidden, in the store's order.
    QVariantList list;
    for (const Record &area : m_store.areas()) {
        list.append(QVariantMap {
            { QStringLiteral("id"), area.id() },
            { QStringLiteral("icon"), area.text(F::Icon) },
            { QStringLiteral("name"), area.text(F::Name) },
            { QStringLiteral("color"), area.text(F::Color) },
            { QStringLiteral("hidden"), area.boolean(F::Archived) },
            { QStringLiteral("vision"), area.text(F::Vision) },
        });
    }
    return list;
}

QStringList VisionPage::colors() const
{
    return GrowthSchemas::goalColors();
}

bool VisionPage::saveTheme(const QString &text)
{
    // The theme always belongs to the current year; the store's return picks the saved or removed
    // toast.
    const QString y = year();
    try {
        const bool stored = m_store.saveYearTheme(y, text);
        m_toasts.success((stored ? QStringLiteral("Theme for %1 saved") : QStringLiteral("Theme for %1 removed")).arg(y));
        Q_EMIT changed();
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the theme."));
        return false;
    }
}

bool VisionPage::saveScore(const QString &areaId, int score, const QString &note)
{
    // Scores below 1 are never written and return false.
    if (score < 1)
        return false;
    const QVariantMap stored = m_store.score(month(), areaId);
    // Compares with the trimmed note, as the store trims it too, so sending back unchanged values
    // writes nothing and returns false.
    if (!stored.isEmpty() && stored.value(QStringLiteral("score")).toInt() == score
        && stored.value(QStringLiteral("note")).toString() == note.trimmed())
        return false;
    try {
        m_store.saveWheelScore(month(), areaId, score, note);
        return true;
    } catch (const Error &error) {
        m_toasts.error(error, QStringLiteral("Could not save the score."));
        // Emitted so QML re-reads the stored values after the failed write.
        Q_EMIT changed();
        return false;
    }
}

QVariantMap VisionPage::areaForm(const QString &id) const
{
    // An empty or unknown id both give the defaults of a new area.
    const Record area = id.isEmpty() ? Record() : m_store.find(AreaStore::Areas, id);
    if (!area) {
        return { { QStringLiteral("icon"), QString() }, { QStringLiteral("name"), QString() },
                 { QStringLiteral("color"), QStringLiteral("#0A84FF") }, { QStringLiteral("vision"), QString() },
                 { QStringLiteral("why"), QString() }, { QStringLiteral("archived"), false } };
    }
    return { { QStringLiteral("icon"), area.text(F::Icon) }, { QStringLiteral("name"), area.text(F::Name) },
             { QStringLiteral("color"), area.text(F::Color) }, { QStringLiteral("vision"), area.text(F::Vision) },
             { QStringLiteral("why"), area.text(F::Why) }, { QStringLiteral("archived"), area.boolean(F::Archived) } };
}

QString VisionPage::saveArea(const QString &id, const QVariantMap &fields)
{
    // Rejected before the store: an edit whose fields leave out the name fails here too, not only
    // a blank one.
    if (fields.value(QStringLiteral("name")).toString().trimmed().isEmpty())
        return QStringLiteral("Give the area a name.");
    try {
        const Record saved = m_store.saveArea(id, fields);
        if (id.isEmpty())
            m_toasts.success(QStringLiteral("Life area “%1” added").arg(saved.text(F::Name)));
        else
            m_toasts.success(QStringLiteral("Life area saved"));
        return {};
    } catch (const Error &error) {
        // Validation messages go back to the dialog without a toast; any other error gets a toast
        // and the generic message.
        if (error.kind() == Error::Kind::Validation)
            return error.message();
        m_toasts.error(error, QStringLiteral("Could not save the life area."));
        return QStringLiteral("Could not save the life area.");
    }
}

} // namespace quillor::areas
