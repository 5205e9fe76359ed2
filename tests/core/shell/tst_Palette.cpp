// The palette: its shortcut, the open flag and query, the rows it shows for
// a query (records from the modules' search kinds, "Go to" destinations,
// create entries, the App group) and what choosing a row does.

#include "GoToCatalogue.h"
#include "SearchText.h"
#include "ShellFixture.h"

#include "Error.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillor;
using namespace quillor::shell;

namespace {

// One row of the palette's model as the tests read it: kind is "item" or "heading" (or another
// kind, such as the line above the create entries), and group is the heading an item sits under.
struct ShownRow
{
    QString kind;
    QString text;
    QString group;
};

// Reads every row through the three roles, in model order, so headings and items stay interleaved
// as shown; a closed palette has no rows and yields an empty list.
QList<ShownRow> rows(const Palette &palette)
{
    QList<ShownRow> list;
    for (int row = 0; row < palette.rowCount(); ++row) {
        const QModelIndex index = palette.index(row);
        list.append({index.data(Palette::KindRole).toString(), index.data(Palette::TextRole).toString(),
                     index.data(Palette::GroupRole).toString()});
    }
    return list;
}

// The items of one group, in order.
QStringList itemsOf(const Palette &palette, const QString &group)
{
    // Only rows of kind "item" count, so the heading row that carries the group's name is never
    // among the items.
    QStringList items;
    for (const ShownRow &row : rows(palette)) {
        if (row.kind == QLatin1String("item") && row.group == group)
            items << row.text;
    }
    return items;
}

// The heading texts in display order, which is the order of the groups; tests use it to check how
// groups are ranked.
QStringList headings(const Palette &palette)
{
    QStringList list;
    for (const ShownRow &row : rows(palette)) {
        if (row.kind == QLatin1String("heading"))
            list << row.text;
    }
    return list;
}

// The first item row with this exact text, whatever its group, or -1 when none is shown; -1 passed
// on to activate is how a test would notice a missing row.
int rowOf(const Palette &palette, const QString &text)
{
    const QList<ShownRow> shown = rows(palette);
    for (int row = 0; row < shown.size(); ++row) {
        if (shown[row].kind == QLatin1String("item") && shown[row].text == text)
            return row;
    }
    return -1;
}

// A search kind over fixed records (title, secondary text), scored the
// shared way.
SearchKind fixedKind(const QString &kind, const QString &heading, const QList<QPair<QString, QString>> &records,
                     const QString &flag = {}, QStringList *opened = nullptr)
{
    // The kind's flag is the settings switch that hides it; an empty flag means the kind is never
    // switched off.
    SearchKind searchKind;
    searchKind.kind = kind;
    searchKind.heading = heading;
    searchKind.flag = flag;
    // The records are captured by value, so the list given by the caller need not outlive the
    // kind; opened is captured as a pointer and must outlive every search.
    searchKind.search = [records, opened](const QString &query) {
        QList<SearchKind::Result> results;
        const QStringList tokens = SearchText::tokens(query);
        for (const auto &[title, secondary] : records) {
            SearchKind::Result result;
            result.title = title;
            // Every record is returned, even with score 0; whether zero-score results are dropped
            // is up to the palette, not this kind.
            result.score = SearchText::score(tokens, title, secondary);
            // Opening a result appends its title to opened, if given, so a test can check which
            // record the palette opened.
            result.open = [opened, title] {
                if (opened)
                    opened->append(title);
            };
            results.append(result);
        }
        return results;
    };
    return searchKind;
}

// A create entry with an empty queryLabel is absent from the "Create" group, and one with an empty
// quickLabel is absent from "Quick create"; "{q}" in queryLabel stands for the query.
CreateEntry createEntry(const QString &id, const QString &queryLabel, const QString &quickLabel,
                        QStringList *ran = nullptr, const QString &flag = {})
{
    CreateEntry entry;
    entry.id = id;
    entry.queryLabel = queryLabel;
    entry.quickLabel = quickLabel;
    entry.flag = flag;
    // Running the entry records "id:query", for example "note:oat milk", so a test sees both which
    // entry ran and the query it was given.
    entry.run = [ran, id](const QString &query) {
        if (ran)
            ran->append(id + QLatin1Char(':') + query);
    };
    return entry;
}

} // namespace

class TestPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toggleShortcut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("toggles");

        // Ctrl and Meta both toggle, so Cmd+K works where Cmd maps to Meta; any extra Shift or
        // Alt, or another key, does not.
        QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier) << true;
        QTest::newRow("Cmd+K (Meta)") << int(Qt::Key_K) << int(Qt::MetaModifier) << true;
        QTest::newRow("Ctrl+Shift+K") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Alt+K") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::AltModifier) << false;
        QTest::newRow("K alone") << int(Qt::Key_K) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << false;
        // The keypad flag is masked out before the modifiers are compared, so Ctrl+K from the
        // keypad still toggles.
        QTest::newRow("keypad modifier is ignored") << int(Qt::Key_K)
                                                    << int(Qt::ControlModifier | Qt::KeypadModifier) << true;
    }

    void toggleShortcut()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, toggles);
        QCOMPARE(Palette::isToggleShortcut(key, modifiers), toggles);
    }

    void closingClearsTheQuery()
    {
        ShellFixture f;
        Palette &palette = *f.palette;
        // A closed palette shows no rows at all, not even the destinations.
        QCOMPARE(palette.rowCount(), 0);
        palette.toggle();
        QVERIFY(palette.isOpen());
        palette.setQuery(QStringLiteral("bills"));
        // Toggling an open palette closes it, and closing drops the query so the next opening
        // starts empty.
        palette.toggle();
        QVERIFY(!palette.isOpen());
        QCOMPARE(palette.query(), QString());
        QCOMPARE(palette.rowCount(), 0);
    }

    void emptyQueryShowsEveryDestinationAndTheAppGroup()
    {
        ShellFixture f;
        f.palette->show();
        // The catalogue count is checked first, so a changed catalogue fails here with a clear
        // message rather than in the row count below.
        QCOMPARE(GoToCatalogue::all().size(), 43);
        const QStringList destinations = itemsOf(*f.palette, QStringLiteral("Go to"));
        QCOMPARE(destinations.size(), 43);
        QCOMPARE(destinations.first(), QStringLiteral("Today (dashboard)"));
        QCOMPARE(destinations.last(), QStringLiteral("Settings"));
        // With no query the App group shows only the lock action, and it is the last group.
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("App")), QStringList{"Lock Quillor"});
        QCOMPARE(headings(*f.palette).last(), QStringLiteral("App"));
        // The first item is current, never a heading.
        QCOMPARE(f.palette->currentRow(), 1);
    }

    void destinationsFollowTheModuleSwitches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("whenOn");

        // Each row's query finds exactly the listed destinations while the flag is on; "kvk"
        // matches a keyword of two business pages, in catalogue order.
        QTest::newRow("zzp") << "zzp" << "businessEnabled" << QStringList{"Business"};
        // The query has two tokens with a double space between them; both must match for a
        // destination to be shown.
        QTest::newRow("several tokens") << "ZZP  work" << "businessEnabled" << QStringList{"Business"};
        QTest::newRow("keyword below business") << "kvk" << "businessEnabled"
                                                << QStringList{"Business", "Business profile"};
        QTest::newRow("groceries") << "boodschappen" << "mealsEnabled" << QStringList{"Shopping list"};
        QTest::newRow("career") << "career" << "careerEnabled"
                                << QStringList{"Career: job applications", "Career: education log",
                                               "Career: courses & certifications"};
        QTest::newRow("dreams") << "bucket" << "goalsEnabled" << QStringList{"Dreams (bucket list)"};
        QTest::newRow("holiday") << "vakantie" << "travelEnabled" << QStringList{"Travel"};
    }

    void destinationsFollowTheModuleSwitches()
    {
        QFETCH(QString, query);
        QFETCH(QString, flag);
        QFETCH(QStringList, whenOn);

        ShellFixture f;
        f.palette->show();
        f.palette->setQuery(query);
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("Go to")), whenOn);

        // Switching off while open hides them at once.
        f.settings.update(QVariantMap{{flag, false}});
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("Go to")), QStringList());
        // With nothing left, row 0 is the "No results" line, and it quotes the trimmed query;
        // inner spaces stay, so "ZZP  work" is quoted as typed.
        QCOMPARE(f.palette->index(0).data(Palette::TextRole).toString(),
                 QStringLiteral("No results for “%1”. Create it instead:").arg(query.trimmed()));
    }

    void everySwitchOffLeavesTheCorePages()
    {
        ShellFixture f;
        f.setAllSwitches(false);
        f.palette->show();
        const QStringList destinations = itemsOf(*f.palette, QStringLiteral("Go to"));
        // Every switch off hides 24 destinations, so 19 of the 43 remain, the core pages.
        QCOMPARE(destinations.size(), 43 - 24);
        for (const char *hidden : {"Goals", "Recipes", "Home", "Wishlist", "Travel", "Business", "Clients",
                                      "Invoices", "Career: education log", "Meter readings"})
            QVERIFY2(!destinations.contains(QLatin1String(hidden)), hidden);
        for (const char *kept : {"Today (dashboard)", "Bills", "Vault", "Vehicles", "Settings"})
            QVERIFY2(destinations.contains(QLatin1String(kept)), kept);
    }

    void choosingADestinationClosesAndNavigates()
    {
        ShellFixture f;
        f.palette->show();
        f.palette->setQuery(QStringLiteral("meter"));
        // "meter" matches one destination, which is current as the first item; activating it
        // closes the palette, clears the query and routes to its path.
        f.palette->activateCurrent();
        QVERIFY(!f.palette->isOpen());
        QCOMPARE(f.palette->query(), QString());
        QCOMPARE(f.router.path(), QStringLiteral("/home/meters"));
    }

    void lockQuillorClosesAndLocks()
    {
        ShellFixture f;
        f.palette->show();
        // The lock action calls the fixture's lock counter once and closes the palette like any
        // other action.
        f.palette->activate(rowOf(*f.palette, QStringLiteral("Lock Quillor")));
        QCOMPARE(f.locks, 1);
        QVERIFY(!f.palette->isOpen());
        // Only without a query.
        f.palette->show();
        // The App group is shown only with an empty query, so typing "lock" does not offer it.
        f.palette->setQuery(QStringLiteral("lock"));
        QCOMPARE(rowOf(*f.palette, QStringLiteral("Lock Quillor")), -1);
    }

    void recordResultsAreRankedWithinAndAcrossKinds()
    {
        ShellFixture f;
        // Scores against "plan": the five "Plan x" titles start with it (5), "elan plan" has it
        // inside (3), "Paint" matches only in its secondary text (1) and "Walk" not at all (0).
        f.modules.addSearchKind(fixedKind(QStringLiteral("task"), QStringLiteral("Tasks"),
                                          {{"Plan b", ""}, {"elan plan", ""}, {"Plan a", ""}, {"Paint", "plan it"},
                                           {"Plan d", ""}, {"Plan c", ""}, {"Plan e", ""}, {"Walk", ""}}));
        // "planning" starts with the token, so the Notes kind's best score is 5, equal to Tasks.
        f.modules.addSearchKind(fixedKind(QStringLiteral("note"), QStringLiteral("Notes"), {{"planning", ""}}));
        // "Rent" matches only in its secondary text, so Bills ranks by a best score of 1.
        f.modules.addSearchKind(fixedKind(QStringLiteral("bill"), QStringLiteral("Bills"), {{"Rent", "plan"}}));
        f.palette->show();
        f.palette->setQuery(QStringLiteral("plan"));

        // Equal scores by title; five per kind; the tag-like secondary match
        // of "Paint" (1) ranks below every title match and falls off.
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("Tasks")),
                 (QStringList{"Plan a", "Plan b", "Plan c", "Plan d", "Plan e"}));
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("Notes")), QStringList{"planning"});
        // Kinds by their best result (5, 5, 1), ties in registration order,
        // then the destinations.
        QCOMPARE(headings(*f.palette), (QStringList{"Tasks", "Notes", "Bills", "Go to"}));
    }

    void diacriticsAreFolded()
    {
        QStringList opened;
        ShellFixture f;
        // The opened list is declared before the fixture so it outlives the fixture and every
        // search kind that points at it.
        f.modules.addSearchKind(
            fixedKind(QStringLiteral("task"), QStringLiteral("Tasks"), {{"elan plan", ""}}, {}, &opened));
        f.palette->show();
        // Folding works both ways: "Élan" and "elan" reduce to the same token, so the title is
        // found and, as the only item, is current.
        f.palette->setQuery(QStringLiteral("Élan"));
        QCOMPARE(itemsOf(*f.palette, QStringLiteral("Tasks")), QStringList{"elan plan"});
        // Activating a record result runs its open callback and closes the palette.
        f.palette->activateCurrent();
        QCOMPARE(opened, QStringList{"elan plan"});
        QVERIFY(!f.palette->isOpen());
    }

    void scoring_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<double>("score");

        // A token at the start of the title scores 5, inside the title 3, only in the secondary
        // text 1; per-token scores are added.
        QTest::newRow("title, starts with it") << "plan" << "Plan trip" << "" << 5.0;
        QTest::newRow("title, inside") << "trip" << "Plan trip" << "" << 3.0;
        QTest::newRow("secondary only") << "home" << "Paint" << "#home" << 1.0;
        // "paint" starts the title (5) and "home" is in the secondary text (1), so 5 + 1 = 6.
        QTest::newRow("two tokens, mixed") << "paint home" << "Paint wall" << "#home" << 6.0;
        // One token that matches nowhere makes the whole score 0, even though "paint" matches the
        // title.
        QTest::newRow("one token missing") << "paint garage" << "Paint wall" << "#home" << 0.0;
        QTest::newRow("folded both ways") << "CAFE" << "Café visit" << "" << 5.0;
        // A blank query has no tokens and scores 0 against anything.
        QTest::newRow("blank query") << "   " << "Anything" << "" << 0.0;
    }

    void scoring()
    {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, secondary);
        QFETCH(double, score);
        QCOMPARE(SearchText::score(SearchText::tokens(query), title, secondary), score);
    }

    void snippetWindows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("snippet");

        // 100 dots, so texts with a hit in the middle are far longer than the 70-character window.
        const QString dots = QString(100, QLatin1Char('.'));
        // Runs of white space, newlines included, become single spaces and the ends are trimmed; a
        // text within 70 characters is returned whole.
        QTest::newRow("short, white space folded") << "  Buy\n\n  oat   milk " << "milk" << "Buy oat milk";
        QTest::newRow("hit at the start: cut at the end only")
            << "Needle first " + dots << "needle" << ("Needle first " + dots).left(70) + "…";
        // The text is 112 characters and the hit starts at 106; a window from 83 would run past
        // the end, so it is moved back to the last 70 characters and only the start gets an
        // ellipsis.
        QTest::newRow("hit at the end: clamped, cut at the start only")
            << dots + " last needle" << "needle" << "…" + (dots + " last needle").right(70);
        // The window starts 23 characters before the hit.
        QTest::newRow("hit in the middle: cut at both ends")
            << dots + "needle" + dots << "needle" << "…" + (dots + "needle" + dots).mid(100 - 23, 70) + "…";
        // Tokens are tried in query order: "gamma" is absent, so the window follows "alpha", even
        // though "beta" comes earlier in the text.
        QTest::newRow("first token in query order that occurs")
            << dots + "beta" + dots + "alpha" << "gamma alpha beta" << "…" + (dots + "beta" + dots + "alpha").right(70);
        // Without a hit the window is the text's first 70 characters, with an ellipsis only at the
        // end.
        QTest::newRow("no hit: the first 70 characters")
            << "Nothing here " + dots << "absent" << ("Nothing here " + dots).left(70) + "…";
        // The hit starts at 101 (100 dots and a space), so the window starts at 78; the original
        // "Café" is kept in the snippet.
        QTest::newRow("hit found through diacritics") << dots + " Café " + dots << "cafe"
                                                      << "…" + (dots + " Café " + dots).mid(101 - 23, 70) + "…";
    }

    void snippetWindows()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, snippet);
        QCOMPARE(SearchText::snippet(text, SearchText::tokens(query), 70), snippet);
    }

    void switchedOffKindsAreNotSearched()
    {
        ShellFixture f;
        int searches = 0;
        SearchKind kind = fixedKind(QStringLiteral("recipe"), QStringLiteral("Recipes"), {{"Pancakes", ""}},
                                    QStringLiteral("mealsEnabled"));
        // The original search is wrapped so the test counts calls; a switched-off kind must not be
        // called at all, not just have its results hidden.
        const auto search = kind.search;
        kind.search = [&searches, search](const QString &query) {
            ++searches;
            return search(query);
        };
        f.modules.addSearchKind(kind);
        f.settings.update(QVariantMap{{"mealsEnabled", false}});
        f.palette->show();
        f.palette->setQuery(QStringLiteral("pancakes"));
        QCOMPARE(searches, 0);
        QVERIFY(!headings(*f.palette).contains("Recipes"));
    }

    void createEntriesFollowTheirOrderAndTheQuery()
    {
        QStringList ran;
        ShellFixture f;
        // Registered out of order, as modules arrive.
        f.modules.addCreateEntry(createEntry("checklist", "New checklist template “{q}”", "New checklist template", &ran));
        f.modules.addCreateEntry(createEntry("shopping", "Add “{q}” to the shopping list", "", &ran, "mealsEnabled"));
        f.modules.addCreateEntry(createEntry("note", "New note “{q}”", "New note", &ran));
        f.modules.addCreateEntry(createEntry("habit", "", "New habit", &ran));
        f.modules.addCreateEntry(createEntry("task", "Add task “{q}”", "New task", &ran));
        CreateEntry fuel = createEntry("fuel", "", "Log fuel or charging", &ran);
        bool haveVehicle = false;
        // The fuel entry's availability is read from haveVehicle; while it returns false the entry
        // is left out.
        fuel.available = [&haveVehicle] { return haveVehicle; };
        f.modules.addCreateEntry(fuel);

        f.palette->show();
        // Shopping has no quick label and fuel is not available yet, so four entries are shown.
        QCOMPARE(itemsOf(*f.palette, "Quick create"),
                 (QStringList{"New task", "New note", "New habit", "New checklist template"}));
        haveVehicle = true;
        // Availability is read again on opening, so the palette is closed and shown again after
        // the change.
        f.palette->close();
        f.palette->show();
        QCOMPARE(itemsOf(*f.palette, "Quick create").last(), QStringLiteral("Log fuel or charging"));

        // The query is trimmed before it replaces "{q}", so the labels read "oat milk" without the
        // outer spaces.
        f.palette->setQuery(QStringLiteral("  oat milk "));
        // Habit and fuel have no query label, so they are absent from "Create"; the shopping entry
        // is shown while its flag is on.
        QCOMPARE(itemsOf(*f.palette, "Create"),
                 (QStringList{"Add task “oat milk”", "New note “oat milk”", "Add “oat milk” to the shopping list",
                              "New checklist template “oat milk”"}));
        QCOMPARE(headings(*f.palette).last(), QStringLiteral("Create"));
        // No records and no destinations: the line above the create entries.
        QCOMPARE(f.palette->index(0).data(Palette::TextRole).toString(),
                 QStringLiteral("No results for “oat milk”. Create it instead:"));

        // Switching the meals flag off removes the shopping entry from the open palette.
        f.settings.update(QVariantMap{{"mealsEnabled", false}});
        QVERIFY(!itemsOf(*f.palette, "Create").contains("Add “oat milk” to the shopping list"));

        f.palette->activate(rowOf(*f.palette, QStringLiteral("New note “oat milk”")));
        // The entry runs with the trimmed query, recorded as id:query.
        QCOMPARE(ran, QStringList{"note:oat milk"});
    }

    void aFailingActionShowsItsErrorToast()
    {
        ShellFixture f;
        CreateEntry entry = createEntry("task", "Add task “{q}”", "New task");
        // The run callback throws a locked error, standing for any failing action.
        entry.run = [](const QString &) { throw Error::locked(); };
        f.modules.addCreateEntry(entry);
        f.palette->show();
        f.palette->setQuery(QStringLiteral("x"));
        f.palette->activate(rowOf(*f.palette, QStringLiteral("Add task “x”")));
        // The palette still closes, and the error's message is shown in an error toast instead of
        // leaving the exception unhandled.
        QVERIFY(!f.palette->isOpen());
        QCOMPARE(f.toasts.lastKind(), QStringLiteral("error"));
        QCOMPARE(f.toasts.lastMessage(), Error::locked().message());
    }

    void keyboardMovesOverItemsOnly()
    {
        ShellFixture f;
        f.modules.addCreateEntry(createEntry("task", "Add task “{q}”", "New task"));
        f.palette->show();
        // "bills" gives one destination and, with no record match, the create entry; the first
        // item is current.
        f.palette->setQuery(QStringLiteral("bills"));
        // Go to: Bills; Create: Add task. Headings are skipped.
        QCOMPARE(f.palette->index(f.palette->currentRow()).data(Palette::TextRole).toString(),
                 QStringLiteral("Bills"));
        f.palette->moveCurrent(1);
        QCOMPARE(f.palette->index(f.palette->currentRow()).data(Palette::TextRole).toString(),
                 QStringLiteral("Add task “bills”"));
        // Moving past the last item keeps the current row on it rather than wrapping.
        f.palette->moveCurrent(1);
        QCOMPARE(f.palette->index(f.palette->currentRow()).data(Palette::TextRole).toString(),
                 QStringLiteral("Add task “bills”"));
        // A step of -5 is clamped to the first item instead of landing on the heading above it.
        f.palette->moveCurrent(-5);
        QCOMPARE(f.palette->index(f.palette->currentRow()).data(Palette::TextRole).toString(),
                 QStringLiteral("Bills"));
        // A heading cannot be made current.
        f.palette->setCurrentRow(0);
        QCOMPARE(f.palette->index(f.palette->currentRow()).data(Palette::TextRole).toString(),
                 QStringLiteral("Bills"));
    }
};

QTEST_GUILESS_MAIN(TestPalette)
#include "tst_Palette.moc"
