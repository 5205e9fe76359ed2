#pragma once

// The palette's folded texts of one record kind, kept beside a store so that
// a keystroke only compares: every record's title and secondary text,
// normalised (SearchText::normalise), with the title's collation key for the
// ties.
//
// The texts are folded while the store loads, on the loading thread, and
// taken over with the records; after that every change of the kind (and of
// the kinds its texts read, such as an invoice's client name) brings the
// texts in step at once. Records are immutable shared handles, so an entry
// whose record is still the very one the store holds is kept as it is and
// only new or edited records are folded again. A lock empties the store and
// with it every folded text.

#include "CombinedStore.h"
#include "Record.h"
#include "SearchKind.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillor::shell {

class SearchIndex : public QObject
{
    Q_OBJECT

public:
    using Record = records::Record;
    using Kinds = std::vector<const QList<Record> *>;

    // The searched texts of a record; several secondary parts are joined by
    // line breaks.
    struct Texts
    {
        QString title;
        QString secondary;
    };
    using TextsOf = std::function<Texts(const Record &)>;
    // Makes the text function for one pass over the records, given every kind
    // of the store (so that texts may name other records). Runs on the
    // loading thread too: it must only read what it is given.
    using TextsMaker = std::function<TextsOf(const Kinds &kinds)>;
    // The kind's adjustment of a record's score (−0.5 for a completed task).
    using Adjust = std::function<double(const Record &)>;

    // The palette shows at most this many results of a kind.
    static constexpr int Shown = 5;

    struct Hit
    {
        Record record;
        double score = 0;
    };

    // Follows `kind` of the store; changes of the kinds in dependsOn fold
    // every text again.
    SearchIndex(collections::CombinedStore &store, int kind, TextsMaker texts, QList<int> dependsOn = {},
                QObject *parent = nullptr);
    SearchIndex(collections::CombinedStore &store, int kind, TextsOf texts, QObject *parent = nullptr);
    ~SearchIndex() override;

    // The best `limit` records for the tokens (normalised already, as
    // SearchText::tokens gives them): score above 0, plus the adjustment;
    // highest first, ties by title in locale order. No tokens: none.
    std::vector<Hit> search(const QStringList &tokens, int limit, const Adjust &adjust = {}) const;

    // The same for a palette query: the best results of the kind, each made
    // by `make` (title, subtitle, icon, open) and given its score.
    using MakeResult = std::function<SearchKind::Result(const Record &)>;
    QList<SearchKind::Result> find(const QString &query, const MakeResult &make, const Adjust &adjust = {}) const;

    // Folds every text again (what the texts show changed, such as the date
    // format in a title).
    void refoldAll() { sync(true); }

    // The texts a search compares against, for each held record in the
    // store's order (tests and benchmarks).
    qsizetype size() const { return qsizetype(m_entries.size()); }
    // How many records were folded on the GUI thread since the last load
    // (the load's own folding is not counted).
    qsizetype foldCount() const { return m_folds; }

private:
    struct Entry
    {
        Record record;
        QString title;     // normalised
        QString secondary; // normalised
        std::optional<QCollatorSortKey> key;
    };
    struct Prepared;

    static Entry makeEntry(const Record &record, const TextsOf &texts, const QCollator &collator);
    // Brings the entries in step with the store's records.
    void sync(bool refoldAll);

    collections::CombinedStore &m_store;
    int m_kind;
    TextsMaker m_texts;
    QList<int> m_dependsOn;
    QCollator m_collator;
    std::vector<Entry> m_entries;
    // The handles of the kinds in m_dependsOn the texts were made with.
    std::vector<std::vector<Record>> m_seen;
    qsizetype m_folds = 0;
};

} // namespace quillor::shell
