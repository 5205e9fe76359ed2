/*
 * Builds the one error type and the factories whose wording is fixed.
 */
#include "Error.h"

namespace quillor {

Error::Error(Kind kind, QString message, QString subKind)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_subKind(std::move(subKind))
    , m_utf8(m_message.toUtf8())
{
}

Error Error::wrongPassword()
{
    return {Kind::WrongPassword, QStringLiteral("That password is not correct.")};
}

Error Error::locked()
{
    return {Kind::Locked, QStringLiteral("Quillor is locked. Unlock it to make changes.")};
}

Error Error::notFound(const QString &thing)
{
    return {Kind::NotFound, QStringLiteral("That %1 no longer exists.").arg(thing)};
}

} // namespace quillor
