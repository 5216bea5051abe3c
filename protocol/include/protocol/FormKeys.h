#pragma once

// A horse's last runs ("get-horse-form.php?h=" + id): newest first, "f0", "f1"... then these keys.
// Our server keeps the runs when a race is settled, the last kRunsKept of each horse.
namespace qm::proto::form {

inline constexpr int kRunsKept = 10;

inline constexpr char Run[] = "f";
inline constexpr char RaceId[] = "raceid";
inline constexpr char Place[] = "place";    // 1-based finishing place
inline constexpr char Field[] = "field";    // runners in the race
inline constexpr char Length[] = "length";  // metres
inline constexpr char Going[] = "going";    // track condition, 1 Fast .. 6 Snow
inline constexpr char Weather[] = "weather";
inline constexpr char Time[] = "time";      // the horse's race time in seconds
inline constexpr char Date[] = "date";      // the race's start, Unix seconds
inline constexpr char Prize[] = "prize";

} // namespace qm::proto::form
