#pragma once

// The library's rules: kinds and status labels, tag normalisation, the
// dates a status change sets, books finished in a year and the reading
// pace, what was finished this year, search, sort, status counts and the
// library's tags.

#include "Record.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillor::media {

struct Filters {
    QString kind = QStringLiteral("all");
    QString status = QStringLiteral("all");
    QString tag; // none when empty
    QString search;
    QString sort = QStringLiteral("recent"); // recent, title, rating, finished
    bool isDefault() const
    {
        return kind == QLatin1String("all") && status == QLatin1String("all") && tag.isEmpty()
            && search.trimmed().isEmpty() && sort == QLatin1String("recent");
    }
};

struct Pace {
    int done = 0;
    int target = 0;
    int percent = 0;
    int remaining = 0;
    std::optional<int> expected; // only while today lies in the goal's year
    QString pace; // "", "ahead", "onTrack", "behind"
};

struct StatusCounts {
    int total = 0;
    int want = 0;
    int inProgress = 0;
    int done = 0;
    int abandoned = 0;
};

class MediaRules {
public:
    static QString kindLabel(const QString &kind);
    static QString kindPlural(const QString &kind);
    static QString creatorLabel(const QString &kind);
    static QString kindColor(const QString &kind);
    static QString kindIcon(const QString &kind);
    static QString locationLabel(const QString &kind);
    static QString locationPlaceholder(const QString &kind);
    static QString titlePlaceholder(const QString &kind);
    // The status's label for a kind ("all" or empty: the general labels).
    static QString statusLabel(const QString &status, const QString &kind);

    // Trimmed, one leading "#" dropped, cut to 30, empty ones and repeats
    // (ignoring case, the first kept) dropped.
    static QStringList normaliseTags(const QStringList &tags);

    // The dates after a status change: {startedOn, finishedOn} as
    // "yyyy-MM-dd" or empty for none.
    struct Dates {
        QString startedOn;
        QString finishedOn;
    };
    static Dates datesFor(const QString &from, const QString &to, Dates dates, const QDate &today);

    static int booksFinished(const QList<records::Record> &items, int year);
    static Pace pace(int year, int target, const QList<records::Record> &items, const QDate &today);
    // Per kind in kind order: the number of items done in the year.
    static QList<int> finishedIn(const QList<records::Record> &items, int year);

    using SearchTextOf = std::function<QString(const records::Record &item)>;
    static bool matches(const records::Record &item, const Filters &filters, const QStringList &terms,
                        const SearchTextOf &textOf = {});
    static QStringList searchTerms(const QString &search);
    // The folded text the search looks in.
    static QString searchText(const records::Record &item);
    // `textOf`, when given, answers searchText() (from a cache).
    static QList<records::Record> select(const QList<records::Record> &items, const Filters &filters,
                                         const SearchTextOf &textOf = {});
    static void sort(QList<records::Record> &items, const QString &sort);
    static StatusCounts counts(const QList<records::Record> &items, const QString &kind);
    static QStringList allTags(const QList<records::Record> &items);
};

} // namespace quillor::media
