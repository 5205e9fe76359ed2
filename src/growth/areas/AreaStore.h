#pragma once

// Life areas (kind 0, store `lifeAreas`, by `order` then name), the Wheel of
// Life months (kind 1, `wheelRatings`, keyed "yyyy-MM") and year themes
// (kind 2, `yearThemes`, keyed by the year), in memory while unlocked.
//
// The eight default areas are seeded with fixed ids after every load with
// the vault key, once per database: silently, in the same transaction as
// the flag "lifeAreasSeeded" and without change entries, so devices that
// both seed never send each other copies.

#include "CombinedStore.h"

#include <QVariantMap>

namespace quillor::areas {

struct DefaultArea {
    QString name;
    QString color;
    QString icon;
};

class AreaStore : public collections::CombinedStore {
    Q_OBJECT

public:
    enum Kind { Areas = 0, WheelRatings = 1, YearThemes = 2 };

    AreaStore(storage::LocalDatabase &database, const Clock &clock, QObject *parent = nullptr);

    static const QList<DefaultArea> &defaultAreas();

    const QList<records::Record> &areas() const { return items(Areas); }
    const QList<records::Record> &wheelRatings() const { return items(WheelRatings); }
    const QList<records::Record> &yearThemes() const { return items(YearThemes); }

    // With an empty id a new area (new id, order one past the highest);
    // with an id the fields (name, color, icon, archived, vision, why)
    // merged into the stored area, "That area no longer exists." otherwise.
    records::Record saveArea(const QString &id, const QVariantMap &fields);
    // The month's record (or a new one) with the area's entry replaced by
    // `score` and the trimmed note.
    records::Record saveWheelScore(const QString &month, const QString &areaId, int score, const QString &note);
    // A trimmed empty theme removes the year's record; returns whether a
    // theme is stored afterwards.
    bool saveYearTheme(const QString &year, const QString &theme);

    QString yearTheme(const QString &year) const;
    // The area's score entry in a month: {score, note}, or an empty map.
    QVariantMap score(const QString &month, const QString &areaId) const;

    using CombinedStore::clearAll;
};

} // namespace quillor::areas
