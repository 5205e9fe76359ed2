#pragma once

// A throwaway PostgreSQL cluster for tests: initdb in a temporary folder,
// the server started on a Unix socket in that folder (no TCP port at all),
// stopped and removed when the object goes. PostgreSQL refuses to run as
// root, so under root the cluster belongs to the `postgres` system user of
// Debian's package and its programs run through runuser. A cluster left
// behind by a test process that crashed is stopped and removed by the next
// start.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace quillor::testing {

class PostgresCluster {
public:
    // Starts a cluster; on failure answers null and the reason in `error`
    // (also when PostgreSQL is not installed).
    static std::unique_ptr<PostgresCluster> start(QString *error);
    ~PostgresCluster();

    // A fresh, empty database with a name of its own; its libpq connection string.
    QString createDatabase();
    // Runs SQL with psql in the database; the rows unaligned, fields split by '|'.
    QByteArray query(const QString &conninfo, const QString &sql) const;

private:
    PostgresCluster() = default;
    static void removeLeftovers(const QString &binDir, const QString &runAs);
    bool run(const QString &program, const QStringList &arguments, QString *error,
        int timeoutMs = 60000) const;
    void stop();

    QString m_dir; // owned by the cluster's user
    QString m_binDir; // /usr/lib/postgresql/<version>/bin
    QString m_runAs; // "postgres" when running as root, else empty
    bool m_running = false;
    int m_databases = 0;
};

} // namespace quillor::testing
