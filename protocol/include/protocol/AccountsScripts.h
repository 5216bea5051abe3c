#pragma once

#include <array>

// Scripts of the accounts area: the name the client sends is the name the server routes.
namespace qm::proto::accounts {

// City hall's passport: an e-mail address registered with the account.
inline constexpr char ActivatePassport[] = "activate-passport.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{ActivatePassport};

} // namespace qm::proto::accounts
