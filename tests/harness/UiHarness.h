#pragma once

// Starts the real Quillor interface offscreen over a temporary data folder
// with a fixed clock, and drives it the way a user does: find a control by
// its visible text or accessible name, click it, type, press keys, and save
// a screenshot of the window.
//
// Every popup or dialog that opens while a test drives the window is
// checked and photographed: after each click, key and wait the harness
// looks at the overlay, saves a screenshot of each newly opened popup
// (screenshots/popups/<program>-<test>-<n>.png, for a person to look at) and
// fails the running test when a popup has no surface under its content
// (a zero-sized popup, content laid out past its bottom, or a background
// smaller than the popup).

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

namespace quillor {
class AppContext;
class FixedClock;
}

namespace quillor::test {

class UiHarness
{
public:
    // Uses a fresh temporary data folder unless dataDir is given (to restart
    // over the same data).
    explicit UiHarness(const QString &dataDir = QString(),
                       const QDateTime &now = QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC));
    ~UiHarness();

    // Builds the composition root and loads the main window; false (with
    // the reason in failure()) when the window could not be created.
    bool start();
    // Closes the window and the engine, keeping the data folder.
    void stop();

    QQuickWindow *window() const { return m_window; }
    QQmlApplicationEngine &engine() const { return *m_engine; }
    AppContext &context() const { return *m_context; }
    FixedClock &clock() const { return *m_clock; }
    const QString &dataDir() const { return m_dataDir; }
    const QString &failure() const { return m_failure; }
    void resize(int width, int height);

    enum class Kind { Any, Button, Input };

    // The first visible item whose `text` property or accessible name
    // equals the given text, looking in open popups and dialogs first (they
    // sit on top), then in the window; nullptr when none. Kind narrows the
    // search to clickable controls or text inputs.
    QQuickItem *find(const QString &textOrName, Kind kind = Kind::Any) const;
    // Waits (processing events) until find() succeeds.
    QQuickItem *waitFor(const QString &textOrName, int timeoutMs = 5000, Kind kind = Kind::Any) const;
    // The first visible item with this objectName, in open popups first,
    // then in the window; nullptr when none.
    QQuickItem *named(const QString &objectName) const;
    // Waits until named() finds the item, then clicks it; false when it
    // never shows.
    bool clickNamed(const QString &objectName, int timeoutMs = 3000);
    bool waitUntilGone(const QString &textOrName, int timeoutMs = 5000) const;
    // Every visible text on screen, for failure messages.
    QStringList visibleTexts() const;

    void click(QQuickItem *item);
    // Clicks the button with this text or accessible name; false when missing.
    bool click(const QString &textOrName);
    void type(const QString &text);
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Focuses the text field with this accessible name (its label) and
    // types into it; false when there is no such field.
    bool typeInto(const QString &fieldName, const QString &text);
    // The text of the field with this accessible name.
    QString fieldText(const QString &fieldName) const;

    // --- common steps of UI tests ---------------------------------------------
    // Starts the app, creates a vault with this password on the first-run
    // screen (cheap key derivation) and waits until the shell is up.
    bool startWithNewVault(const QString &password = QStringLiteral("correct horse battery"));
    // Goes to a path as the router would, and lets the screen appear.
    void go(const QString &location);
    // Waits for the newest toast to say this; returns what the newest says then.
    QString toastSaid(const QString &message, int timeoutMs = 3000) const;
    // Closes every toast, so that a screenshot shows the screen alone.
    void dismissToasts();

    // Saves the window's pixels as PNG in the screenshot folder
    // (QUILLOR_SCREENSHOT_DIR, default build/screenshots); returns the path.
    QString screenshot(const QString &name) const;

    // The popups and dialogs open now (their QQuickPopup objects), topmost last.
    QList<QObject *> openPopups() const;
    // The rows of a screenshot test: columns "dark" (bool) and "width" (int),
    // rows light-wide, dark-wide, light-narrow and dark-narrow.
    static void addScreenshotRows(int narrowWidth = 390, int wideWidth = 1280);

    // Why this open popup draws no proper surface, or empty when it does.
    static QString popupProblem(QObject *popup);

private:
    // Checks and photographs popups that opened since the last look.
    void notePopups() const;

    mutable QList<QPointer<QObject>> m_seenPopups;
    mutable int m_popupShots = 0;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QString m_dataDir;
    std::shared_ptr<FixedClock> m_clock;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QString m_failure;
};

} // namespace quillor::test
