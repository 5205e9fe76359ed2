#pragma once

// The Today dashboard's widget catalogue (title, description, colour) and the
// layout operations: move, hide, show and the default layout. Layouts are
// normalised by the settings record on every read and write; these
// operations keep to known ids themselves so their results are already
// normal.

#include "Settings.h"

#include <QList>
#include <QString>

namespace quillor::today {

struct WidgetInfo {
    QString id;
    QString title;
    QString description;
    QString color;
};

class DashboardRules {
public:
    // In the default order.
    static const QList<WidgetInfo> &catalogue();
    static const WidgetInfo *info(QStringView id);

    // The dragged id taken out of the order and put at the place of the id it
    // was dropped on (places in the whole order, hidden ids included).
    // Unknown ids or a drop on itself change nothing.
    static settings::DashboardLayout moved(
        const settings::DashboardLayout &layout, const QString &id, const QString &ontoId);
    // Hidden ids go to the end of the hidden list; showing takes one out.
    static settings::DashboardLayout hidden(const settings::DashboardLayout &layout, const QString &id);
    static settings::DashboardLayout shown(const settings::DashboardLayout &layout, const QString &id);
    // True when nothing is hidden and the order is the catalogue's.
    static bool isDefault(const settings::DashboardLayout &layout);
    // The ids of the order that are not hidden.
    static QStringList visible(const settings::DashboardLayout &layout);
};

} // namespace quillor::today
