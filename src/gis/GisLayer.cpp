/*
 * Loads the GIS module on first use and hands out its layer. Gis runs Load once on the shared
 * State; a failure is kept with its reason and not tried again, so later calls return null at
 * once.
 */
#include "gis/GisLayer.h"

#include <atomic>
#include <mutex>

namespace tessaly::gis {

namespace {

using EntryPoint = const GisLayer* (*)(const char*);

struct Loaded {
  std::once_flag once;
  const GisLayer* layer = nullptr;
  std::string why;
  // Atomic so that GisLoaded can ask from another thread without starting the load or waiting for
  // it.
  std::atomic<bool> loaded{false};
};

Loaded& State() {
  static Loaded state;
  return state;
}

void Load(Loaded& state) {
  ProgramModule found = OpenProgramModule(TESSALY_GIS_MODULE_NAME, kGisEntryPoint);
  std::string reason = found.error;
  if (found.handle) {
    const auto entry = reinterpret_cast<EntryPoint>(found.entry);
    const GisLayer* layer = entry ? entry(GisLayerStamp().c_str()) : nullptr;
    if (layer) {
      state.layer = layer; // the module stays loaded until the program ends
      state.loaded = true;
      return;
    }
    reason = found.path.string() + " belongs to another build";
    CloseProgramModule(found);
  }
  state.why = std::string("GIS files need the GDAL module ") + TESSALY_GIS_MODULE_NAME +
              ", which could not be loaded (" + reason + ").";
}

} // namespace

const GisLayer* Gis(std::string* why) {
  Loaded& state = State();
  std::call_once(state.once, [&] { Load(state); });
  if (!state.layer && why)
    *why = state.why;
  return state.layer;
}

bool GisLoaded() { return State().loaded; }

} // namespace tessaly::gis
