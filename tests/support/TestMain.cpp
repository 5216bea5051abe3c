#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QM_LEAK_CHECK 1
#else
#define QM_LEAK_CHECK 0
#endif

#include "platform/FrameTicker.h"
#include "platform/Clock.h"

// Client tests load the views; server and platform tests link no client at all.
#ifdef QM_TEST_QML_MODULE
#include <QQmlExtensionPlugin>
#include "ui/common/SoundEffectPlayer.h"
Q_IMPORT_QML_PLUGIN(QuellmarePlugin)
#include "art/ArtLibrary.h"
#include "ui/common/SoundEffectPlayer.h"
#endif

int main(int argc, char **argv)
{
    // Discovery and direct runs happen outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toUtf8());
    qputenv("QT_LOGGING_RULES", qgetenv("QT_LOGGING_RULES").isEmpty() ? "qm.*.debug=false" : qgetenv("QT_LOGGING_RULES"));
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationName("quellmare-tests");
    qm::FrameTicker::instance().setManual(true);
#ifdef QM_TEST_QML_MODULE
    // Qt 6.4's sample cache can deadlock at exit while a clip still loads: tests stay silent
    // unless they test the sound output itself.
    qm::SoundEffectPlayer::instance()->silent = true;
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
#ifdef QM_TEST_QML_MODULE
    // As the game does on quit: no sound effect is left loading when the process ends.
    qm::SoundEffectPlayer::instance()->Release();
#endif
    // Qt 6.4's sound-effect sample cache can deadlock in its static destructor while a sample is
    // still decoding (the process then hangs until CTest's timeout). The results are written by
    // now, so leave without running static destructors.
    runtimeDir.remove();
#if QM_LEAK_CHECK
#ifdef QM_TEST_QML_MODULE
    qm::art::waitForRunnerFrames(); // no drawing left half done on a worker
#endif
    QThreadPool::globalInstance()->waitForDone();
    // _Exit skips LeakSanitizer's check at exit: it runs here instead, once Qt has let go of what
    // it keeps for the application (fonts, the platform), as at a normal exit.
    app.reset();
    __lsan_do_leak_check();
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}
