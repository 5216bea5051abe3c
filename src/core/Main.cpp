#include "core/Main.h"

#include "core/GameManager.h"
#include "core/Login.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "ui/common/GameMessage.h"
#include "ui/widgets/WebLayoutResizer.h"

namespace qm {

void Main::Start()
{
    GameManager *gm = GameManager::current;
    if (!gm || !gm->player)
        return;
    WebLayoutResizer::SizeWindows();
    if (Login::isInRaces) {
        if (openRaces)
            openRaces();
        else
            qCInfo(lcCore) << "race view not available";
        gm->player->UpdateItems();
    } else if (openStables) {
        openStables();
    } else {
        qCInfo(lcCore) << "stables not available";
    }
    GameMessage::DisplayNextMessage();
}

} // namespace qm
