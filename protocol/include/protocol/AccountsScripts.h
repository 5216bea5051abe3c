#pragma once

#include <array>

// Scripts of the accounts area: the name the client sends is the name the server routes.
namespace qm::proto::accounts {

inline constexpr char Login[] = "login.php";
inline constexpr char SendSignup[] = "sendSignup.php";
inline constexpr char SendForgottenPassword[] = "sendForgottenPassword.php";
inline constexpr char GetMyDetails[] = "get-my-details.php";
inline constexpr char RequestDataDelete[] = "request-platform-data-delete-logged-in.php";
// City hall's passport: an e-mail address registered with the account.
inline constexpr char ActivatePassport[] = "activate-passport.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{
    Login, SendSignup, SendForgottenPassword, GetMyDetails, RequestDataDelete, ActivatePassport,
};

} // namespace qm::proto::accounts
