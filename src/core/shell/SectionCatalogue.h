#pragma once

// The fixed list of top-level sections and the rules that turn the settings
// (navOrder and the module switches) into what the navigation shows.
// The ids are those of SettingsCatalogue::pages(); the settings record
// already repairs a stored navOrder against them.

#include "Section.h"

#include <QList>
#include <QVariantMap>
#include <QString>

namespace quillor::settings {
struct Settings;
}

namespace quillor::shell {

class SectionCatalogue
{
public:
    // Every section in the default order.
    static const QList<Section> &all();
    // The section with this id; nullptr when there is none.
    static const Section *find(const QString &id);

    // Whether the module switch `flag` is on; an empty flag is always on.
    // An unknown flag counts as on, so a typo never hides a section.
    static bool isEnabled(const QString &flag, const settings::Settings &settings);

    // The module switch that governs a path: the flag of the switchable
    // section at that path or above it ("/business/invoices/7" →
    // "businessEnabled"); empty when none does.
    static QString flagForPath(const QString &path);

    // The sections to show, in navOrder, without switched-off ones. Ids in
    // navOrder that are unknown or repeated are skipped; sections missing
    // from it follow in default order.
    // What a page of a switched-off module shows instead of itself:
    // {"title", "text"}; an empty map while the path's module is on or the
    // path belongs to no module.
    static QVariantMap switchedOffNotice(const QString &path, const settings::Settings &settings);

    static QList<Section> visible(const settings::Settings &settings);
};

} // namespace quillor::shell
