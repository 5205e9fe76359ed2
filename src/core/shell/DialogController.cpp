/*
 * Holds which dialog is open and its payload. It emits changed on every open, and on a close only
 * when there was something to clear.
 */
#include "DialogController.h"

namespace quillor::shell {

DialogController::DialogController(QObject *parent)
    : QObject(parent)
{
}

void DialogController::open(const QString &kind, const QVariantMap &payload)
{
    m_kind = kind;
    m_payload = payload;
    Q_EMIT changed();
}

void DialogController::close()
{
    if (m_kind.isEmpty() && m_payload.isEmpty())
        return;
    m_kind.clear();
    m_payload.clear();
    Q_EMIT changed();
}

} // namespace quillor::shell
