/*
 * Applies server answers to the signed-in player and supplies the token for requests.
 * HandleGenericMessages looks for known keys in an answer and changes just the fields it finds, so
 * a partial answer leaves the rest as they were. Messages are shown first because they need no
 * player. Cash and country changes are also announced by signals for the views that follow them.
 */
#include "core/GameManager.h"

#include "core/Main.h"
#include "model/PlayerData.h"
#include "platform/Log.h"
#include "ui/common/GameMessage.h"
#include "ui/common/Tutorial.h"
#include "util/Utils.h"
#include "protocol/ItemsScripts.h"
#include "protocol/PlayerKeys.h"

namespace qm {

namespace {

// Numbers from the server are written in the invariant culture; a field whose text is not a
// number keeps its value.
template <typename T>
void readInt(const Json &j, std::string_view key, T &field)
{
    if (!j.has(key))
        return;
    bool ok = false;
    // Surrounding spaces are accepted, but "12.5" is not a whole number and leaves the field
    // unchanged.
    const qlonglong v = j[key].str().trimmed().toLongLong(&ok);
    if (ok)
        field = static_cast<T>(v);
    else
        qCInfo(lcCore).noquote() << "ignoring non-numeric" << QString::fromUtf8(key.data(), qsizetype(key.size()));
}

void readMoney(const Json &j, std::string_view key, int64_t &field)
{
    if (!j.has(key))
        return;
    bool ok = false;
    const int64_t v = Utils::GetLongFromDecimalString(j[key].str(), &ok);
    if (ok)
        field = v;
}

// Lets a single value and an array be read alike: a plain value answers index 0, and an index out
// of range gives empty text. Three messages with one plain msgtype therefore give the type to the
// first and empty text to the others.
QString textAt(const Json &v, size_t i)
{
    if (v.isArray())
        return i < v.size() ? v.at(i).str() : QString();
    return i == 0 ? v.str() : QString();
}

} // namespace

void GameManager::MakeEmptyPlayer()
{
    player = std::make_shared<PlayerData>();
    PlayerData::SetSignedIn(player);
}

void GameManager::UpdateItems()
{
    // The answer belongs to the player who asked. If that object is gone when it arrives, the
    // answer is dropped and does not fill the replacement player.
    std::weak_ptr<PlayerData> p = player;
    RequestAPI(QString(proto::items::GetAllUserItems), [p](const Json &result) {
        if (PlayerPtr me = p.lock())
            me->GetItems(result);
    });
}

QString GameManager::PlayerToken() const
{
    return player ? player->auth_token : QString();
}

bool GameManager::HandleGenericMessages(const Json &j)
{
    if (const Json *message = j.find("message")) {
        const Json &types = j["msgtype"];
        const size_t n = message->isArray() ? message->size() : 1;
        for (size_t i = 0; i < n; ++i)
            GameMessage::AddMessage(GameMessage::Filter(textAt(*message, i)), QString(), textAt(types, i),
                                    QStringLiteral("OK"));
    }
    if (!player)
        return true;
    // Later requests read this field through PlayerToken, so a new token takes effect from the
    // next RequestAPI call.
    if (j.has("token"))
        player->auth_token = j.str("token");
    if (j.has("newbie"))
        Tutorial::instance()->InitTutorial();
    if (j.has(proto::player::Vip))
        player->vip = j.str(proto::player::Vip) == QLatin1String("1");
    readInt(j, proto::player::AgeRestricted, player->ageRestricted);
    if (j.has(proto::player::Cash)) {
        readMoney(j, proto::player::Cash, player->cash);
        // Sent whenever the key is present, even if the amount is unchanged or could not be read.
        emit cashChanged();
    }
    readMoney(j, proto::player::Zelcoins, player->cash2);
    readInt(j, proto::player::Hbucks, player->tokens);
    readInt(j, proto::player::Id, player->id);
    if (j.has(proto::player::CountryId)) {
        qCDebug(lcCore) << "Set Country";
        int cid = player->countryID;
        bool ok = false;
        const int v = j.str(proto::player::CountryId).trimmed().toInt(&ok);
        // Unreadable country text leaves the player where they are and sends no signal.
        if (ok) {
            cid = v;
            SetCountryID(cid);
        }
    }
    if (j.has(proto::player::CountryName))
        player->countryName = j.str(proto::player::CountryName);
    readInt(j, proto::player::NextAdReward, player->nextAdReward);
    return true;
}

void GameManager::StartMain()
{
    Main::Start();
}

void GameManager::SetCountryID(int countryID)
{
    if (!player)
        return;
    // The old country must be taken before the overwrite, since listeners receive both; the signal
    // goes out even when they are equal.
    const int previous = player->countryID;
    player->countryID = countryID;
    // The chat follows the room of the new country.
    emit countrySet(previous, countryID);
}

} // namespace qm
