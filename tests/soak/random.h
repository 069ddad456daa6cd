// The soak's draws from its generator.
#pragma once

#include <random>
#include <vector>

namespace velmorance::soak {

// Draws build a fresh distribution per call, so only rng carries state and reordering calls
// changes what a seed yields.
inline int Between(std::mt19937_64& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
inline bool Chance(std::mt19937_64& rng, double p) { return std::bernoulli_distribution(p)(rng); }
template <typename T>
T Pick(std::mt19937_64& rng, const std::vector<T>& from) {
  // Both bounds are inclusive; from must not be empty, since size() - 1 would wrap around.
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
}

}  // namespace velmorance::soak
