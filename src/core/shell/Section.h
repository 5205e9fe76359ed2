#pragma once

#include <QString>
#include <QVariantMap>

namespace quillor::shell {

// One top-level section of the application: a sidebar entry, a bottom-bar
// or More-screen row and a "Go to" destination.
struct Section
{
    QString id;     // the id used in the settings' navOrder
    QString path;   // where the section lives ("/habits")
    QString label;  // short name: sidebar and bottom bar
    QString title;  // long name: palette, collapsed-sidebar tooltip, More screen
    QString hint;   // one line on the More screen
    QString colour; // "#RRGGBB"; empty means the accent colour
    QString flag;   // the settings switch that hides the section; empty when none
    QString icon;   // Lucide icon name
    bool group = false;  // renders its own sub-list in the sidebar
    QString countHint;   // tooltip of the sidebar count; empty when it has none

    QVariantMap toVariantMap() const;
};

} // namespace quillor::shell
