/*
 * Defines the three record collections this combined store keeps and the writes each of them
 * takes. storeKinds hands the base store one entry per collection, listed in the order of the Kind
 * values, each with its schema, its sort order and a label. The constructor adds a seeding
 * callback that builds the default areas. Areas are written through updateIn and createIn. Wheel
 * ratings and year themes are rebuilt whole here from their schema and written as a one-entry
 * ChangeSet through commit, keeping the createdAt of any record already stored under the same key.
 */
#include "AreaStore.h"

#include "Error.h"
#include "GrowthSchemas.h"

#include <QCollator>

namespace quillor::areas {

using collections::ChangeSet;
using collections::CollectionKind;
using growth::GrowthSchemas;
using records::Record;
using records::Value;
using records::ValueMap;

namespace F = growth::LifeAreaField;

namespace {

// Compares order numbers first and names only on a tie, case-insensitively: orders 1 and 2 sort by
// number whatever the names, while two areas with order 3 named "home" and "Health" sort "Health"
// first.
bool areaBefore(const Record &a, const Record &b)
{
    if (a.number(F::Order) != b.number(F::Order))
        return a.number(F::Order) < b.number(F::Order);
    // Built once on first use, with the default locale of that moment, and reused by every
    // comparison the sort makes.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a.text(F::Name), b.text(F::Name)) < 0;
}

// Wheel ratings sort by ascending id and year themes by descending id; their ids are fixed-width
// "yyyy-MM" and "yyyy" texts, so text order is date order, giving the oldest month first and the
// newest year first.
QList<CollectionKind> storeKinds()
{
    return {
        { QStringLiteral("lifeAreas"), GrowthSchemas::lifeArea(), areaBefore, QStringLiteral("area") },
        { QStringLiteral("wheelRatings"), GrowthSchemas::wheelRating(),
          [](const Record &a, const Record &b) { return a.id() < b.id(); }, QStringLiteral("wheel rating") },
        { QStringLiteral("yearThemes"), GrowthSchemas::yearTheme(),
          [](const Record &a, const Record &b) { return a.id() > b.id(); }, QStringLiteral("year theme") },
    };
}

} // namespace

// A function-local static, so every call returns the same list; seeding walks it in this order,
// and the eight positions become order values 1 to 8.
const QList<DefaultArea> &AreaStore::defaultAreas()
{
    static const QList<DefaultArea> list {
        { QStringLiteral("Health"), QStringLiteral("#30D158"), QStringLiteral("💪") },
        { QStringLiteral("Career"), QStringLiteral("#0A84FF"), QStringLiteral("💼") },
        { QStringLiteral("Finance"), QStringLiteral("#FFD60A"), QStringLiteral("💶") },
        { QStringLiteral("Relationships"), QStringLiteral("#FF375F"), QStringLiteral("❤️") },
        { QStringLiteral("Personal growth"), QStringLiteral("#BF5AF2"), QStringLiteral("🌱") },
        { QStringLiteral("Fun & adventure"), QStringLiteral("#FF9F0A"), QStringLiteral("🎉") },
        { QStringLiteral("Home"), QStringLiteral("#40C8E0"), QStringLiteral("🏡") },
        { QStringLiteral("Contribution"), QStringLiteral("#64D2FF"), QStringLiteral("🤝") },
    };
    return list;
}

AreaStore::AreaStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent)
    : CombinedStore(database, clock, storeKinds(), parent)
{
    setLoadFailureText(QStringLiteral("Couldn't load your life areas"));
    // Registers the seeding callback for the Areas kind under this flag name. Each default gets an
    // id from DefaultRecords::idFor with the "area-" prefix and its name, and ++order numbers them
    // from 1: Health 1, Career 2, up to Contribution 8.
    addDefaults({ Areas, QStringLiteral("lifeAreasSeeded"), [this] {
                     QList<Record> seeded;
                     // All seeded areas share one timestamp, read once before the loop.
                     const QString now = this->clock().nowIso();
                     int order = 0;
                     for (const DefaultArea &area : defaultAreas()) {
                         seeded.append(GrowthSchemas::lifeArea().fromVariantStrict({
                             { QStringLiteral("id"), collections::DefaultRecords::idFor(u"area-", area.name) },
                             { QStringLiteral("name"), area.name },
                             { QStringLiteral("color"), area.color },
                             { QStringLiteral("icon"), area.icon },
                             { QStringLiteral("order"), ++order },
                             { QStringLiteral("createdAt"), now },
                             { QStringLiteral("updatedAt"), now },
                         }));
                     }
                     return seeded;
                 } });
}

Record AreaStore::saveArea(const QString &id, const QVariantMap &fields)
{
    // Only these keys are copied, so an order, id or timestamp passed in fields is dropped.
    static const QStringList editable { QStringLiteral("name"), QStringLiteral("color"), QStringLiteral("icon"),
                                        QStringLiteral("archived"), QStringLiteral("vision"), QStringLiteral("why") };
    QVariantMap changes;
    for (const QString &name : editable) {
        if (fields.contains(name))
            changes.insert(name, fields.value(name));
    }
    if (changes.contains(QStringLiteral("name")))
        changes.insert(QStringLiteral("name"), changes.value(QStringLiteral("name")).toString().trimmed());
    // An icon that is blank after trimming becomes the star; a missing icon key is left as it is.
    if (changes.contains(QStringLiteral("icon")) && changes.value(QStringLiteral("icon")).toString().trimmed().isEmpty())
        changes.insert(QStringLiteral("icon"), QStringLiteral("⭐"));
    // An edit never touches order, so it keeps the area's place in the sort.
    if (!id.isEmpty())
        return updateIn(Areas, id, changes);
    // One past the highest order among all areas, archived ones included: with no areas highest
    // stays 0 and the first gets 1, and with orders 1 to 8 the next gets 9.
    double highest = 0;
    for (const Record &area : areas())
        highest = std::max(highest, area.number(F::Order));
    changes.insert(QStringLiteral("order"), highest + 1);
    return createIn(Areas, changes);
}

Record AreaStore::saveWheelScore(const QString &month, const QString &areaId, int score, const QString &note)
{
    requireKey();
    const Record existing = find(WheelRatings, month);
    const QString now = clock().nowIso();
    // Starts from the month's stored scores so the other areas' entries survive: stored {a: 7}
    // plus area b scored 4 gives {a: 7, b: 4}.
    QVariantMap scores = existing ? existing.variant(growth::WheelRatingField::Scores).toMap() : QVariantMap {};
    scores.insert(areaId, QVariantMap { { QStringLiteral("score"), score }, { QStringLiteral("note"), note.trimmed() } });
    // The month record is rebuilt whole: the first save's createdAt is kept and updatedAt becomes
    // now, and put under the month id replaces the stored record.
    const Record rating = GrowthSchemas::wheelRating().fromVariantStrict({
        { QStringLiteral("id"), month },
        { QStringLiteral("scores"), scores },
        { QStringLiteral("createdAt"),
          existing ? existing.variant(growth::WheelRatingField::CreatedAt) : QVariant(now) },
        { QStringLiteral("updatedAt"), now },
    });
    ChangeSet changes;
    changes.put(WheelRatings, rating);
    commit(changes);
    return rating;
}

bool AreaStore::saveYearTheme(const QString &year, const QString &theme)
{
    requireKey();
    const QString trimmed = theme.trimmed();
    const Record existing = find(YearThemes, year);
    ChangeSet changes;
    // A blank theme deletes the year's record, committing only when one exists, so clearing an
    // unset theme writes nothing; both cases return false.
    if (trimmed.isEmpty()) {
        if (existing) {
            changes.remove(YearThemes, year);
            commit(changes);
        }
        return false;
    }
    // Otherwise the record is replaced with the trimmed theme, keeping the first createdAt.
    const QString now = clock().nowIso();
    changes.put(YearThemes, GrowthSchemas::yearTheme().fromVariantStrict({
                                { QStringLiteral("id"), year },
                                { QStringLiteral("theme"), trimmed },
                                { QStringLiteral("createdAt"),
                                  existing ? existing.variant(growth::YearThemeField::CreatedAt) : QVariant(now) },
                                { QStringLiteral("updatedAt"), now },
                            }));
    commit(changes);
    return true;
}

QString AreaStore::yearTheme(const QString &year) const
{
    const Record record = find(YearThemes, year);
    // An empty string when the year has no record.
    return record ? record.text(growth::YearThemeField::Theme) : QString();
}

QVariantMap AreaStore::score(const QString &month, const QString &areaId) const
{
    const Record record = find(WheelRatings, month);
    // A missing month and a month without this area both give an empty map, which callers read as
    // not scored.
    if (!record)
        return {};
    return record.variant(growth::WheelRatingField::Scores).toMap().value(areaId).toMap();
}

} // namespace quillor::areas
