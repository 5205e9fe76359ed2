/*
 * Builds the validation schemas for a habit and its tagged schedule, lists the icons and colours
 * the editor offers, and makes editor schedules canonical before they are stored. Each schema is a
 * function-local static, built on the first call and returned by value afterwards. habit() reuses
 * the schedule union from schedule(), and registerKinds hands habit() to the record catalogue.
 */
#include "HabitSchemas.h"

#include "Catalogue.h"
#include "TaskSchemas.h"

#include <algorithm>

namespace quillor::habits {

using records::Schema;
using records::Type;

Schema HabitSchemas::schedule()
{
    static const Schema daily {};
    // A day out of range and an empty list both report the same message.
    static const Schema weekdays {
        { "days",
            Type::list(Type::integer().range(1, 7, QStringLiteral("Pick at least one day.")))
                .min(1, QStringLiteral("Pick at least one day.")) },
    };
    static const Schema perWeek {
        { "times",
            Type::integer()
                .min(1, QStringLiteral("At least once a week."))
                .max(7, QStringLiteral("At most 7 times a week.")) },
    };
    static const Schema schema {
        { "schedule",
            Type::taggedUnion("type", { { "daily", daily }, { "weekdays", weekdays }, { "perWeek", perWeek } }) },
    };
    return schema;
}

Schema HabitSchemas::habit()
{
    // The schedule field reuses the tagged union, field 0 of schedule(), and adds a daily default;
    // icon defaults to the first offered icon.
    static const Schema schema {
        { "id", Type::text().min(1) },
        { "name",
            Type::text()
                .trimmed()
                .min(1, QStringLiteral("Give the habit a name."))
                .max(NameLimit, QStringLiteral("Keep the name under 60 characters.")) },
        { "icon", Type::text().min(1).max(8).withDefault(icons().constFirst()) },
        { "color",
            Type::text()
                .pattern(QStringLiteral("#[0-9A-Fa-f]{6}"), QStringLiteral("Choose one of the colours."))
                .withDefault(QStringLiteral("#30D158")) },
        { "schedule",
            schedule().field(0).type.withDefault(QVariantMap { { QStringLiteral("type"), QStringLiteral("daily") } }) },
        { "completions", Type::list(Type::date()).withDefault(QVariantList {}) },
        { "archived", Type::boolean().withDefault(false) },
        { "order", Type::number().withDefault(0) },
        { "createdAt", Type::timestamp() },
        { "updatedAt", Type::timestamp() },
    };
    return schema;
}

void HabitSchemas::registerKinds()
{
    records::Catalogue::registerSchema(u"habits", habit());
}

const QStringList &HabitSchemas::icons()
{
    static const QStringList list {
        QStringLiteral("✅"), QStringLiteral("💧"), QStringLiteral("🏃"), QStringLiteral("📚"),
        QStringLiteral("🧘"), QStringLiteral("💪"), QStringLiteral("🥗"), QStringLiteral("😴"),
        QStringLiteral("✍️"), QStringLiteral("🎸"), QStringLiteral("🧹"), QStringLiteral("💊"),
        QStringLiteral("🚭"), QStringLiteral("🌱"), QStringLiteral("🙏"), QStringLiteral("💻"),
    };
    return list;
}

const QStringList &HabitSchemas::colors()
{
    return tasks::TaskSchemas::listColors();
}

QString HabitSchemas::offeredColor(qsizetype existingHabits)
{
    // The index wraps round the list: with eight colours, 3 existing habits give index 4 and 7
    // give index 0.
    return colors().at(int((existingHabits + 1) % colors().size()));
}

QVariantMap HabitSchemas::normaliseSchedule(const QVariantMap &schedule)
{
    const QString type = schedule.value(QStringLiteral("type")).toString();
    // Only `type` and that type's own field are copied, so a stray `times` on a weekdays schedule
    // is dropped; an unknown type keeps just its name.
    QVariantMap result { { QStringLiteral("type"), type } };
    if (type == QLatin1String("weekdays")) {
        QList<int> days;
        for (const QVariant &day : schedule.value(QStringLiteral("days")).toList())
            days.append(day.toInt());
        // Sorting then deduplicating turns [5, 1, 5, 3] into [1, 3, 5]; values are not
        // range-checked here.
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        QVariantList list;
        for (int day : days)
            list.append(day);
        result.insert(QStringLiteral("days"), list);
    } else if (type == QLatin1String("perWeek")) {
        // The weekly target is passed through as given.
        result.insert(QStringLiteral("times"), schedule.value(QStringLiteral("times")));
    }
    return result;
}

} // namespace quillor::habits
