// Time from creating a window with a 12-bar stacked chart (two series, a
// reference line, axis labels) to its first drawn frame, offscreen with the
// software scene graph; the median of several windows.
//
// Usage: bench_charts [runs]   (default 21)

#include "Theme.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Links the statically built UI plugin in, so "import Quillor.Ui" in the QML below resolves.
Q_IMPORT_QML_PLUGIN(Quillor_UiPlugin)

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The graphics API has to be chosen before any window exists. The software backend keeps the
    // timing free of GPU drivers.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // If atoi cannot parse the argument it returns 0, and std::max raises that to one run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    quillor::ui::Theme theme;
    // Theme is registered under Quillor.Core before the component is compiled, so the chart's QML
    // can find it.
    qmlRegisterSingletonInstance("Quillor.Core", 1, 0, "Theme", &theme);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Quillor.Ui
        Window {
            width: 900; height: 400; visible: true
            StackedBarChart {
                x: 20; y: 20; width: 860
                bars: {
                    const list = []
                    const names = ["Jul","Aug","Sep","Oct","Nov","Dec","Jan","Feb","Mar","Apr","May","Jun"]
                    for (let i = 0; i < 12; ++i)
                        list.push({ "label": names[i], "strong": i === 5, "values": [i < 6 ? 1200 + i * 10 : 0, i >= 5 ? 1400 : 0],
                                    "tip": names[i] + " 2026" })
                    return list
                }
                series: [{ "name": "Paid", "color": "#5E5CE6" }, { "name": "Still to pay", "color": "#B0AFF5" }]
                ticks: [{ "value": 0, "label": "€ 0" }, { "value": 500, "label": "€ 500" }, { "value": 1000, "label": "€ 1.000" },
                        { "value": 1500, "label": "€ 1.500" }]
                reference: 1300
                referenceName: "Total budget"
            }
        })", QUrl(QStringLiteral("qrc:/bench/ChartWindow.qml")));
    // One window first, not counted: fonts and the chart's types are loaded.
    std::vector<double> times;
    // The loop runs runs + 1 times. The window at i = 0 is the warm-up and is left out of the
    // times.
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The unique_ptr destroys each window at the end of its iteration, so windows do not pile
        // up across runs.
        std::unique_ptr<QObject> object(component.create());
        auto *window = qobject_cast<QQuickWindow *>(object.get());
        if (!window) {
            std::fprintf(stderr, "bench_charts: %s\n", qPrintable(component.errorString()));
            return 1;
        }
        bool drawn = false;
        // A direct connection sets the flag right away in whichever thread emits frameSwapped,
        // instead of queueing a call that would wait for the event loop.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; }, Qt::DirectConnection);
        // Events are processed in passes of at most 5 ms until the first frame has been swapped.
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (i > 0)
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // After sorting, index size / 2 is the median. With 21 runs that is index 10; with an even
    // count it is the upper of the two middle values.
    std::printf("12-bar chart, window created to first frame: %.1f ms (median of %d)\n", times[times.size() / 2], runs);
    return 0;
}
