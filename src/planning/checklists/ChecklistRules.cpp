/*
 * Stateless helpers over checklist records: building a new run map from a template, counting a
 * run's progress and a template's items, and formatting durations, copy names, schedule lines and
 * counted words. Nothing is stored between calls; the caller passes in the time, the week start
 * and the date formatters.
 */
#include "ChecklistRules.h"

#include "ChecklistSchemas.h"
#include "Recurrence.h"

#include <cmath>

namespace quillor::checklists {

using records::Record;
using records::Value;

// Only items with non-blank text are copied, trimmed and not done. A section is skipped only when
// it has no such items and a blank title, so a titled section with no items still appears.
QVariantMap ChecklistRules::runFromTemplate(const Record &checklistTemplate, qint64 nowMs,
                                            const std::optional<QDate> &scheduledFor)
{
    QVariantList sections;
    for (const Value &sectionValue : checklistTemplate.list(TemplateSections)) {
        const Record section = sectionValue.toRecord();
        QVariantList items;
        for (const Value &itemValue : section.list(SectionItems)) {
            const Record item = itemValue.toRecord();
            const QString text = item.text(ItemText).trimmed();
            if (text.isEmpty())
                continue;
            items.append(QVariantMap {
                { QStringLiteral("id"), item.text(ItemId) },
                { QStringLiteral("text"), text },
                { QStringLiteral("done"), false },
                { QStringLiteral("doneAt"), QVariant::fromValue(nullptr) },
            });
        }
        const QString title = section.text(SectionTitle);
        if (items.isEmpty() && title.trimmed().isEmpty())
            continue;
        sections.append(QVariantMap {
            { QStringLiteral("id"), section.text(SectionId) },
            { QStringLiteral("title"), title },
            { QStringLiteral("items"), items },
        });
    }
    // startedAt is the text form of Value::timestamp(nowMs); completedAt starts null and status
    // starts "open".
    const Value now = Value::timestamp(nowMs);
    return {
        { QStringLiteral("templateId"), checklistTemplate.id() },
        { QStringLiteral("name"), checklistTemplate.text(TemplateName) },
        { QStringLiteral("color"), checklistTemplate.text(TemplateColor) },
        { QStringLiteral("sections"), sections },
        { QStringLiteral("status"), QStringLiteral("open") },
        { QStringLiteral("scheduledFor"),
          scheduledFor ? QVariant(scheduledFor->toString(Qt::ISODate)) : QVariant::fromValue(nullptr) },
        { QStringLiteral("note"), QString() },
        { QStringLiteral("startedAt"), now.toString() },
        { QStringLiteral("completedAt"), QVariant::fromValue(nullptr) },
    };
}

Progress ChecklistRules::progress(const Record &run)
{
    Progress result;
    // Counts every item in the run, without the blank-text filter that itemCount uses; runs built
    // by runFromTemplate contain no blank items.
    for (const Value &sectionValue : run.list(RunSections)) {
        for (const Value &itemValue : sectionValue.toRecord().list(SectionItems)) {
            ++result.total;
            if (itemValue.toRecord().boolean(ItemDone))
                ++result.done;
        }
    }
    return result;
}

int ChecklistRules::itemCount(const Record &checklistTemplate)
{
    int count = 0;
    for (const Value &sectionValue : checklistTemplate.list(TemplateSections)) {
        for (const Value &itemValue : sectionValue.toRecord().list(SectionItems)) {
            if (!itemValue.toRecord().text(ItemText).trimmed().isEmpty())
                ++count;
        }
    }
    return count;
}

QString ChecklistRules::duration(qint64 fromMs, qint64 toMs)
{
    // A timestamp of 0 or below counts as unknown and gives the shortest wording.
    if (fromMs <= 0 || toMs <= 0)
        return QStringLiteral("under a minute");
    // Rounds to the nearest minute: 29 s gives "under a minute", 150 min gives "2 h 30 min", and
    // 60 h gives llround(2.5) = 3, so "3 days". A negative span also reads "under a minute".
    const qint64 minutes = std::llround(double(toMs - fromMs) / 60000.0);
    if (minutes < 1)
        return QStringLiteral("under a minute");
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours < 48)
        return rest > 0 ? QStringLiteral("%1 h %2 min").arg(hours).arg(rest) : QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 days").arg(std::llround(double(hours) / 24.0));
}

QString ChecklistRules::copyName(const QString &name)
{
    // Leaves room for the 7 characters of " (copy)", so the result stays within NameLimit.
    constexpr qsizetype keep = ChecklistSchemas::NameLimit - 7;
    qsizetype cut = qMin(name.size(), keep);
    // Never leave half of a surrogate pair at the end.
    if (cut > 0 && cut < name.size() && name.at(cut - 1).isHighSurrogate())
        --cut;
    return name.left(cut) + QStringLiteral(" (copy)");
}

QString ChecklistRules::scheduleLine(const Record &checklistTemplate, int weekStartsOn,
                                     const std::function<QString(const QDate &)> &formatDate,
                                     const std::function<QString(const QDate &)> &relativeDay)
{
    const auto schedule = ChecklistSchemas::scheduleOf(checklistTemplate);
    if (!schedule)
        return {};
    // Ended is checked before paused, so a schedule that is both reads "Schedule finished".
    if (recurrence::scheduleEnded(*schedule))
        return QStringLiteral("Schedule finished");
    if (schedule->paused)
        return QStringLiteral("Schedule paused");
    return recurrence::summary(schedule->recurrence, weekStartsOn, formatDate) + QStringLiteral(" · next: ")
        + relativeDay(schedule->nextDate);
}

QString ChecklistRules::count(int n, const QString &word)
{
    // count(1, "item") gives "1 item", and count(0, "item") gives "0 items".
    return QStringLiteral("%1 %2%3").arg(n).arg(word, n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace quillor::checklists
