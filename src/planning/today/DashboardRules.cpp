/*
 * Holds the fixed catalogue of dashboard widgets and pure functions over a DashboardLayout. Each
 * function returns a changed copy of the layout, or the input unchanged when the request does not
 * apply. Order and hidden are separate lists, so hiding keeps a widget's place, and visible()
 * filters the order by hidden.
 */
#include "DashboardRules.h"

namespace quillor::today {

using settings::DashboardLayout;

const QList<WidgetInfo> &DashboardRules::catalogue()
{
    // Function-local static, built once on the first call. The pointers info() returns point into
    // it and stay valid, because the list is never changed.
    static const QList<WidgetInfo> widgets {
        { QStringLiteral("greeting"), QStringLiteral("Greeting"),
          QStringLiteral("Hello, the date and a summary of your day"), QStringLiteral("#FF9F0A") },
        { QStringLiteral("tasks"), QStringLiteral("Today's tasks"),
          QStringLiteral("Tasks due today and overdue, with quick add"), QStringLiteral("#0A84FF") },
        { QStringLiteral("habits"), QStringLiteral("Habits"), QStringLiteral("Habits to check off today"),
          QStringLiteral("#30D158") },
        { QStringLiteral("bills"), QStringLiteral("Bills due soon"),
          QStringLiteral("Overdue bills and bills due in the next 7 days"), QStringLiteral("#FF453A") },
        { QStringLiteral("deadlines"), QStringLiteral("Deadlines"),
          QStringLiteral("Life admin deadlines you asked to be reminded of"), QStringLiteral("#FF375F") },
        { QStringLiteral("media"), QStringLiteral("Reading & Media"),
          QStringLiteral("What you're reading, watching and listening to, and your reading goal"),
          QStringLiteral("#FF9F0A") },
        { QStringLiteral("checklists"), QStringLiteral("Checklists"),
          QStringLiteral("Checklists in progress, including ones a schedule started today"),
          QStringLiteral("#34C759") },
        { QStringLiteral("vehicles"), QStringLiteral("Vehicles"),
          QStringLiteral("APK, service, tyres and insurance due in the next 30 days. Only shown once you add a "
                         "vehicle."),
          QStringLiteral("#FF453A") },
        { QStringLiteral("business"), QStringLiteral("Business"),
          QStringLiteral("Timer and open or overdue invoices. Only shown when business admin is on and has data."),
          QStringLiteral("#5E5CE6") },
        { QStringLiteral("meals"), QStringLiteral("Meals"),
          QStringLiteral("Today's planned meals and what's left on the shopping list. Only shown when Meals is on."),
          QStringLiteral("#FF9F0A") },
        { QStringLiteral("career"), QStringLiteral("Career"),
          QStringLiteral("Next steps for job applications, expiring certificates and your PE hours. Only shown when "
                         "Career is on and has data."),
          QStringLiteral("#0A84FF") },
        { QStringLiteral("home"), QStringLiteral("Home"),
          QStringLiteral("Maintenance due, contract notice dates and warranties ending in the next 30 days. Only "
                         "shown when Home is on."),
          QStringLiteral("#AC8E68") },
        { QStringLiteral("vault"), QStringLiteral("Vault"),
          QStringLiteral("IDs, warranties and policies that expire soon"), QStringLiteral("#64D2FF") },
        { QStringLiteral("travel"), QStringLiteral("Travel"),
          QStringLiteral("Your next trip: countdown, packing and passport warnings. Only shown when Travel is on."),
          QStringLiteral("#40C8E0") },
        { QStringLiteral("wishlist"), QStringLiteral("Wishlist"),
          QStringLiteral("Top wishes and how much you have saved. Only shown when Wishlist is on."),
          QStringLiteral("#FF2D55") },
        { QStringLiteral("goals"), QStringLiteral("Dreams & Goals"),
          QStringLiteral("This year's theme, goal progress, check-ins due and letters ready to open. Only shown "
                         "when Dreams & Goals is on."),
          QStringLiteral("#FF9F0A") },
    };
    return widgets;
}

const WidgetInfo *DashboardRules::info(QStringView id)
{
    // A linear search; an unknown id gives nullptr, which hidden() uses to refuse ids that are not
    // in the catalogue.
    for (const WidgetInfo &widget : catalogue()) {
        if (widget.id == id)
            return &widget;
    }
    return nullptr;
}

DashboardLayout DashboardRules::moved(const DashboardLayout &layout, const QString &id, const QString &ontoId)
{
    // Both ids must be in the order, and a move onto itself changes nothing. QList::move takes the
    // item out and reinserts it at the target index: in [a,b,c,d], moving a onto c gives
    // [b,c,a,d], and moving d onto b gives [a,d,b,c].
    const qsizetype from = layout.order.indexOf(id);
    const qsizetype to = layout.order.indexOf(ontoId);
    if (from < 0 || to < 0 || from == to)
        return layout;
    DashboardLayout next = layout;
    next.order.move(from, to);
    return next;
}

DashboardLayout DashboardRules::hidden(const DashboardLayout &layout, const QString &id)
{
    // Only catalogued widgets can be hidden; an unknown id returns the layout unchanged.
    if (!info(id))
        return layout;
    DashboardLayout next = layout;
    // Removing before appending keeps one entry per id and puts the most recently hidden id last,
    // e.g. hidden [x,y] with x hidden again gives [y,x].
    next.hidden.removeAll(id);
    next.hidden.append(id);
    return next;
}

DashboardLayout DashboardRules::shown(const DashboardLayout &layout, const QString &id)
{
    // Needs no catalogue check: removing an id that is not hidden leaves the copy equal to the
    // input.
    DashboardLayout next = layout;
    next.hidden.removeAll(id);
    return next;
}

bool DashboardRules::isDefault(const DashboardLayout &layout)
{
    // Any hidden widget makes the layout non-default; otherwise the whole layout must compare
    // equal to the default layout from settings.
    return layout.hidden.isEmpty() && layout == settings::Settings::defaultDashboard();
}

QStringList DashboardRules::visible(const DashboardLayout &layout)
{
    QStringList ids;
    // Follows the order list, so a hidden widget keeps its place and reappears there when shown;
    // ids in hidden that are absent from the order are ignored.
    for (const QString &id : layout.order) {
        if (!layout.hidden.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace quillor::today
