/*
 * Keeps, for each record of one store kind, its normalised title and secondary text and the
 * title's collation key, so a search only scores and compares. The first half of the load
 * companion folds entries from the kinds it is handed, and the second takes them over along with a
 * snapshot of the dependency kinds. After that, itemsChanged drives sync(), which reuses every
 * entry whose record handle is still shared and folds only the new or edited records. search()
 * keeps a bounded, sorted list of the best hits, and find() turns them into palette results.
 */
#include "SearchIndex.h"

#include "LoadCompanions.h"
#include "SearchText.h"

#include <algorithm>

namespace quillor::shell {

namespace {

// The records of the kinds the texts read, as handles: a change of those
// kinds that leaves every handle in place (the load announcing them) needs
// no new texts.
std::vector<std::vector<records::Record>> snapshotOf(const SearchIndex::Kinds &kinds, const QList<int> &dependsOn)
{
    // One list per dependsOn kind, in the same order, so m_seen[at] lines up with
    // m_dependsOn.indexOf(); a kind out of range gets an empty list.
    std::vector<std::vector<records::Record>> snapshot;
    for (int kind : dependsOn) {
        std::vector<records::Record> records;
        if (kind >= 0 && size_t(kind) < kinds.size()) {
            records.reserve(size_t(kinds[size_t(kind)]->size()));
            for (const records::Record &record : *kinds[size_t(kind)])
                records.push_back(record);
        }
        snapshot.push_back(std::move(records));
    }
    return snapshot;
}

bool sameHandles(const std::vector<records::Record> &seen, const QList<records::Record> &now)
{
    // A changed count alone means the records are not the same.
    if (seen.size() != size_t(now.size()))
        return false;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Identity, not content: an edited record is a new handle and counts as a change even when
        // its texts are equal.
        if (!seen[i].isSharedWith(now[qsizetype(i)]))
            return false;
    }
    return true;
}

SearchIndex::Kinds kindsOf(const collections::CombinedStore &store)
{
    SearchIndex::Kinds kinds;
    // The pointers refer to the store's own lists and are used right away, before the store can
    // change them.
    for (int k = 0; k < store.kindCount(); ++k)
        kinds.push_back(&store.items(k));
    return kinds;
}

} // namespace

struct SearchIndex::Prepared
{
    std::vector<Entry> entries;
};

// The wrapper returns the same text function for any kinds and depends on no other kind.
SearchIndex::SearchIndex(collections::CombinedStore &store, int kind, TextsOf texts, QObject *parent)
    : SearchIndex(store, kind, [texts = std::move(texts)](const Kinds &) { return texts; }, {}, parent)
{
}

SearchIndex::SearchIndex(collections::CombinedStore &store, int kind, TextsMaker texts, QList<int> dependsOn,
                         QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_kind(kind)
    , m_texts(std::move(texts))
    , m_dependsOn(std::move(dependsOn))
{
    // The companion's two halves run for every load of the store; the
    // dependency snapshot is taken with the entries, from the same records.
      collections::LoadCompanions::add(&store, this,
        { [this](const Kinds &kinds) -> std::shared_ptr<void> {
             auto prepared = std::make_shared<Prepared>();
             const QCollator collator; // one per loading thread
             // The text function is made once per load, from the same kinds whose records are
             // folded.
             const TextsOf texts = m_texts(kinds);
             const QList<Record> &records = *kinds[size_t(m_kind)];
             prepared->entries.reserve(size_t(records.size()));
             for (const Record &record : records)
                 prepared->entries.push_back(makeEntry(record, texts, collator));
             return prepared;
         },
          [this](std::shared_ptr<void> prepared) {
              // A null result leaves no entries.
              if (auto *entries = static_cast<Prepared *>(prepared.get()))
                  m_entries = std::move(entries->entries);
              else
                  m_entries.clear();
              // The counter restarts, since folding done during the load is not counted.
              m_folds = 0;
              // Recorded from the store as it stands after the load, so the load's own
              // itemsChanged announcements find the same handles and fold nothing again.
              m_seen = snapshotOf(kindsOf(m_store), m_dependsOn);
          } });
    connect(&store, &collections::CombinedStore::itemsChanged, this, [this](int changed) {
        if (changed == m_kind) {
            sync(false);
            return;
        }
        const qsizetype at = m_dependsOn.indexOf(changed);
        if (at < 0)
            return;
        const Kinds kinds = kindsOf(m_store);
        // Same handles for the dependency kind: nothing the texts read has changed. Otherwise
        // every text is folded again, since any record's text may name the changed record.
        if (size_t(at) < m_seen.size() && sameHandles(m_seen[size_t(at)], *kinds[size_t(changed)]))
            return;
        m_seen = snapshotOf(kinds, m_dependsOn);
        sync(true);
    });
    // A store loaded before the index was made.
    m_seen = snapshotOf(kindsOf(m_store), m_dependsOn);
    // Records the store already holds are folded here, and counted in m_folds.
    sync(false);
}

SearchIndex::~SearchIndex() = default;

SearchIndex::Entry SearchIndex::makeEntry(const Record &record, const TextsOf &texts, const QCollator &collator)
{
    Texts made = texts(record);
    Entry entry{record, SearchText::normalise(made.title), SearchText::normalise(made.secondary), std::nullopt};
    // The key comes from the raw title, so ties are ordered by the title the user sees.
    entry.key.emplace(collator.sortKey(made.title));
    return entry;
}

void SearchIndex::sync(bool refoldAll)
{
    const QList<Record> &records = m_store.items(m_kind);
    // refoldAll throws away every old entry, so nothing can be reused below.
    if (records.isEmpty() || refoldAll)
        m_entries.clear();
    if (records.isEmpty())
        return;

    TextsOf texts;
    QHash<QString, size_t> byId;
    std::vector<Entry> entries;
    entries.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Record &record = records[i];
        // Fast path: the same handle at the same position.
        Entry *old = size_t(i) < m_entries.size() && m_entries[size_t(i)].record.isSharedWith(record)
            ? &m_entries[size_t(i)]
            : nullptr;
        // With no old entries, after a refold or on first use, the id lookup is skipped.
        if (!old && !m_entries.empty()) {
            // Not at its old place: an insertion or removal moved the rest.
            if (byId.isEmpty()) {
                // The id map is built at most once per sync, and only once a record is out of
                // place.
                byId.reserve(qsizetype(m_entries.size()));
                for (size_t k = 0; k < m_entries.size(); ++k) {
                    if (!m_entries[k].record.isNull())
                        byId.insert(m_entries[k].record.id(), k);
                }
            }
            const auto found = byId.constFind(record.id());
            // An id whose handle differs is an edited record, so it is folded again.
            if (found != byId.cend() && m_entries[*found].record.isSharedWith(record))
                old = &m_entries[*found];
        }
        // A moved-out entry's null record shares with nothing, so no old entry can be reused
        // twice.
        if (old) {
            // Moving out leaves a null record behind, which no record shares.
            entries.push_back(std::move(*old));
            continue;
        }
        // The text function is made lazily, and at most once per sync; a sync that reuses
        // everything never calls the maker.
        if (!texts)
            texts = m_texts(kindsOf(m_store));
        entries.push_back(makeEntry(record, texts, m_collator));
        ++m_folds;
    }
    // Old entries that were not carried over belong to removed records and are dropped here.
    m_entries = std::move(entries);
}

std::vector<SearchIndex::Hit> SearchIndex::search(const QStringList &tokens, int limit, const Adjust &adjust) const
{
    std::vector<Hit> hits;
    if (tokens.isEmpty() || limit <= 0)
        return hits;
    // The best so far, best first; a candidate that cannot beat the last is
    // turned away on its score alone, so the collation keys are only
    // compared between equal scores.
    struct Best
    {
        const Entry *entry;
        double score;
    };
    std::vector<Best> best;
    best.reserve(size_t(limit) + 1);
    const auto before = [](const Best &a, const Best &b) {
        if (a.score != b.score)
            return a.score > b.score;
        // makeEntry() always sets the key, so dereferencing it is sound; among equal scores the
        // lower sort key comes first.
        return a.entry->key->compare(*b.entry->key) < 0;
    };
    for (const Entry &entry : m_entries) {
        double score = SearchText::scoreNormalised(tokens, entry.title, entry.secondary);
        // A score of zero or less means the tokens did not match.
        if (score <= 0)
            continue;
        if (adjust)
            score += adjust(entry.record);
        const Best candidate{&entry, score};
        if (best.size() == size_t(limit)) {
            // With limit 2 and best scores [3, 2], a candidate scoring 1 is turned away on score
            // alone, and one scoring 2 is kept only if its key sorts before the last entry's. One
            // scoring 2.5 drops the last entry and takes its place.
            if (score < best.back().score || !before(candidate, best.back()))
                continue;
            best.pop_back();
        }
        // upper_bound places a candidate after any equal-ranked ones already held, so on equal
        // score and key the earlier record stays ahead.
        best.insert(std::upper_bound(best.begin(), best.end(), candidate, before), candidate);
    }
    hits.reserve(best.size());
    for (const Best &found : best)
        hits.push_back({found.entry->record, found.score});
    return hits;
}

} // namespace quillor::shell

namespace quillor::shell {

QList<SearchKind::Result> SearchIndex::find(const QString &query, const MakeResult &make, const Adjust &adjust) const
{
    QList<SearchKind::Result> results;
    // Each kind shows at most Shown results.
    for (const Hit &hit : search(SearchText::tokens(query), Shown, adjust)) {
        SearchKind::Result result = make(hit.record);
        // The hit's score, adjustment included, replaces whatever score `make` set.
        result.score = hit.score;
        results.append(std::move(result));
    }
    return results;
}

} // namespace quillor::shell
