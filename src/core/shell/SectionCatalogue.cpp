/*
 * Holds the application's fixed set of top-level sections and turns the user's settings into what
 * the navigation shows. all() owns one static table, which find(), flagForPath() and visible()
 * walk. isEnabled() maps a flag name to the matching boolean in Settings. switchedOffNotice()
 * combines flagForPath() and isEnabled() to choose the message that replaces a page whose module
 * is off. visible() merges the stored navOrder with the table's default order. Nothing here is
 * mutable, so every call reads the same table.
 */
#include "SectionCatalogue.h"

#include "Settings.h"

#include <QSet>

namespace quillor::shell {

QVariantMap Section::toVariantMap() const
{
    // Keys are the member names. group stays a bool, and empty strings stay empty, so a reader of
    // the map can test colour, flag or countHint for emptiness as the struct does.
    return {
        {QStringLiteral("id"), id},         {QStringLiteral("path"), path},
        {QStringLiteral("label"), label},   {QStringLiteral("title"), title},
        {QStringLiteral("hint"), hint},     {QStringLiteral("colour"), colour},
        {QStringLiteral("flag"), flag},     {QStringLiteral("icon"), icon},
        {QStringLiteral("group"), group},   {QStringLiteral("countHint"), countHint},
    };
}

const QList<Section> &SectionCatalogue::all()
{
    // Each row fills the members in declaration order: id, path, label, title, hint, colour, flag,
    // icon, group, countHint. The row order is the default navigation order. A row with a
    // non-empty flag is a section that a module switch can hide. The list is built once on the
    // first call and never changes, so pointers handed out by find() stay valid.
    static const QList<Section> sections{
        {"today", "/", "Today", "Today (dashboard)", "Your dashboard", "", "", "sun", false, ""},
        {"habits", "/habits", "Habits", "Habits", "Daily habits and streaks", "#30D158", "", "circle-check", false,
         "Habits left to do today"},
        {"goals", "/goals", "Goals", "Dreams & Goals", "Goals, bucket list, vision and letters", "#FF9F0A",
         "goalsEnabled", "target", false, ""},
        {"checklists", "/checklists", "Checklists", "Checklists", "Reusable templates, runs and history", "#34C759",
         "", "list-checks", false, "Checklists in progress"},
        {"journal", "/journal", "Journal", "Journal", "Mood, gratitude and weekly reviews", "#BF5AF2", "",
         "notebook-pen", false, ""},
        {"notes", "/notes", "Notes", "Notes", "Markdown notes in folders", "#E5B800", "", "sticky-note", false, ""},
        {"deadlines", "/deadlines", "Deadlines", "Deadlines", "Renewals, returns and expiry dates", "#FF375F", "",
         "calendar-clock", false, "Deadlines coming up or overdue"},
        {"media", "/media", "Reading & Media", "Reading & Media",
         "Books, films, series, podcasts and your reading goal", "#FF9F0A", "", "library", false, ""},
        {"meals", "/meals", "Meals", "Meals & groceries", "Recipes, weekly meal plan and shopping list", "#FF9F0A",
         "mealsEnabled", "utensils", false, "Items left on the shopping list"},
        {"career", "/career", "Career", "Career & learning", "Job applications, education log and courses",
         "#0A84FF", "careerEnabled", "briefcase", false, ""},
        {"home", "/home", "Home", "Home", "Maintenance, appliances, meters and contracts", "#AC8E68", "homeEnabled",
         "house", false, "Home jobs, contracts and warranties due in the next 14 days"},
        {"vault", "/vault", "Vault", "Vault (documents)", "IDs, warranties, policies and documents", "#64D2FF", "",
         "shield-check", false, "Documents expiring soon"},
        {"travel", "/travel", "Travel", "Travel", "Trips, bookings, itinerary and packing lists", "#40C8E0",
         "travelEnabled", "plane", false, ""},
        {"wishlist", "/wishlist", "Wishlist", "Wishlist", "Big purchases, saving up and cooling-off", "#FF2D55",
         "wishlistEnabled", "gift", false, ""},
        {"vehicles", "/vehicles", "Vehicles", "Vehicles", "Fuel & charging, APK, service and tyres", "#FF453A", "",
         "car", false, "Vehicle reminders due in the next 14 days"},
        {"business", "/business", "Business", "Business admin", "Hours, invoices, expenses and BTW (ZZP)", "#5E5CE6",
         "businessEnabled", "building-2", false, "Overdue invoices"},
        {"tasks", "/tasks", "Tasks", "Tasks (smart views and lists)", "Today, upcoming and your lists", "#0A84FF", "",
         "list-todo", true, ""},
        {"finance", "/finance", "Finance", "Finance (overview, bills, budgets)", "Bills and budgets", "#30D158", "",
         "wallet", true, ""},
    };
    return sections;
}

const Section *SectionCatalogue::find(const QString &id)
{
    // A linear scan over the small table. The pointer returned points into the static list, not
    // into a copy.
    for (const Section &section : all()) {
        if (section.id == id)
            return &section;
    }
    return nullptr;
}

bool SectionCatalogue::isEnabled(const QString &flag, const settings::Settings &settings)
{
    // A section with no flag has no switch and is always shown.
    if (flag.isEmpty())
        return true;
    // Each known flag name maps to one Settings member. A new switchable section needs a branch
    // here, or its flag falls through to the final true and the section can never be hidden.
    if (flag == QLatin1String("businessEnabled"))
        return settings.businessEnabled;
    if (flag == QLatin1String("mealsEnabled"))
        return settings.mealsEnabled;
    if (flag == QLatin1String("goalsEnabled"))
        return settings.goalsEnabled;
    if (flag == QLatin1String("homeEnabled"))
        return settings.homeEnabled;
    if (flag == QLatin1String("travelEnabled"))
        return settings.travelEnabled;
    if (flag == QLatin1String("wishlistEnabled"))
        return settings.wishlistEnabled;
    if (flag == QLatin1String("careerEnabled"))
        return settings.careerEnabled;
    return true;
}

QString SectionCatalogue::flagForPath(const QString &path)
{
    for (const Section &section : all()) {
        // Sections without a flag are skipped. Otherwise Today at "/" would come close to claiming
        // every path, and a path under a section without a switch must yield no flag.
        if (section.flag.isEmpty())
            continue;
        // Comparing against path + "/" keeps a prefix from matching a longer segment:
        // "/home/meters" falls under "/home", but "/homework" does not.
        if (path == section.path || path.startsWith(section.path + QLatin1Char('/')))
            return section.flag;
    }
    return {};
}

QVariantMap SectionCatalogue::switchedOffNotice(const QString &path, const settings::Settings &settings)
{
    const QString flag = flagForPath(path);
    // The empty map covers two cases: a path no module governs, and a module that is switched on.
    if (flag.isEmpty() || isEnabled(flag, settings))
        return {};
    struct Notice {
        const char *flag;
        const char *title;
        const char *text;
    };
    // One message per switchable flag in the table. A flag without an entry here gets the empty
    // map at the end, so a page would show itself even though its module is off.
    static constexpr Notice notices[] = {
        {"businessEnabled", "Business admin is switched off",
         "Turn it back on under Settings › Modules. Your business data is kept."},
        {"goalsEnabled", "Dreams & Goals is switched off",
         "Turn it back on under Settings › Modules. Your goals and dreams are kept."},
        {"mealsEnabled", "Meals is switched off",
         "Turn it back on under Settings › Modules. Your recipes and lists are kept."},
        {"careerEnabled", "Career is switched off",
         "Turn it back on under Settings › Modules. Your applications, education log and courses are kept."},
        {"homeEnabled", "Home is switched off", "Turn it back on under Settings › Modules. Your home data is kept."},
        {"travelEnabled", "Travel is switched off", "Turn it back on under Settings › Modules. Your trips are kept."},
        {"wishlistEnabled", "Wishlist is switched off", "Turn it back on under Settings › Modules. Your list is kept."},
    };
    for (const Notice &notice : notices) {
        if (flag == QLatin1String(notice.flag))
            return {{QStringLiteral("title"), QString::fromUtf8(notice.title)},
                    {QStringLiteral("text"), QString::fromUtf8(notice.text)}};
    }
    return {};
}

QList<Section> SectionCatalogue::visible(const settings::Settings &settings)
{
    QList<Section> result;
    QSet<QString> seen;
    // take() skips ids unknown to the table and ids already handled. seen records an id even when
    // its section is switched off, so the default-order pass below does not consider it again.
    const auto take = [&](const QString &id) {
        const Section *section = find(id);
        if (!section || seen.contains(id))
            return;
        seen.insert(id);
        if (isEnabled(section->flag, settings))
            result.append(*section);
    };
    // The user's order comes first. Example: navOrder ["notes", "today", "notes", "bogus"] with
    // every module on yields notes, today, then habits, goals and the rest in table order; the
    // repeated "notes" and the unknown "bogus" are ignored.
    for (const QString &id : settings.navOrder)
        take(id);
    // This second pass appends every section missing from navOrder, in table order, so a section
    // added to the table still appears for users whose stored order predates it.
    for (const Section &section : all())
        take(section.id);
    return result;
}

} // namespace quillor::shell
