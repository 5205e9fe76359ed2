#pragma once

// The backup file: writing it (plain or sealed with a password) and reading
// any importable file (a plain or sealed backup, or a SQLite export) into a
// parsed import.
//
// Reading treats the file as hostile. Failures are Error::Kind::BackupFile
// errors whose message the page shows unchanged; a wrong backup password is
// Error::wrongPassword().
//
// Size: files of other origin are refused above 200 MiB before they are
// read. Quillor's own backups and exports carry attached files inside their
// records and may be larger: a file that starts like one (a JSON object
// whose first member is our format marker, or a SQLite database) is read up
// to 2 GiB, held once in memory while it is parsed.

#include "Crypto.h"
#include "Error.h"
#include "ImportData.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillor::portability {

class BackupFile {
public:
    static constexpr qint64 OtherFileLimit = 200LL * 1024 * 1024;
    static constexpr qint64 OwnFileLimit = 2048LL * 1024 * 1024;
    static inline const QString SealContext = QStringLiteral("quillor-backup:v1");
    static inline const QString AppVersion = QStringLiteral("0.1.0");

    // --- writing ---------------------------------------------------------------

    // The plain backup's compact JSON: format, version, appVersion,
    // exportedAt, data (every catalogue kind in the order of the record
    // stores, kinds without records as empty lists) and settings.
    static QByteArray writePlain(const RecordsByKind &data, const settings::Settings &settings,
                                 const QString &exportedAt);
    // The plain backup sealed under the password: format, version,
    // exportedAt, then the sealed members. Derives a key: not on the GUI thread.
    static QByteArray seal(const QByteArray &plain, const QString &password,
                           const QString &exportedAt,
                           int iterations = crypto::DefaultIterations);
    // "quillor-backup-2026-12-15.json", "quillor-backup-2026-12-15-encrypted.json".
    static QString fileName(const QString &today, bool sealed);

    // --- reading ---------------------------------------------------------------

    struct Sealed {
        crypto::SealedBytes members;
        std::optional<QString> exportedAt;
    };
    // Either a parsed import or a sealed backup that needs its password.
    struct Outcome {
        std::optional<ParsedImport> parsed;
        std::optional<Sealed> sealed;
    };

    // Reads the file at path (size rules above, then readBytes).
    static Outcome readFile(const QString &path);
    // The bytes of a file: SQLite export, sealed backup or plain backup.
    // `ownFormatOnly` refuses anything but Quillor's own formats (used for
    // files over the 200 MiB limit).
    static Outcome readBytes(QByteArray bytes, bool ownFormatOnly = false);
    // Opens a sealed backup and parses what is inside. Derives a key: not on
    // the GUI thread.
    static ParsedImport openSealed(const Sealed &sealed, const QString &password);
    // Validates a plain backup's JSON (UTF-8, no byte-order mark).
    static ParsedImport parsePlain(QByteArray json);
    // True when the first bytes look like one of Quillor's own files.
    static bool looksOwn(QByteArrayView head);

    // The error of a file that cannot be read, with this message.
    static Error fileError(const QString &message);
};

} // namespace quillor::portability
