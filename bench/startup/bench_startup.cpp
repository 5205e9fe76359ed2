// Start-up time of the real executable against a bare Qt Quick window.
//
// Both are started alternately, the same number of times; each prints
// "first-frame" when its window has drawn its first frame and quits. The
// time is taken from just before the process is started to the moment that
// line arrives. quillor starts over a data folder that already holds a
// vault, so it opens on the locked screen the way it does every day.
//
// Two settings, each with its own medians and ratio:
// - offscreen: the offscreen platform with the software scene graph. No
//   window system at all, so the floor is small (about 25 ms here) and every
//   millisecond of Quillor's own start shows in the ratio.
// - Xvfb: a real X server (when Xvfb is installed) with the xcb platform and
//   the default scene graph, a window mapped as on a desktop. The guard of
//   1.5x applies to this one: it is the start a person waits for.
//
// Usage: bench_startup [runs]   (default 15)

#include "AppContext.h"
#include "Clock.h"
#include "LockController.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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
    QGuiApplication app(argc, argv); // the composition root reads the palette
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

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    base.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    base.insert(QStringLiteral("QUILLOR_FIRST_FRAME_PROBE"), QStringLiteral("1"));

    // Medians of both programs in one environment; false when one of them
    // did not report a first frame.
    const auto measure = [runs](const QProcessEnvironment &env, double *quillor, double *bare) {
        std::vector<double> q;
        std::vector<double> b;
        // One of each first, not counted: the file cache is warm for both.
        firstFrameMs(QStringLiteral(QUILLOR_EXECUTABLE), env);
        firstFrameMs(QStringLiteral(BARE_EXECUTABLE), env);
        for (int i = 0; i < runs; ++i) {
            q.push_back(firstFrameMs(QStringLiteral(QUILLOR_EXECUTABLE), env));
            b.push_back(firstFrameMs(QStringLiteral(BARE_EXECUTABLE), env));
            if (q.back() < 0 || b.back() < 0)
                return false;
        }
        *quillor = median(q);
        *bare = median(b);
        return true;
    };
    const auto report = [](const char *setting, double q, double b) {
        std::printf("%-9s quillor %6.1f ms   bare Qt Quick %6.1f ms   ratio %.2f\n", setting, q, b, q / b);
    };

    std::printf("median time from process start to the first frame, %d runs each\n", runs);
    QProcessEnvironment offscreen = base;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    offscreen.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    double q = 0;
    double b = 0;
    if (!measure(offscreen, &q, &b)) {
        std::fprintf(stderr, "bench_startup: a program did not report its first frame (offscreen)\n");
        return 1;
    }
    report("offscreen", q, b);

    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        std::printf("Xvfb       not installed: no figure with a window system\n");
        return 0;
    }
    QProcess server;
    const QString display = QStringLiteral(":%1").arg(90 + QCoreApplication::applicationPid() % 400);
    server.start(xvfb, { display, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!server.waitForStarted()) {
        std::fprintf(stderr, "bench_startup: Xvfb did not start\n");
        return 1;
    }
    QThread::msleep(500);
    QProcessEnvironment x = base;
    x.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    x.insert(QStringLiteral("DISPLAY"), display);
    const bool measured = measure(x, &q, &b);
    server.terminate();
    server.waitForFinished(5000);
    if (!measured) {
        std::fprintf(stderr, "bench_startup: a program did not report its first frame (Xvfb)\n");
        return 1;
    }
    report("Xvfb", q, b);
    std::printf("guard: the Xvfb ratio stays at most 1.50\n");
    return q / b <= 1.5 ? 0 : 2;
}
