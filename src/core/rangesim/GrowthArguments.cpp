#include "core/rangesim/GrowthArguments.h"

namespace tessaly {

namespace {

std::string Word(const char* const* words, int count, int item) {
  return item >= 0 && item < count ? words[item] : words[0];
}

} // namespace

std::vector<std::string> GrowthArguments(const GrowthSettings& s) {
  static const char* const rules[] = {"equiprobable", "proportional", "reciprocal"};
  static const char* const dispersals[] = {"rain", "contiguous", "stepping"};
  static const char* const patterns[] = {"rook", "queen"};
  static const char* const edgeWords[] = {"lost", "paratrooper"};
  return {"--seeding=" + Word(rules, 3, s.Seeding),
          "--colonization=" + Word(rules, 3, s.Colonization),
          "--dispersal=" + Word(dispersals, 3, static_cast<int>(s.DispersalAlgorithm)),
          "--pattern=" + Word(patterns, 2, static_cast<int>(s.Contiguous)),
          "--edges=" + Word(edgeWords, 2, static_cast<int>(s.SteppingStone)),
          "--poisson=" + s.PoissonText};
}

} // namespace tessaly
