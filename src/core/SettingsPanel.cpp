/*
 * Runs the settings panel's buttons. The page buttons build an address under the site base and
 * hand it to the platform's URL opener, doing nothing if there is none. Account deletion goes
 * through a confirm message, and the request is sent only from its callback.
 */
#include "core/SettingsPanel.h"

#include "ui/widgets/RandomColorSelector.h"

#include "core/Config.h"
#include "core/GameManager.h"
#include "model/PlayerData.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "ui/common/GameMessage.h"
#include "protocol/AccountsScripts.h"

#include <QUrl>

namespace qm {

void SettingsPanel::Init()
{
    MoveToTop();
    if (m_deletionShown) {
        m_deletionShown = false;
        emit deletionShownChanged();
    }
    show();
}

void SettingsPanel::Close()
{
    hide();
    // The colour picker drops its grid when this panel closes.
    RandomColorSelector::instance()->DestroyContent();
    // Sent last, so listeners find the panel already hidden.
    emit closed();
}

void SettingsPanel::ClickProfileManagement()
{
    GameManager *gm = GameManager::instance();
    // Without a player the token is empty and the page opens with an empty tok.
    const QString token = gm->player ? gm->player->auth_token : QString();
    // Encoding keeps the token a single parameter: "a+b&c" is sent as "a%2Bb%26c".
    if (auto urls = Platform::get().urls)
        urls->open(Config::baseURL + QStringLiteral("profile-management.php?tok=")
                   + QString::fromUtf8(QUrl::toPercentEncoding(token)));
}

void SettingsPanel::ClickPrivacyPolicy()
{
    if (auto urls = Platform::get().urls)
        urls->open(Config::baseURL + QStringLiteral("terms_privacy.php"));
}

void SettingsPanel::ClickRequestDeletion()
{
    GameMessage::AddConfirmMessage(
        QStringLiteral("Data deletion can take up to 2 weeks for us to process after which you will lose all your "
                       "progress in the game.  Are you sure you want to go ahead with this?"),
        QStringLiteral("Delete Your Account?"), QString(), [this] { ConfirmAccountDeletion(); }, {});
}

void SettingsPanel::ConfirmAccountDeletion()
{
    GameManager::instance()->RequestAPI(QString(proto::accounts::RequestDataDelete));
}

} // namespace qm
