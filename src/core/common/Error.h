#pragma once

// The one error type of Quillor. Every failure that reaches a user carries a
// kind (so callers can recognise the few that need their own wording) and a
// user-facing message. It is thrown inside the C++ core and caught at the
// QML-facing boundary, where it becomes a toast or a field message; it never
// crosses into Qt's event loop or QML.

#include <QString>

#include <exception>

namespace quillor {

class Error : public std::exception
{
public:
    enum class Kind {
        General,       // a failure with its own message
        WrongPassword, // authenticated decryption of a wrapped key or sealed text failed
        Validation,    // strict validation of a user's edit failed
        Storage,       // the database could not be opened, read or written
        NotFound,      // "That <thing> no longer exists."
        Locked,        // a write while no vault key is present
        Sync,          // a sync failure; subKind says which
        BackupFile,    // a backup file that cannot be read
    };

    Error(Kind kind, QString message, QString subKind = {});

    Kind kind() const noexcept { return m_kind; }
    const QString &message() const noexcept { return m_message; }
    // Sync errors: "network", "auth", "server", ...; for validation: the path
    // of the first failing field ("subtasks.0.title").
    const QString &subKind() const noexcept { return m_subKind; }

    const char *what() const noexcept override { return m_utf8.constData(); }

    static Error general(const QString &message) { return {Kind::General, message}; }
    static Error wrongPassword();
    static Error locked();
    static Error notFound(const QString &thing);
    static Error storage(const QString &message) { return {Kind::Storage, message}; }
    static Error validation(const QString &message, const QString &path = {})
    {
        return {Kind::Validation, message, path};
    }

private:
    Kind m_kind;
    QString m_message;
    QString m_subKind;
    QByteArray m_utf8;
};

} // namespace quillor
