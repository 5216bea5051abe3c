/*
 * Runs the registered benchmarks under a Qt GUI application.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/Platform.h"

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform when constructed; a caller's
    // own choice is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qm::Platform::limitPaintThreads(); // as the game runs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
