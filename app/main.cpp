/*
 * Hands the command line to qm::AppMain, with the statically linked QML plugin imported.
 */
#include "app/AppMain.h"

#include <QQmlExtensionPlugin>
Q_IMPORT_QML_PLUGIN(QuellmarePlugin)

int main(int argc, char **argv)
{
    return qm::AppMain(argc, argv);
}
