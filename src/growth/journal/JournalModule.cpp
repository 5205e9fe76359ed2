/*
 * Registers the journal in the shell: the JournalPage singleton, two routes sharing one QML
 * screen, a hook that flushes the page, a create entry for today's entry, and a search over
 * entries. Each entry's id is its date, which gives both its search title and its route, so a
 * change of date format refolds the index.
 */
#include "JournalModule.h"

#include "Formats.h"
#include "GrowthSchemas.h"
#include "JournalPage.h"
#include "JournalStore.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::journal {

using shell::SearchIndex;

JournalModule::JournalModule(JournalStore &store, const tasks::TaskStore &tasks, const habits::HabitStore &habits,
                             const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                             shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_page(new JournalPage(store, tasks, habits, formats, toasts, this))
{
    // One screen serves both routes; the date route opens a specific day.
    const QUrl screen(QStringLiteral("qrc:/qt/qml/Quillor/Journal/qml/JournalPage.qml"));
    modules.addScreen(QStringLiteral("/journal"), screen);
    modules.addScreen(QStringLiteral("/journal/:date"), screen);
    // The hook flushes the page, the same as flush().
    modules.addShellHooks({}, [this] { m_page->flush(); });

    modules.addCreateEntry({ QStringLiteral("journal"), QString(), QStringLiteral("Write today's journal"),
        QStringLiteral("notebook-pen"), QString(), {},
        [&router, &formats](const QString &) { router.navigate(QStringLiteral("/journal/") + formats.today()); } });

    // An entry is titled by its day; its text, gratitude lines and review
    // answers are searched. The titles follow the date format.
    auto *entries = new shell::SearchIndex(store, 0, [&formats](const SearchIndex::Kinds &) {
        // The factory ignores the kinds and returns the texts function: title first, then the
        // combined body text.
        return [&formats](const records::Record &entry) {
            return shell::SearchIndex::Texts { entryTitle(formats, entry), searchedText(entry) };
        };
    }, {}, this);
    // Titles embed the formatted date, so every entry is refolded when the formats change.
    connect(&formats, &settings::Formats::changed, entries, &shell::SearchIndex::refoldAll);
    modules.addSearchKind({ QStringLiteral("journal"), QStringLiteral("Journal"), QStringLiteral("notebook-pen"),
        QString(), [entries, &router, &formats](const QString &query) {
            // The query's tokens are split once and reused for each result's snippet.
            const QStringList tokens = shell::SearchText::tokens(query);
            return entries->find(query, [&router, &formats, &tokens](const records::Record &entry) -> shell::SearchKind::Result {
                const QString text = entry.text(growth::JournalField::Text).trimmed();
                const QString date = entry.id();
                // An entry whose text is blank after trimming gets "Journal entry" instead of a
                // snippet; the date is copied into the navigation callback.
                return { entryTitle(formats, entry),
                    text.isEmpty() ? QStringLiteral("Journal entry") : shell::SearchText::snippet(text, tokens, 70), QString(),
                    0, [date, &router] { router.navigate(QStringLiteral("/journal/") + date); } };
            });
        } });
}

QString JournalModule::entryTitle(const settings::Formats &formats, const records::Record &entry)
{
    // For example, "Journal: " followed by the entry id formatted as a date.
    return QStringLiteral("Journal: ") + formats.date(entry.id());
}

QString JournalModule::searchedText(const records::Record &entry)
{
    namespace JF = growth::JournalField;
    namespace RF = growth::ReviewField;
    // Gathers the text, each gratitude line and the four review answers; an entry with text
    // "Rain", one gratitude line "tea" and no review yields "Rain\ntea".
    QStringList parts { entry.text(JF::Text) };
    if (entry.at(JF::Gratitude).listSize() > 0) {
        for (const records::Value &line : entry.list(JF::Gratitude))
            parts.append(line.toString());
    }
    // The review is read only when present, so its answers are never taken from an empty value.
    if (!entry.at(JF::Review).isEmptyValue()) {
        const records::Record review = entry.at(JF::Review).toRecord();
        for (int answer : { RF::Wins, RF::Challenges, RF::Lessons, RF::Focus })
            parts.append(review.text(answer));
    }
    // Empty parts are dropped so the join leaves no blank lines.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

void JournalModule::registerQmlSingletons()
{
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Journal", m_page);
}

void JournalModule::flush()
{
    m_page->flush();
}

} // namespace quillor::journal
