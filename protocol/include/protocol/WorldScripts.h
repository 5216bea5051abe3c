#pragma once

// Scripts of the world area: the name the client sends is the name the server routes.
namespace qm::proto::world {

// Airport: the countries with their players, and travelling.
inline constexpr const char kGetCountries[] = "get-countries.php";
inline constexpr const char kChangeCountry[] = "change-country.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr const char *kClientScripts[] = {
    kGetCountries,
    kChangeCountry,
    nullptr, // end marker
};

} // namespace qm::proto::world
