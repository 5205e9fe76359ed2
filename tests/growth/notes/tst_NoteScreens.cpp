// The notes page in the real application, offscreen, driven like a user:
// a new note written and saved after the pause, the view modes (remembered,
// "Split" only on wide windows), pinning, searching, the empty note that
// removes itself, a hostile note's preview, folders with delete and undo;
// screenshots of every mode, light and dark, wide and narrow.

#include "UiHarness.h"

#include "AppContext.h"
#include "GrowthSchemas.h"
#include "NoteStore.h"
#include "NotesModule.h"
#include "NotesPage.h"
#include "Router.h"
#include "Theme.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using quillor::test::UiHarness;
using namespace quillor;
using namespace quillor::notes;
namespace NF = quillor::growth::NoteField;

class NoteScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writeSwitchModesPinAndSearch()
    {
        // The harness runs the whole application offscreen, starting with a new vault each time.
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        // At 1280 wide the "Split" mode is on offer, since it needs a window wider than 1024.
        ui.resize(1280, 900);
        NoteStore &store = ui.context().noteStore();
        ui.go(QStringLiteral("/notes"));
        // Both the empty list and the empty detail pane show their placeholder text.
        QVERIFY(ui.waitFor(QStringLiteral("No notes yet")));
        QVERIFY(ui.find(QStringLiteral("Pick a note")));
        QVERIFY(ui.click(QStringLiteral("New note")));
        // "New note" creates the note in the store at once and routes to its id.
        QTRY_COMPARE(store.notes().size(), 1);
        const QString id = store.notes().first().id();
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/notes/") + id);

        // typeInto finds a field by its placeholder; the body field's placeholder is the long
        // markdown hint.
        QVERIFY(ui.typeInto(QStringLiteral("Title"), QStringLiteral("Groceries list")));
        QVERIFY(ui.typeInto(QStringLiteral("Start writing…\n\nMarkdown works: # heading, **bold**, - list, - [ ] checklist"), QStringLiteral("- milk")));
        // Return between the two typed lines gives a two-line body.
        ui.press(Qt::Key_Return);
        ui.type(QStringLiteral("- **bread**"));
        // Saved after the pause, not at once.
        QCOMPARE(store.findNote(id).text(NF::Title), QString());
        // Once the save has come, the title is stored along with the body.
        QTRY_COMPARE(store.findNote(id).text(NF::Body), QStringLiteral("- milk\n- **bread**"));
        QCOMPARE(store.findNote(id).text(NF::Title), QStringLiteral("Groceries list"));
        QVERIFY(ui.waitFor(QStringLiteral("Saved")));
        // "Edited today" reflects the harness clock.
        QVERIFY(ui.find(QStringLiteral("Edited today")));

        // Preview, then split; the choice is remembered on the device.
        QVERIFY(ui.click(QStringLiteral("Preview")));
        // The preview holds markdown turned into HTML, so **bread** becomes <b>bread</b>. The
        // toolbar is hidden in Preview mode.
        QTRY_VERIFY(ui.named(QStringLiteral("notePreview")));
        QTRY_VERIFY(ui.named(QStringLiteral("notePreview"))->property("text").toString().contains("<b>bread</b>"));
        QVERIFY(!ui.named(QStringLiteral("noteToolbar")));
        QVERIFY(ui.click(QStringLiteral("Split")));
        // The mode is kept in the device preferences under "quilapp.noteMode". Split shows the
        // toolbar and the preview together.
        QTRY_COMPARE(ui.context().preferences().value("quilapp.noteMode").toString(), QStringLiteral("split"));
        QTRY_VERIFY(ui.named(QStringLiteral("noteToolbar")));
        QVERIFY(ui.named(QStringLiteral("notePreview")));
        // Narrower than 1024: no "Split", and a remembered split shows as Write.
        ui.resize(900, 900);
        // The stored mode is still "split", so going back to 1280 wide brings the preview back.
        QTRY_VERIFY(!ui.named(QStringLiteral("notePreview")));
        QVERIFY(!ui.find(QStringLiteral("Split")));
        ui.resize(1280, 900);
        QTRY_VERIFY(ui.named(QStringLiteral("notePreview")));

        // Bold twice on the same selection leaves the text as it was.
        QVERIFY(ui.click(QStringLiteral("Write")));
        // The editor's text area is reached through the "area" property. Selecting 2 to 6 picks
        // "milk" out of "- milk".
        QQuickItem *area = ui.named(QStringLiteral("noteBody"))->property("area").value<QQuickItem *>();
        QVERIFY(area);
        QMetaObject::invokeMethod(area, "select", Q_ARG(int, 2), Q_ARG(int, 6));
        QVERIFY(ui.click(QStringLiteral("Bold (⌘/Ctrl+B)")));
        QTRY_COMPARE(area->property("text").toString(), QStringLiteral("- **milk**\n- **bread**"));
        // The second Bold click finds the ** markers around the selection and takes them away.
        QVERIFY(ui.click(QStringLiteral("Bold (⌘/Ctrl+B)")));
        QTRY_COMPARE(area->property("text").toString(), QStringLiteral("- milk\n- **bread**"));

        // Pin: reported, listed first, the edit time untouched.
        QTRY_COMPARE(store.findNote(id).text(NF::Body), QStringLiteral("- milk\n- **bread**"));
        // The edit time is read only after the autosave has settled, so it is the final one.
        const QString edited = store.findNote(id).text(NF::UpdatedAt);
        // This note has "gro" and "list" in its body but not "bread".
        store.createNote({ { "title", "Weekend" }, { "body", "a list of gro things" } });
        // The clock moves on 60 seconds, so if pinning touched the edit time, it would differ.
        ui.clock().advanceMs(60000);
        QVERIFY(ui.click(QStringLiteral("Pin note")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Note pinned to the top")), QStringLiteral("Note pinned to the top"));
        QVERIFY(store.findNote(id).boolean(NF::Pinned));
        QCOMPARE(store.findNote(id).text(NF::UpdatedAt), edited);
        // The pinned note comes first in the store's order.
        QCOMPARE(store.notes().first().id(), id);

        // Search: the title match ranks first, a note without a term is left out.
        QVERIFY(ui.typeInto(QStringLiteral("Search notes"), QStringLiteral("gro list")));
        // List rows are named "noteRow_" plus the title.
        QTRY_VERIFY(ui.named(QStringLiteral("noteRow_Weekend")));
        QVERIFY(ui.named(QStringLiteral("noteRow_Groceries list")));
        // typeInto adds to the search field rather than replacing it: the no-match text later
        // quotes all four terms. Adding "bread" drops "Weekend" because each term must match.
        QVERIFY(ui.typeInto(QStringLiteral("Search notes"), QStringLiteral(" bread")));
        QTRY_VERIFY(!ui.named(QStringLiteral("noteRow_Weekend")));
        QVERIFY(ui.named(QStringLiteral("noteRow_Groceries list")));
        QVERIFY(ui.typeInto(QStringLiteral("Search notes"), QStringLiteral(" zzz")));
        QVERIFY(ui.waitFor(QStringLiteral("No matching notes")));
        QVERIFY(ui.find(QStringLiteral("Nothing matches “gro list bread zzz” here.")));
        // "Show all notes" clears the search, and the full list returns.
        QVERIFY(ui.click(QStringLiteral("Show all notes")));
        QTRY_VERIFY(ui.named(QStringLiteral("noteRow_Weekend")));
    }

    void emptyNoteRemovesItselfAndHostileNotePreviewsSafely()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 900);
        NoteStore &store = ui.context().noteStore();
        // The hostile note is created straight in the store before the page opens.
        const records::Record hostile = store.createNote(
            { { "title", "Hostile" },
              { "body", "<script>alert(1)</script>\n\n<img src=x onerror=alert(1)>\n\n[run](javascript:alert(1))" } });
        ui.go(QStringLiteral("/notes"));
        QTRY_VERIFY(ui.named(QStringLiteral("noteRow_Hostile")));
        // The new empty note is the second note; leaving it for another row deletes it.
        QVERIFY(ui.click(QStringLiteral("New note")));
        QTRY_COMPARE(store.notes().size(), 2);
        // Left without writing: gone without a message.
        QVERIFY(ui.clickNamed(QStringLiteral("noteRow_Hostile")));
        QTRY_COMPARE(store.notes().size(), 1);
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/notes/") + hostile.id());

        QVERIFY(ui.click(QStringLiteral("Preview")));
        QTRY_VERIFY(ui.named(QStringLiteral("notePreview")));
        QQuickItem *preview = ui.named(QStringLiteral("notePreview"));
        const QString html = preview->property("text").toString();
        // The script tag is shown as escaped text and the image tag is left out. The javascript:
        // link keeps its text but gets an empty href.
        QVERIFY2(html.contains("&lt;script&gt;alert(1)&lt;/script&gt;"), qPrintable(html));
        QVERIFY(!html.contains("<img"));
        QVERIFY(html.contains("href=\"\">run</a>"));
        QVERIFY(ui.click(QStringLiteral("Write")));

        // A note id that is not there.
        ui.go(QStringLiteral("/notes/no-such-note"));
        // An unknown note id shows "Note not found", and "All notes" goes back to the list route.
        QVERIFY(ui.waitFor(QStringLiteral("Note not found")));
        QVERIFY(ui.click(QStringLiteral("All notes")));
        QTRY_COMPARE(ui.context().router().path(), QStringLiteral("/notes"));
    }

    void foldersDeleteAndUndo()
    {
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(1280, 900);
        NoteStore &store = ui.context().noteStore();
        ui.go(QStringLiteral("/notes"));
        QVERIFY(ui.waitFor(QStringLiteral("New folder")));
        // The name is stored trimmed: "  Recipes " becomes "Recipes" in the toast.
        QVERIFY(ui.click(QStringLiteral("New folder")));
        QTRY_VERIFY(ui.named(QStringLiteral("folderName")));
        QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("  Recipes ")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Folder “Recipes” created")), QStringLiteral("Folder “Recipes” created"));
        QCOMPARE(store.folders().size(), 1);
        // The dialog must be gone before the next click, since popups are searched first.
        QVERIFY(ui.waitUntilGone(QStringLiteral("Cancel")));
        const QString folderId = store.folders().first().id();
        // The new note lands in the filtered folder.
        QVERIFY(ui.click(QStringLiteral("New note")));
        // While the new folder is the list's filter, a new note is put in it.
        QTRY_COMPARE(store.notes().size(), 1);
        QCOMPARE(store.notes().first().text(NF::FolderId), folderId);
        QVERIFY(ui.typeInto(QStringLiteral("Title"), QStringLiteral("Soup")));
        QTRY_COMPARE(store.notes().first().text(NF::Title), QStringLiteral("Soup"));

        // A second folder of the same name is refused.
        QVERIFY(ui.click(QStringLiteral("New folder")));
        // A name that differs only in case counts as the same name. The dialog stays open with the
        // error until cancelled.
        QVERIFY(ui.typeInto(QStringLiteral("Name"), QStringLiteral("recipes")));
        QVERIFY(ui.click(QStringLiteral("Save")));
        QVERIFY(ui.waitFor(QStringLiteral("You already have a folder with this name.")));
        QVERIFY(ui.click(QStringLiteral("Cancel")));
        QVERIFY(ui.waitUntilGone(QStringLiteral("You already have a folder with this name.")));

        // The first click is the page's button; the second, in the confirm dialog, does the
        // delete.
        QVERIFY(ui.click(QStringLiteral("Delete folder")));
        QVERIFY(ui.waitFor(QStringLiteral("Delete folder “Recipes”?")));
        // Popups are searched first: this is the dialog's button.
        QVERIFY(ui.click(QStringLiteral("Delete folder")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Folder “Recipes” deleted")), QStringLiteral("Folder “Recipes” deleted"));
        QVERIFY(store.folders().isEmpty());
        // Deleting the folder empties the note's folder id, and Undo puts the same id back.
        QVERIFY(store.notes().first().text(NF::FolderId).isEmpty());
        QVERIFY(ui.waitUntilGone(QStringLiteral("Delete folder “Recipes”?")));
        QVERIFY(ui.click(QStringLiteral("Undo")));
        QCOMPARE(ui.toastSaid(QStringLiteral("Folder restored")), QStringLiteral("Folder restored"));
        QCOMPARE(store.notes().first().text(NF::FolderId), folderId);
    }

    // The harness adds the rows, each with a "dark" flag and a window width.
    void screenshots_data() { UiHarness::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        UiHarness ui;
        QVERIFY(ui.startWithNewVault());
        ui.resize(width, 900);
        ui.context().theme().setMode(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        NoteStore &store = ui.context().noteStore();
        // Sample data: a folder, three notes created one second apart so their order is the same
        // every run, and the last note pinned.
        const records::Record folder = store.createFolder(QStringLiteral("Home"));
        store.createNote({ { "title", "Weekend plans" },
                           { "body", "Visit the market, then a long walk in the dunes if the weather holds." },
                           { "tags", QStringList { "weekend", "family" } } });
        ui.clock().advanceMs(1000);
        store.createNote({ { "body", "## Boiler service\nCall the installer before **January**." },
                           { "folderId", folder.id() }, { "tags", QStringList { "home" } } });
        ui.clock().advanceMs(1000);
        const records::Record main = store.createNote(
            { { "title", "Trip to Porto" },
              { "body", "# Porto\n\nFlights are **booked**. Still to do:\n\n- [x] Book hotel\n- [ ] Rent a car\n"
                        "- [ ] Buy a guide\n\n| Day | Plan |\n|---|---|\n| Fri | Ribeira |\n| Sat | Wine cellars |\n\n"
                        "> Pack light.\n\nSee [the guide](https://example.com) and ![map](https://example.com/m.png)." },
              { "tags", QStringList { "travel" } } });
        store.setPinned(main.id(), true);
        // The screenshot name suffix is, for example, "dark-wide" when the width is over 700.
        const QString suffix = QStringLiteral("%1-%2").arg(dark ? "dark" : "light", width > 700 ? "wide" : "narrow");
        ui.go(QStringLiteral("/notes"));
        QTRY_VERIFY(ui.named(QStringLiteral("noteRow_Trip to Porto")));
        // Toasts from the setup are dismissed, with a short wait, before the list is shot.
        ui.dismissToasts();
        QTest::qWait(100);
        QVERIFY(!ui.screenshot(QStringLiteral("notes-list-") + suffix).isEmpty());
        // For each mode, the page is set, then the list and then the note are opened so the note
        // view is built in that mode. The "noteEdited" label shows the view is ready.
        for (const char *mode : { "write", "preview", "split" }) {
            ui.context().notesModule().page().setMode(QLatin1String(mode));
            ui.go(QStringLiteral("/notes"));
            QTRY_VERIFY(ui.named(QStringLiteral("newNoteButton")));
            ui.go(QStringLiteral("/notes/") + main.id());
            QTRY_VERIFY(ui.named(QStringLiteral("noteEdited")));
            QTest::qWait(150);
            QVERIFY(!ui.screenshot(QStringLiteral("notes-%1-").arg(QLatin1String(mode)) + suffix).isEmpty());
        }
    }
};

QTEST_MAIN(NoteScreensTest)
#include "tst_NoteScreens.moc"
