#pragma once
// What the command line asks of the picture layer: the PNG files of an analysis's results,
// painted and encoded. The command line loads the layer (a plugin that links Qt GUI and Qt
// SVG) only when pictures are asked for, so this header names no Qt type and the plain run
// loads no Qt library at all.
#include "core/density/DensityRun.h"
#include "core/rangesim/BiogeographyRun.h"
#include "core/regression/RegressionRun.h"
#include "core/spatial/SpatialRun.h"
#include "core/stats/XYPlot.h"
#include "core/toolkit/ProgramModules.h"

#include <string>
#include <vector>

namespace tessaly::render {

struct EncodedPicture {
  std::string fileName; // "slope-histogram.png"
  std::string bytes;    // the PNG file; empty when it could not be encoded
};

struct EncodedPictures {
  std::vector<EncodedPicture> pictures;
  std::string error; // why nothing could be painted; empty when painting was possible
};

// The layer's entry points, each painting under an offscreen application when the caller has
// none (no display is needed). The results are the command's own: the layer runs inside the
// command line's process and reads them where they are.
struct PictureRenderer {
  EncodedPictures (*biogeography)(const tessaly::BiogeographyResults& results);
  EncodedPictures (*spatial)(const tessaly::SpatialResults& results);
  EncodedPictures (*regression)(const tessaly::RegressionResults& results);
  EncodedPictures (*density)(const tessaly::DensityResults& results);
  // One picture, "plot.png", of the X-Y plot's shapes on a width x height surface.
  EncodedPictures (*xyPlot)(const std::vector<tessaly::PlotShape>& shapes, int width, int height);
};

// The layer and the program must agree on the layout of everything they pass; a layer of
// another build refuses to serve. Raise the interface number when the renderer changes.
// `static`: the program and the layer each compute their own (ModuleBuildStamp).
static inline std::string PictureLayerStamp() {
  return ModuleBuildStamp("tessaly-pictures", 1,
                          {sizeof(PictureRenderer), sizeof(tessaly::BiogeographyResults),
                           sizeof(tessaly::SpatialResults), sizeof(tessaly::RegressionResults),
                           sizeof(tessaly::DensityResults), sizeof(tessaly::PlotShape)});
}

// The renderer of this build (the layer's own; the desktop program and tests link it too).
const PictureRenderer& BuiltInPictureRenderer();

} // namespace tessaly::render

// The layer's one exported function: its renderer, or null when `stamp` is not the
// PictureLayerStamp() it was built with.
#define TESSALY_PICTURE_LAYER_ENTRY "TessalyPictureRenderer"
extern "C" const tessaly::render::PictureRenderer* TessalyPictureRenderer(const char* stamp);
