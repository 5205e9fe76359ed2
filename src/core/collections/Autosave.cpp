/*
 * Saves a form some time after the user stops typing. changed() keeps the latest serialised value
 * and restarts a single-shot timer, and when the timer fires it calls saveNow(); flush() calls
 * saveNow() directly. A value counts as pending when no save has succeeded since the last reset or
 * failure, or when the current bytes differ from the last saved bytes. saveNow() holds back an
 * invalid form and otherwise runs the save step. If the step throws Error, the saved value is
 * forgotten so the next attempt writes again, and the toast is shown only once until a save
 * succeeds.
 */
#include "Autosave.h"

#include "Error.h"
#include "Toasts.h"

#include <QTimer>

namespace quillor {

Autosave::Autosave(Toasts &toasts, std::function<void()> save, std::function<bool()> valid, QObject *parent)
    : QObject(parent)
    , m_toasts(toasts)
    , m_save(std::move(save))
    , m_valid(std::move(valid))
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(DelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { saveNow(); });
}

Autosave::~Autosave() = default;

// The check for a held-back invalid form must come before the general pending case, or it would
// read "Saving…".
QString Autosave::statusText() const
{
    // A change held back by an invalid form is not on its way.
    if (m_status == QLatin1String("pending") && m_valid && !m_valid())
        return QStringLiteral("Not saved");
    if (m_status == QLatin1String("pending") || m_status == QLatin1String("saving"))
        return QStringLiteral("Saving…");
    if (m_status == QLatin1String("saved"))
        return QStringLiteral("Saved");
    if (m_status == QLatin1String("error"))
        return QStringLiteral("Not saved");
    return {};
}

bool Autosave::isPending() const
{
    // Until a save succeeds, m_hasSaved is false and every value counts as pending, even bytes
    // equal to the old m_saved.
    return !m_hasSaved || m_current != m_saved;
}

void Autosave::reset(const QByteArray &saved)
{
    m_timer->stop();
    m_saved = saved;
    m_current = saved;
    m_hasSaved = true;
    m_reported = false;
    setStatus(QStringLiteral("idle"));
}

void Autosave::changed(const QByteArray &value)
{
    m_current = value;
    if (m_hasSaved && value == m_saved) {
        // Typed back to what is stored: nothing to write.
        m_timer->stop();
        if (m_status == QLatin1String("pending"))
            setStatus(QStringLiteral("saved"));
        return;
    }
    m_timer->start();
    if (m_status == QLatin1String("pending"))
        Q_EMIT statusChanged(); // the form's validity, and with it the text, may have changed
    else
        setStatus(QStringLiteral("pending"));
}

bool Autosave::flush()
{
    m_timer->stop();
    if (!isPending())
        return true;
    return saveNow();
}

bool Autosave::saveNow()
{
    m_timer->stop();
    if (!isPending())
        return true;
    if (m_valid && !m_valid())
        return true; // kept pending; written once the form is valid again
    // The value is copied before the save step runs. If changed() is called during m_save,
    // m_current no longer equals what was written, and the status below ends as "pending".
    const QByteArray value = m_current;
    setStatus(QStringLiteral("saving"));
    try {
        m_save();
    } catch (const Error &) {
        // With m_hasSaved cleared, isPending() stays true, so a later flush() or timer tick tries
        // the save again.
        m_hasSaved = false;
        setStatus(QStringLiteral("error"));
        if (!m_reported) {
            m_reported = true;
            m_toasts.error(QStringLiteral("Could not save your changes."));
        }
        return false;
    }
    m_saved = value;
    m_hasSaved = true;
    m_reported = false;
    setStatus(m_current == m_saved ? QStringLiteral("saved") : QStringLiteral("pending"));
    return true;
}

void Autosave::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace quillor
