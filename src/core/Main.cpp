/*
 * Opens the main scene on the Races or the Stables view, as decided by the flag that sign-in left
 * in Login::isInRaces.
 */
#include "core/Main.h"

#include "core/GameManager.h"
#include "core/Login.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Navigator.h"
#include "ui/widgets/WebLayoutResizer.h"

namespace qm {

void Main::Start()
{
    GameManager *gm = GameManager::current;
    if (!gm || !gm->player)
        return;
    WebLayoutResizer::SizeWindows();
    if (Login::isInRaces) {
        Navigator::instance()->open(QStringLiteral("Races"));
        gm->UpdateItems();
    } else {
        Navigator::instance()->open(QStringLiteral("Stables"));
    }
    // Comes after the view is opened, on both branches.
    GameMessage::DisplayNextMessage();
}

} // namespace qm
