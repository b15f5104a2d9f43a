#pragma once

#include <array>
#include <string_view>

// The four approaches, in the order in which they are handled wherever all four are.
enum class Approach { W, S, E, N };

inline constexpr int kApproachCount = 4;
inline constexpr std::array<Approach, kApproachCount> kApproaches{Approach::W, Approach::S, Approach::E,
                                                                  Approach::N};

// What one slot of a stream holds. A Space carries no vehicle and has no path.
enum class Movement { Straight, Right, Exit, Space };

inline constexpr std::array<Movement, 3> kVehicleMovements{Movement::Straight, Movement::Right,
                                                           Movement::Exit};

constexpr int IndexOf(Approach a) { return static_cast<int>(a); }

// The approach whose right-turning vehicles merge into the lane of a's straight vehicles:
// always the next one in the order W, S, E, N, with N wrapping round to W.
constexpr Approach MergingApproach(Approach a) { return kApproaches[(IndexOf(a) + 1) % kApproachCount]; }

constexpr char ApproachLetter(Approach a) { return "WSEN"[IndexOf(a)]; }

// The caption the window gives each approach.
constexpr std::string_view ApproachCaption(Approach a) {
  constexpr std::array<std::string_view, kApproachCount> kCaptions{"FROM LEFT", "FROM BELOW", "FROM RIGHT",
                                                                   "FROM TOP"};
  return kCaptions[IndexOf(a)];
}

// One value per approach, indexed by Approach.
template <typename T>
struct PerApproach {
  std::array<T, kApproachCount> ByApproach{};

  constexpr T& operator[](Approach a) { return ByApproach[IndexOf(a)]; }
  constexpr const T& operator[](Approach a) const { return ByApproach[IndexOf(a)]; }
  friend constexpr bool operator==(const PerApproach&, const PerApproach&) = default;
};
