#pragma once

#include <array>

// Scripts of the world area: the name the client sends is the name the server routes.
namespace qm::proto::world {

// Airport: the countries with their players, and travelling.
inline constexpr char GetCountries[] = "get-countries.php";
inline constexpr char ChangeCountry[] = "change-country.php";

// Every script of this area the client can send (the route test walks it).
inline constexpr std::array kClientScripts{GetCountries, ChangeCountry};

} // namespace qm::proto::world
