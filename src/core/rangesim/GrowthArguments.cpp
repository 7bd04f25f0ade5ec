/*
 * Translates the growth choices into command-line words. One list of pairs feeds both the options
 * and the JSON entries, so the two cannot disagree on a name or a word; the Poisson text is added
 * separately, as typed.
 */
#include "core/rangesim/GrowthArguments.h"

namespace tessaly {

namespace {

std::string Word(const char* const* words, int count, int item) {
  // An item outside the list gives its first word, so `count` must match the array's length.
  return item >= 0 && item < count ? words[item] : words[0];
}

} // namespace

std::vector<std::pair<std::string, std::string>> GrowthWords(const GrowthSettings& s) {
  // Each list is indexed by the setting's integer value, so a new or moved enumerator needs the
  // same change here.
  static const char* const rules[] = {"equiprobable", "proportional", "reciprocal"};
  static const char* const dispersals[] = {"rain", "contiguous", "stepping"};
  static const char* const patterns[] = {"rook", "queen"};
  static const char* const edgeWords[] = {"lost", "paratrooper"};
  return {{"seeding", Word(rules, 3, s.Seeding)},
          {"colonization", Word(rules, 3, s.Colonization)},
          {"dispersal", Word(dispersals, 3, static_cast<int>(s.DispersalAlgorithm))},
          {"pattern", Word(patterns, 2, static_cast<int>(s.Contiguous))},
          {"edges", Word(edgeWords, 2, static_cast<int>(s.SteppingStone))}};
}

std::vector<std::string> GrowthArguments(const GrowthSettings& s) {
  std::vector<std::string> arguments;
  for (const auto& [name, word] : GrowthWords(s))
    arguments.push_back("--" + name + "=" + word);
  arguments.push_back("--poisson=" + s.PoissonText);
  return arguments;
}

void AddGrowthOptionsJson(nlohmann::ordered_json& options, const GrowthSettings& s) {
  for (const auto& [name, word] : GrowthWords(s))
    options[name] = word;
  options["poisson"] = s.PoissonText;
}

} // namespace tessaly
