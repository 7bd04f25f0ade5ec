/*
 * Turns the results of a density run into pictures to export. Each statistic is copied into a
 * NullDistribution, which gives the histogram and, together with the statistic's running figures,
 * the convergence chart. One index picks both the statistic and its tab name, so the two lists
 * must keep the same order.
 */
#include "render/DensityPictures.h"

#include "render/LocalText.h"

#include <cctype>

namespace tessaly::render {

NullDistribution DensityDistribution(const tessaly::DensityResults& r,
                                     tessaly::DensityStatisticId id) {
  const tessaly::DensityStatistic& statistic = r.statistics[std::size_t(id)];
  NullDistribution d;
  d.statistic = FromLocal(tessaly::DensityTabNames()[std::size_t(id)]);
  d.histogram = statistic.histogram;
  d.summary = statistic.summary;
  // The results are replaced only by a completed run.
  d.filled = r.iterations > 0;
  return d;
}

std::string DensityPictureName(tessaly::DensityStatisticId id, const std::string& kind) {
  std::string name;
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined
  // behaviour.
  for (char c : tessaly::DensityTabNames()[std::size_t(id)])
    name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + "-" + kind;
}

std::vector<ResultPicture> DensityPictures(const tessaly::DensityResults& r) {
  std::vector<ResultPicture> pictures;
  for (int s = 0; s < tessaly::kDensityStatisticCount; ++s) {
    const auto id = tessaly::DensityStatisticId(s);
    const NullDistribution d = DensityDistribution(r, id);
    pictures.push_back(NullDistributionPicture(DensityPictureName(id, "histogram"), d));
    pictures.push_back(ConvergencePicture(DensityPictureName(id, "convergence"),
                                          ConvergenceBeside(d, r.statistics[std::size_t(s)])));
  }
  return pictures;
}

} // namespace tessaly::render
