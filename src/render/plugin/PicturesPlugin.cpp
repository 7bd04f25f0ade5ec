// The picture layer as the plugin the command line loads for --png: the renderer of this
// build, served only to a program of the same build.
#include "render/PictureRenderer.h"

extern "C" __attribute__((visibility("default"))) const tessaly::render::PictureRenderer*
TessalyPictureRenderer(const char* stamp) {
  if (!stamp || tessaly::render::PictureLayerStamp() != stamp)
    return nullptr;
  return &tessaly::render::BuiltInPictureRenderer();
}
