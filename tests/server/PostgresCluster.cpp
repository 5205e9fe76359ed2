/*
 * Runs a PostgreSQL cluster for tests in its own folder under /tmp. `start` finds the newest
 * installed server programs, makes and claims the folder, clears clusters left by dead test
 * processes, then runs initdb and pg_ctl. Under root, every server program goes through runuser as
 * the postgres user. The owner.pid file ties each folder to the test process that made it, which
 * is how a later `start` tells a stale cluster from a live one. The destructor stops the server
 * before it deletes the folder.
 */
#include "PostgresCluster.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <signal.h>

#include <cerrno>
#include <unistd.h>

#include <cstdlib>

namespace quillor::testing {

namespace {

QString findBinDir()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Numeric collation ranks "16" above "9". A plain string sort would put "9" first.
    QCollator numeric;
    numeric.setNumericMode(true);
    // Sorted newest first, so the loop takes the highest version that has both programs. For
    // example, with 15 and 16 installed it answers 16/bin.
    std::sort(versions.begin(), versions.end(),
        [&](const QString &a, const QString &b) { return numeric.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb"))
            && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    // An empty answer is how `start` learns that PostgreSQL is missing.
    return {};
}

constexpr char OwnerFile[] = "/owner.pid";

} // namespace

void PostgresCluster::removeLeftovers(const QString &binDir, const QString &runAs)
{
    // A test run that crashed leaves its cluster running: stop and remove
    // every cluster whose test process is gone.
    const QDir tmp(QStringLiteral("/tmp"));
    for (const QString &name : tmp.entryList({ QStringLiteral("quillor-pg-*") }, QDir::Dirs)) {
        const QString dir = tmp.filePath(name);
        QFile owner(dir + QLatin1String(OwnerFile));
        if (!owner.open(QIODevice::ReadOnly))
            continue;
        // A file that can't be parsed gives 0, and the next check skips such a folder.
        const qint64 pid = owner.readAll().trimmed().toLongLong();
        owner.close();
        // ESRCH is the only sign that the owner is gone. A live owner, or one we may not signal
        // (EPERM), keeps its cluster. Because of the short-circuit, errno is only read after kill
        // has failed.
        if (pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        // The object dies at the end of each pass. Its destructor runs pg_ctl stop, but only when
        // a postmaster.pid shows a server, and then deletes the folder.
        PostgresCluster leftover;
        leftover.m_dir = dir;
        leftover.m_binDir = binDir;
        leftover.m_runAs = runAs;
        leftover.m_running = QFile::exists(dir + QStringLiteral("/data/postmaster.pid"));
        // The destructor stops it and removes the folder.
    }
}

std::unique_ptr<PostgresCluster> PostgresCluster::start(QString *error)
{
    // From here on, any early return still runs the destructor. Once m_dir is set, that deletes
    // the folder, and m_running is still false, so no stop is tried.
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster);
    cluster->m_binDir = findBinDir();
    if (cluster->m_binDir.isEmpty()) {
        *error = QStringLiteral("PostgreSQL is not installed: no initdb under /usr/lib/postgresql. "
                                "scripts/install-deps installs it (Debian package postgresql).");
        return nullptr;
    }

    // mkdtemp rewrites the XXXXXX in place, so `pattern` then holds the real path.
    char pattern[] = "/tmp/quillor-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        *error = QStringLiteral("Could not make a temporary folder for PostgreSQL.");
        return nullptr;
    }
    cluster->m_dir = QString::fromLocal8Bit(pattern);

    if (geteuid() == 0) {
        const passwd *user = getpwnam("postgres");
        if (!user) {
            *error = QStringLiteral("Running as root, but there is no postgres system user to run "
                                    "PostgreSQL as (Debian's postgresql package creates it).");
            return nullptr;
        }
        // The postgres user needs to own the folder, since initdb writes data and the socket into
        // it.
        if (chown(pattern, user->pw_uid, user->pw_gid) != 0) {
            *error = QStringLiteral("Could not hand the temporary folder to the postgres user.");
            return nullptr;
        }
        cluster->m_runAs = QStringLiteral("postgres");
    }
    // This runs before our own owner.pid exists. The new folder has no file to open yet, so the
    // sweep skips it instead of judging it.
    removeLeftovers(cluster->m_binDir, cluster->m_runAs);
    QFile owner(cluster->m_dir + QLatin1String(OwnerFile));
    if (owner.open(QIODevice::WriteOnly))
        owner.write(QByteArray::number(qint64(getpid())));
    owner.close();

    const QString data = cluster->m_dir + QStringLiteral("/data");
    // Trust authentication with superuser "postgres" is what lets createDatabase and query connect
    // with no password.
    if (!cluster->run(cluster->m_binDir + QStringLiteral("/initdb"),
            { QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                QStringLiteral("UTF8"), QStringLiteral("--no-sync") },
            error)) {
        return nullptr;
    }
    // Unix socket only, in the cluster's own folder; durability is not
    // needed for a test database.
    const QString options = QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(cluster->m_dir);
    if (!cluster->run(cluster->m_binDir + QStringLiteral("/pg_ctl"),
            { QStringLiteral("-D"), data, QStringLiteral("-l"),
                cluster->m_dir + QStringLiteral("/server.log"), QStringLiteral("-o"), options,
                QStringLiteral("-w"), QStringLiteral("start") },
            error)) {
        // pg_ctl's own output rarely says why startup failed, so the server log is added to the
        // reason.
        QFile log(cluster->m_dir + QStringLiteral("/server.log"));
        if (log.open(QIODevice::ReadOnly))
            *error += QStringLiteral("\n") + QString::fromUtf8(log.readAll());
        return nullptr;
    }
    cluster->m_running = true;
    return cluster;
}

PostgresCluster::~PostgresCluster()
{
    // The server has to be stopped before its data folder is removed under it.
    stop();
    if (!m_dir.isEmpty())
        QDir(m_dir).removeRecursively();
}

void PostgresCluster::stop()
{
    if (!m_running)
        return;
    QString ignored;
    // Immediate shutdown skips a clean checkpoint, which the throwaway data does not need. A
    // failure here is dropped, because the folder is deleted next anyway.
    run(m_binDir + QStringLiteral("/pg_ctl"),
        { QStringLiteral("-D"), m_dir + QStringLiteral("/data"), QStringLiteral("-m"),
            QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop") },
        &ignored);
    // Cleared even when pg_ctl failed, so a second stop does nothing.
    m_running = false;
}

bool PostgresCluster::run(
    const QString &program, const QStringList &arguments, QString *error, int timeoutMs) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.isEmpty() ? QDir::tempPath() : m_dir);
    // With m_runAs set, the call becomes `runuser -u postgres -- <program> <arguments>`.
    if (m_runAs.isEmpty()) {
        process.start(program, arguments);
    } else {
        process.start(QStringLiteral("runuser"),
            QStringList { QStringLiteral("-u"), m_runAs, QStringLiteral("--"), program }
                + arguments);
    }
    // A timeout, a crash and a non-zero exit all fail the same way. The merged output of the
    // process goes into the reason, such as "initdb failed: <output>".
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        *error = QStringLiteral("%1 failed: %2")
                     .arg(QFileInfo(program).fileName(), QString::fromUtf8(process.readAll()));
        return false;
    }
    return true;
}

QString PostgresCluster::createDatabase()
{
    // The counter makes each name new within the cluster: quillor_test_1, then quillor_test_2.
    const QString name = QStringLiteral("quillor_test_%1").arg(++m_databases);
    // A libpq host that is a folder path means a Unix socket in that folder, matching the -k
    // option given at start. The CREATE runs from the maintenance database "postgres".
    query(QStringLiteral("host=%1 user=postgres dbname=postgres").arg(m_dir),
        QStringLiteral("CREATE DATABASE %1").arg(name));
    return QStringLiteral("host=%1 user=postgres dbname=%2").arg(m_dir, name);
}

QByteArray PostgresCluster::query(const QString &conninfo, const QString &sql) const
{
    QProcess process;
    // -X skips psqlrc, and -A -t -q print bare unaligned rows. ON_ERROR_STOP makes an SQL error
    // end psql with a non-zero exit.
    process.start(m_binDir + QStringLiteral("/psql"),
        { QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-q"),
            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"), conninfo,
            QStringLiteral("-c"), sql });
    process.waitForFinished(30000);
    // A failure is only logged. The caller still gets whatever stdout held.
    if (process.exitCode() != 0)
        qWarning("psql failed: %s", process.readAllStandardError().constData());
    return process.readAllStandardOutput().trimmed();
}

} // namespace quillor::testing
