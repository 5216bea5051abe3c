#pragma once

// Keys of one horse in an answer, each under the list's prefix ("myh0id", "h12name"): the server
// writes them (world::writeHorse), the client's RunnerData reads them.
namespace qm::proto::horse {

// The horse's server id.
inline constexpr char Id[] = "id";
inline constexpr char Name[] = "name";
inline constexpr char Colored[] = "colored";
inline constexpr char Age[] = "age";
inline constexpr char Group[] = "group";
inline constexpr char Gender[] = "gender";
// Pedigree rating.
inline constexpr char Breeding[] = "breeding";
// Coat and mane colours.
inline constexpr char Col1[] = "col1";
inline constexpr char Col2[] = "col2";
inline constexpr char Col3[] = "col3";
inline constexpr char Col4[] = "col4";
inline constexpr char Col5[] = "col5";
inline constexpr char Saddle[] = "sad";
inline constexpr char Races[] = "races";
inline constexpr char Wins[] = "wins";
inline constexpr char Places[] = "places";
inline constexpr char Shows[] = "shows";
inline constexpr char Cups[] = "cups";
inline constexpr char Prize[] = "prize";
// 1 when the action can be done now.
inline constexpr char Feed[] = "feed";
inline constexpr char Train[] = "train";
inline constexpr char Brush[] = "brush";
// Seconds until the action can be done again.
inline constexpr char FeedTime[] = "feedt";
inline constexpr char TrainTime[] = "traint";
inline constexpr char BrushTime[] = "brusht";
inline constexpr char SaleTime[] = "salet";
inline constexpr char PurchaseTime[] = "purchaset";
inline constexpr char Happy[] = "happy";
inline constexpr char Health[] = "health";
inline constexpr char Strength[] = "str";
inline constexpr char Endurance[] = "end";
inline constexpr char StartStrength[] = "sstr";
inline constexpr char StartEndurance[] = "send";
// Track condition preferences.
inline constexpr char Cond1[] = "cond1";
inline constexpr char Cond2[] = "cond2";
inline constexpr char Cond3[] = "cond3";
inline constexpr char Cond4[] = "cond4";
inline constexpr char Cond5[] = "cond5";
inline constexpr char Form[] = "cform";
inline constexpr char Stud[] = "stud";
// Minutes left on the stud farm.
inline constexpr char StudFarm[] = "studfarm";
// Stud fee.
inline constexpr char Cost[] = "cost";
inline constexpr char Alive[] = "alive";
inline constexpr char BreederId[] = "breederId";
inline constexpr char Breeder[] = "breeder";
inline constexpr char Sire[] = "sire";
inline constexpr char Dam[] = "dam";
inline constexpr char Roid[] = "roid";
inline constexpr char Boosters[] = "boosters";
inline constexpr char Treat[] = "treat";
inline constexpr char TreatLeft[] = "treatleft";
inline constexpr char NextBirth[] = "nbirth";
inline constexpr char Dna[] = "dna";
inline constexpr char OwnerId[] = "uid";
inline constexpr char OwnerName[] = "uname";
// 1 when the asking player owns it.
inline constexpr char Mine[] = "mine";
// The race it is entered in.
inline constexpr char EnteredRace[] = "rid";
inline constexpr char EnteredRaceShort[] = "srid";

inline constexpr const char *kColours[] = {Col1, Col2, Col3, Col4, Col5};
inline constexpr const char *kConditions[] = {Cond1, Cond2, Cond3, Cond4, Cond5};

} // namespace qm::proto::horse
