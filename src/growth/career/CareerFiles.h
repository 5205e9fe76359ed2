#pragma once

// Career files (store `careerFiles`): CVs, cover letters and certificates
// kept inside the database as Base64, at most 10 MB each. These helpers
// work on whichever store holds the kind (the career store in the app, a
// plain collection store in tests).
//
// A chosen file's size is checked before a byte of it is read. A download
// proposes the stored name made safe (no folders, no leading dot, no
// control characters) and writes the copy atomically.

#include "Record.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace quillor::collections {
class CombinedStore;
}

namespace quillor::career {

class CareerFiles {
public:
    static constexpr qint64 Limit = 10 * 1024 * 1024;

    // "“{name}” is larger than 10 MB. Choose a smaller file."
    static QString tooLargeMessage(const QString &name);
    static QString goneMessage() { return QStringLiteral("That file is no longer there."); }

    // Reads the local file at `path` (refused before reading when it is
    // over the limit) and stores it; returns the stored record.
    static records::Record storeFromPath(collections::CombinedStore &store, const QString &path,
                                         const QString &nowIso);
    static records::Record storeBytes(collections::CombinedStore &store, const QString &name, const QString &type,
                                      const QByteArray &bytes, const QString &nowIso);
    // Removes the files with these ids (empty and unknown ids ignored).
    static void deleteFiles(collections::CombinedStore &store, const QStringList &ids);
    static records::Record find(const collections::CombinedStore &store, const QString &id);
    // The file's bytes, or goneMessage().
    static QByteArray bytes(const collections::CombinedStore &store, const QString &id);
    // Writes the file to `path` through a QSaveFile.
    static void saveTo(const collections::CombinedStore &store, const QString &id, const QString &path);
    // The name a save dialog proposes.
    static QString safeName(const QString &storedName);
    // {id, name, safeName, sizeText} for a picker; empty when gone.
    static QVariantMap describe(const collections::CombinedStore &store, const QString &id);
};

// The files a dialog touched: every upload made while it is open is
// remembered, so a cancel deletes them and a save deletes every file that
// was attached before or uploaded meanwhile and is attached no longer.
class FileUploads {
public:
    void begin(const QStringList &attachedBefore);
    void uploaded(const QString &id) { m_uploaded.insert(id); }
    // The files to delete once the record is stored / when the dialog is
    // cancelled. Both end the session.
    QStringList afterSave(const QStringList &attachedNow);
    QStringList afterCancel();

private:
    QSet<QString> m_before;
    QSet<QString> m_uploaded;
};

} // namespace quillor::career
