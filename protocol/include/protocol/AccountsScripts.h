#pragma once

// Scripts of the accounts area: the name the client sends is the name the server routes.
namespace qm::proto::accounts {

// City hall's passport: an e-mail address registered with the account.
inline constexpr const char kActivatePassport[] = "activate-passport.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kActivatePassport,
    nullptr, // end marker
};

} // namespace qm::proto::accounts
