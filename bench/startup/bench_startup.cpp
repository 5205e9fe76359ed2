// Start-up time of the real executable against a bare Qt Quick window.
//
// Both are started offscreen with the software scene graph, alternately, the
// same number of times; each prints "first-frame" when its window has drawn
// its first frame and quits. The time is taken from just before the process
// is started to the moment that line arrives. quillor starts over a data
// folder that already holds a vault, so it opens on the locked screen the
// way it does every day.
//
// Usage: bench_startup [runs]   (default 15)

#include "AppContext.h"
#include "Clock.h"
#include "LockController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds to the first frame, or -1 when the program did not report one.
double firstFrameMs(const QString &program, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    double ms = -1;
    QByteArray out;
    while (process.waitForReadyRead(20000)) {
        out += process.readAllStandardOutput();
        if (out.contains("first-frame")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 15;

    // A data folder with a vault in it: $XDG_DATA_HOME/Quillor.
    QTemporaryDir home;
    {
        quillor::AppContext context(home.filePath(QStringLiteral("Quillor")),
                                    std::make_shared<quillor::SystemClock>());
        context.lock().setIterations(1000);
        context.lock().initNow();
        context.lock().setupNow(QStringLiteral("correct horse battery"));
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    env.insert(QStringLiteral("QUILLOR_FIRST_FRAME_PROBE"), QStringLiteral("1"));

    std::vector<double> quillor;
    std::vector<double> bare;
    // One of each first, not counted: the file cache is warm for both.
    firstFrameMs(QStringLiteral(QUILLOR_EXECUTABLE), env);
    firstFrameMs(QStringLiteral(BARE_EXECUTABLE), env);
    for (int i = 0; i < runs; ++i) {
        const double q = firstFrameMs(QStringLiteral(QUILLOR_EXECUTABLE), env);
        const double b = firstFrameMs(QStringLiteral(BARE_EXECUTABLE), env);
        if (q < 0 || b < 0) {
            std::fprintf(stderr, "bench_startup: a program did not report its first frame\n");
            return 1;
        }
        quillor.push_back(q);
        bare.push_back(b);
    }
    const double q = median(quillor);
    const double b = median(bare);
    std::printf("runs                      %d\n", runs);
    std::printf("quillor first frame       %.1f ms (median)\n", q);
    std::printf("bare Qt Quick first frame %.1f ms (median)\n", b);
    std::printf("ratio                     %.2f (guard: at most 1.50)\n", q / b);
    return q / b <= 1.5 ? 0 : 2;
}
