// The notes list per keystroke: 10,000 notes of about 2,000 characters each
// (Markdown with headings, lists, links and emphasis, some accented words),
// searched for each growing prefix of a two-word query the way the list
// does it (folded texts kept between keystrokes), plus the snippets of the
// rows a window shows. And the preview of one 200,000-character note.

#include "MarkdownPreview.h"
#include "NoteSearch.h"
#include "NoteText.h"

#include "GrowthSchemas.h"
#include "Record.h"
#include "SearchText.h"
#include "Value.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

using namespace quillor;
using namespace quillor::notes;
using records::Record;
using records::Value;
namespace NF = growth::NoteField;

namespace {

// Twenty-four words. "café" and "élan" give the search accented text to fold.
const QStringList words { "garden", "invoice", "grocery", "renewal", "café", "holiday", "plumber", "meeting",
                          "recipe", "passport", "budget", "insurance", "weekend", "school", "doctor", "élan",
                          "birthday", "repair", "bicycle", "library", "concert", "mortgage", "vitamins", "tax" };

// Appends paragraphs until the text reaches at least length characters, so the result can
// overshoot by one paragraph. A paragraph starts with a heading, a task or a bullet marker, each
// with chance 1/6, or with nothing half the time. It then has 6 to 17 words, with bold at word 3
// and word 10 and links at word 5 and word 16.
QString body(QRandomGenerator &random, int length)
{
    QString text;
    while (text.size() < length) {
        switch (random.bounded(6)) {
        case 0:
            text += QStringLiteral("## ");
            break;
        case 1:
            text += QStringLiteral("- [ ] ");
            break;
        case 2:
            text += QStringLiteral("- ");
            break;
        default:
            break;
        }
        const int count = 6 + random.bounded(12);
        for (int i = 0; i < count; ++i) {
            const QString &word = words.at(random.bounded(int(words.size())));
            if (i % 7 == 3)
                text += QStringLiteral("**") + word + QStringLiteral("** ");
            else if (i % 11 == 5)
                text += QStringLiteral("[") + word + QStringLiteral("](https://example.com/") + word + QStringLiteral(") ");
            else
                text += word + QLatin1Char(' ');
        }
        text += QStringLiteral("\n\n");
    }
    return text;
}

// Built once from a fixed seed, so every benchmark and every run searches the same notes.
const QList<Record> &notes()
{
    static const QList<Record> list = [] {
        QRandomGenerator random(20261215);
        QList<Record> result;
        const qint64 base = QDateTime(QDate(2016, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int i = 0; i < 10000; ++i) {
            Record note(growth::GrowthSchemas::note());
            note.set(NF::Id, QStringLiteral("note-%1").arg(i));
            // Every fifth note has an empty title.
            note.set(NF::Title, i % 5 == 0 ? QString() : words.at(i % words.size()) + QStringLiteral(" notes %1").arg(i));
            note.set(NF::Body, body(random, 2000));
            note.set(NF::Tags, records::ValueList { Value(words.at((i * 7) % words.size())) });
            // Every 97th note is pinned.
            note.set(NF::Pinned, i % 97 == 0);
            // Notes are 30,000,000 ms (8 h 20 min) apart, starting at 08:00 UTC on 1 January 2016.
            note.set(NF::CreatedAt, Value::timestamp(base + qint64(i) * 30000000));
            note.set(NF::UpdatedAt, Value::timestamp(base + qint64(i) * 30000000));
            result.append(note);
        }
        return result;
    }();
    return list;
}

// One keystroke: the search over every note, then the texts of the first 12
// rows (title and snippet), which is what a window of the list draws.
void keystroke(NoteSearch &search, const QString &query)
{
    NoteSearch::Filter filter;
    filter.query = query;
    const QList<NoteSearch::Match> matches = search.run(notes(), filter);
    // The query's tokens are computed once and used for every snippet in this keystroke.
    const QStringList terms = shell::SearchText::tokens(query);
    // At most 12 rows. Fewer matches mean fewer snippets.
    for (qsizetype i = 0; i < qMin<qsizetype>(12, matches.size()); ++i) {
        const Record &note = matches.at(i).note;
        benchmark::DoNotOptimize(NoteText::displayTitle(note.text(NF::Title), note.text(NF::Body)));
        benchmark::DoNotOptimize(
            shell::SearchText::snippet(NoteText::plainText(note.text(NF::Body)), terms, NoteText::ListSnippetLength));
    }
    benchmark::DoNotOptimize(matches.size());
}

void BM_SearchPerKeystroke(benchmark::State &state)
{
    NoteSearch search;
    keystroke(search, QStringLiteral("x")); // folds every note once, as the first keystroke does
    const QString query = QStringLiteral("groc holid");
    // "groc holid" is ten characters. at runs 1 through 10 and wraps to 1, so every prefix is
    // timed in turn.
    int at = 1;
    for (auto _ : state) {
        keystroke(search, query.left(at));
        at = at % query.size() + 1;
    }
    state.SetLabel("10,000 notes × 2,000 characters, prefixes of \"groc holid\"");
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMillisecond);

void BM_FirstSearchFoldsEverything(benchmark::State &state)
{
    for (auto _ : state) {
        // A new search object each round means the folding is done inside the timed region. Three
        // iterations bound the run time.
        NoteSearch search;
        keystroke(search, QStringLiteral("g"));
    }
}
BENCHMARK(BM_FirstSearchFoldsEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Preview200k(benchmark::State &state)
{
    QRandomGenerator random(7);
    // The body is at least 199,000 characters before the table is appended. left keeps at most
    // 200,000, and the label reports the size that remains.
    QString text = body(random, 199000);
    text += QStringLiteral("\n| a | b |\n|---|---|\n| 1 | 2 |\n");
    text = text.left(200000);
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownPreview::render(text));
    state.SetLabel(QStringLiteral("%1 characters").arg(text.size()).toStdString());
}
BENCHMARK(BM_Preview200k)->Unit(benchmark::kMillisecond);

} // namespace

// Benchmarks run inside the lifetime of the application object created here.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
