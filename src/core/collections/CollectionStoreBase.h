#pragma once

// What every collection store offers the lock: the state shown by screens
// (status, error, unreadable) and a load split in two, so that unlocking can
// read, decrypt, parse and validate every store on worker threads at once
// and then hand the results to the stores on the GUI thread.
//
// Generic stores (one kind) and combined stores (several kinds, one state)
// both derive from this.

#include "Crypto.h"

#include <QObject>
#include <QString>

#include <memory>

namespace quillor::collections {

class CollectionStoreBase : public QObject
{
    Q_OBJECT
    // "idle" (nothing loaded, also after lock), "loading", "ready", "error".
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // Rows that did not decrypt plus records that failed validation at the last load.
    Q_PROPERTY(int unreadable READ unreadable NOTIFY stateChanged)

public:
    // The result of the thread-safe half of a load; each store knows its own.
    struct Loaded
    {
        virtual ~Loaded() = default;
    };

    explicit CollectionStoreBase(QObject *parent = nullptr);

    QString status() const { return m_status; }
    QString error() const { return m_error; }
    int unreadable() const { return m_unreadable; }
    const crypto::VaultKeyPtr &key() const { return m_key; }
    bool isReady() const { return m_status == QLatin1String("ready"); }

    // Reads and checks every record this store holds. Safe on any thread;
    // touches no member state. Throws quillor::Error on a read failure.
    virtual std::unique_ptr<Loaded> read(const crypto::VaultKeyPtr &key) const = 0;
    // Takes over what read() produced (GUI thread): items, unreadable count,
    // status "ready", the key. Seeding of default records happens here.
    virtual void adopt(const crypto::VaultKeyPtr &key, std::unique_ptr<Loaded> loaded) = 0;
    // Back to "idle": no error, no key, no items, unreadable 0.
    virtual void reset() = 0;
    // The meta flags this store sets when it seeds default records.
    virtual QStringList seedFlags() const { return {}; }

    // status "loading" and the key, before read().
    void beginLoad(const crypto::VaultKeyPtr &key);
    // status "error" with the message, or the kind's own fallback when it
    // has none ("Could not load tasks.").
    void failLoad(const QString &message);
    // The fallback of failLoad; "Could not load your data." unless a store
    // names its own.
    void setLoadFailureText(const QString &text) { m_loadFailureText = text; }
    // The whole load on the calling thread: beginLoad, read, adopt; on a
    // failure failLoad and the error is passed on.
    void load(const crypto::VaultKeyPtr &key);

Q_SIGNALS:
    void stateChanged();

protected:
    void setState(const QString &status, const QString &error, int unreadable, crypto::VaultKeyPtr key);

private:
    QString m_status = QStringLiteral("idle");
    QString m_error;
    int m_unreadable = 0;
    crypto::VaultKeyPtr m_key;
    QString m_loadFailureText = QStringLiteral("Could not load your data.");
};

} // namespace quillor::collections
