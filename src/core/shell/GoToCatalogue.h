#pragma once

// The palette's "Go to" destinations: every page worth jumping to, with
// words that also find it ("zzp" finds Business).

#include <QList>
#include <QString>

namespace quillor::settings {
struct Settings;
}

namespace quillor::shell {

class GoToCatalogue
{
public:
    struct Entry
    {
        QString label;
        QString keywords; // blank-separated, lower case
        QString path;
        QString icon;
    };

    // All destinations in their order.
    static const QList<Entry> &all();

    // Whether every token of the query (lower-cased, split on white space)
    // occurs in the label and keywords; an empty query matches everything.
    static bool matches(const Entry &entry, const QString &query);

    // The matching destinations, without those of switched-off modules.
    static QList<Entry> visible(const QString &query, const settings::Settings &settings);
};

} // namespace quillor::shell
