/*
 * Builds a fixed seed id from a prefix and a name. It lower-cases the name and turns each run of
 * characters other than a-z and 0-9 into one dash.
 */
#include "DefaultRecords.h"

namespace quillor::collections {

QString DefaultRecords::idFor(QStringView prefix, QStringView name)
{
    QString id = prefix.toString();
    id.reserve(prefix.size() + name.size());
    bool inRun = false;
    for (const QChar c : name.toString().toLower()) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (kept) {
            id.append(c);
            inRun = false;
        } else if (!inRun) {
            // A name that starts or ends with such characters gives a leading or trailing dash,
            // e.g. "Eating out!" gives "default-eating-out-".
            id.append(u'-');
            inRun = true;
        }
    }
    return id;
}

} // namespace quillor::collections
