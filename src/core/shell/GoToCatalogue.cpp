/*
 * Supplies the palette's fixed list of jump destinations and filters it for a query. all builds
 * the table once and returns it by reference. matches tests each query token against the label and
 * keywords. visible walks all in order and keeps the entries whose module, looked up through
 * SectionCatalogue from the entry's path, is enabled in the given settings and that also match the
 * query.
 */
#include "GoToCatalogue.h"

#include "SectionCatalogue.h"

#include "Settings.h"

#include <QRegularExpression>

namespace quillor::shell {

const QList<GoToCatalogue::Entry> &GoToCatalogue::all()
{
    // A function-local static, built on the first call and kept for the program's life. The fields
    // are label, keywords, path and icon, in that order. The order here is also the order in which
    // visible returns its results.
    static const QList<Entry> entries{
        {"Today (dashboard)", "home start", "/", "sun"},
        {"Today's tasks", "", "/tasks/today", "list-todo"},
        {"Upcoming tasks", "", "/tasks/upcoming", "calendar-days"},
        {"Inbox", "", "/tasks/inbox", "inbox"},
        {"All tasks", "", "/tasks/all", "list"},
        {"Habits", "", "/habits", "circle-check"},
        {"Goals", "", "/goals", "target"},
        {"Dreams (bucket list)", "bucket list wishes", "/goals/dreams", "sparkles"},
        {"Vision & Wheel of Life", "life areas wheel theme", "/goals/vision", "compass"},
        {"Letters to future self", "time capsule", "/goals/letters", "mail"},
        {"Achievements", "trophy achieved", "/goals/achievements", "trophy"},
        {"Checklists", "templates packing routine", "/checklists", "list-checks"},
        {"Journal", "diary mood", "/journal", "notebook-pen"},
        {"Notes", "", "/notes", "sticky-note"},
        {"Deadlines", "life admin renewal expiry tax insurance yearly overview", "/deadlines", "calendar-clock"},
        {"Reading & Media", "books films movies series tv podcasts reading list watchlist", "/media", "library"},
        {"Finance overview", "money", "/finance", "wallet"},
        {"Bills", "subscriptions", "/finance/bills", "receipt"},
        {"Budgets", "", "/finance/budgets", "piggy-bank"},
        {"Recipes", "meals food cooking", "/meals", "utensils"},
        {"Meal plan", "meals week planner food", "/meals/plan", "calendar-range"},
        {"Shopping list", "groceries boodschappen", "/meals/shopping", "shopping-basket"},
        {"Career: job applications", "jobs vacancies kanban interview", "/career", "briefcase"},
        {"Career: education log", "pe cpd professional hours learning", "/career/education", "graduation-cap"},
        {"Career: courses & certifications", "learning certificate expiry", "/career/courses", "award"},
        {"Home", "house huis maintenance upkeep", "/home", "house"},
        {"Appliances", "warranty manual", "/home/appliances", "washing-machine"},
        {"Meter readings", "electricity gas water solar meterstand energy", "/home/meters", "gauge"},
        {"Contracts", "energy internet provider notice cancel", "/home/contracts", "file-signature"},
        {"Vault", "documents passport id warranty insurance papers", "/vault", "shield-check"},
        {"Wishlist", "wish buy purchase saving verlanglijst", "/wishlist", "gift"},
        {"Travel", "trips holiday vacation vakantie flights hotel packing", "/travel", "plane"},
        {"Vehicles", "car auto fuel charging apk mot tyres", "/vehicles", "car"},
        {"Business", "zzp work kvk admin", "/business", "building-2"},
        {"Invoices", "factuur facturen business", "/business/invoices", "file-text"},
        {"Time tracking", "hours uren timer timesheet", "/business/time", "timer"},
        {"Clients", "klanten customers", "/business/clients", "users"},
        {"Business expenses", "kosten bonnetjes receipts", "/business/expenses", "receipt-text"},
        {"BTW & hours overview", "vat btw aangifte quarter kwartaal urencriterium", "/business/reports",
         "chart-column"},
        {"Business profile", "kvk btw iban logo invoice number", "/business/profile", "id-card"},
        {"Backup & export", "import restore csv ics calendar sqlite sql database json", "/data", "hard-drive-download"},
        {"Sync", "server vps nas postgres postgresql devices cloud", "/sync", "refresh-cw"},
        {"Settings", "preferences theme", "/settings", "settings"},
    };
    return entries;
}

bool GoToCatalogue::matches(const Entry &entry, const QString &query)
{
    // Static, so the pattern is compiled only once. Splitting on runs of white space with
    // SkipEmptyParts drops leading, trailing and repeated blanks, so a query of only spaces gives
    // no tokens and matches every entry.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    const QStringList tokens = query.toLower().split(whiteSpace, Qt::SkipEmptyParts);
    // Each token is a plain substring test, not a word match. For "Bills", the query "bill sub"
    // passes because "bill" is in the label and "sub" is in "subscriptions". Lower-casing both
    // sides makes the test case-insensitive.
    const QString haystack = (entry.label + QLatin1Char(' ') + entry.keywords).toLower();
    for (const QString &token : tokens) {
        if (!haystack.contains(token))
            return false;
    }
    return true;
}

QList<GoToCatalogue::Entry> GoToCatalogue::visible(const QString &query, const settings::Settings &settings)
{
    QList<Entry> result;
    for (const Entry &entry : all()) {
        // The module switch comes from the entry's path, so a destination is hidden together with
        // the rest of its module's pages.
        if (SectionCatalogue::isEnabled(SectionCatalogue::flagForPath(entry.path), settings) && matches(entry, query))
            result.append(entry);
    }
    return result;
}

} // namespace quillor::shell
