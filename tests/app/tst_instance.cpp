// One Quillor per data folder: the lock and the knock between two starts,
// and the real executable started twice over one folder.

#include "SingleInstance.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using quillor::SingleInstance;

class InstanceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartKnocksOnTheFirst()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        auto first = std::make_unique<SingleInstance>(folder);
        QVERIFY(first->claim());
        QSignalSpy asked(first.get(), &SingleInstance::activationRequested);

        SingleInstance second(folder);
        QVERIFY(!second.claim());
        // The knock is answered by the first's event loop.
        bool reached = false;
        QThread *knocker = QThread::create([&] { reached = second.activateRunning(); });
        knocker->start();
        QVERIFY(asked.wait(5000));
        knocker->wait();
        delete knocker;
        QVERIFY(reached);

        // Another folder is another Quillor.
        SingleInstance elsewhere(dir.filePath(QStringLiteral("other")));
        QVERIFY(elsewhere.claim());

        // Once the first has gone, the folder is free again.
        first.reset();
        QVERIFY(second.claim());
    }

    void theRealAppRunsOncePerDataFolder()
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(QUILLOR_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        // Up once its socket is there.
        const QString socket = home.filePath(QStringLiteral("Quillor/quillor.socket"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 20000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(QUILLOR_EXECUTABLE), {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        if (!first.waitForFinished(10000))
            first.kill();
    }
};

QTEST_GUILESS_MAIN(InstanceTest)
#include "tst_instance.moc"
