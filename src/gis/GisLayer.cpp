#include "gis/GisLayer.h"

#include <dlfcn.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace tessaly::gis {

namespace {

using EntryPoint = const GisLayer* (*)(int);

struct Loaded {
  std::once_flag once;
  const GisLayer* layer = nullptr;
  std::string why;
  std::atomic<bool> loaded{false};
};

Loaded& State() {
  static Loaded state;
  return state;
}

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::string p = path.lexically_normal().string();
  const std::string f = folder.lexically_normal().string();
  if (f.empty() || p.compare(0, f.size(), f) != 0)
    return false;
  return p.size() == f.size() || f.back() == '/' || p[f.size()] == '/';
}

// Where the module may lie, in the order tried: beside the program, where an installation
// puts it relative to the program (a package unpacked anywhere), where this build installs
// it, and, for programs run from the build tree only, where the build made it.
std::vector<std::filesystem::path> Candidates() {
  std::vector<std::filesystem::path> paths;
  const std::filesystem::path exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    paths.push_back(exeFolder / TESSALY_GIS_MODULE_NAME);
    paths.push_back(exeFolder / TESSALY_GIS_INSTALL_RELATIVE / TESSALY_GIS_MODULE_NAME);
  }
  paths.push_back(std::filesystem::path(TESSALY_GIS_INSTALL_DIR) / TESSALY_GIS_MODULE_NAME);
#ifdef TESSALY_GIS_BUILD_MODULE
  if (Inside(exeFolder, TESSALY_BUILD_ROOT))
    paths.push_back(TESSALY_GIS_BUILD_MODULE);
#endif
  return paths;
}

void Load(Loaded& state) {
  std::string lastError = "not found";
  for (const std::filesystem::path& path : Candidates()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
      continue;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = dlerror();
      lastError = error ? error : "cannot be loaded";
      continue;
    }
    auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, kGisEntryPoint));
    const GisLayer* layer = entry ? entry(kGisInterfaceVersion) : nullptr;
    if (layer) {
      state.layer = layer; // the module stays loaded until the program ends
      state.loaded = true;
      return;
    }
    lastError = path.string() + " is of another version";
    dlclose(handle);
  }
  state.why = std::string("GIS files need the GDAL module ") + TESSALY_GIS_MODULE_NAME +
              ", which could not be loaded (" + lastError + ").";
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
