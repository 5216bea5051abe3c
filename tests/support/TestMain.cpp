#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/FrameTicker.h"
#include "platform/Clock.h"

// Client tests load the views; server and platform tests link no client at all.
#ifdef QM_TEST_QML_MODULE
#include <QQmlExtensionPlugin>
Q_IMPORT_QML_PLUGIN(QuellmarePlugin)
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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("quellmare-tests");
    qm::FrameTicker::instance().setManual(true);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef QM_TEST_QML_MODULE
    // As the game does on quit: no sound effect is left loading when the process ends.
    qm::SoundEffectPlayer::instance()->Release();
#endif
    return result;
}
