#pragma once
// The modules that ship with the programs and are loaded only when needed: the command line's
// picture layer (Qt) and the GDAL layer. Both lie in one folder, kProgramModuleFolder, named
// relative to the running program's own file (/proc/self/exe): `<bin>/../lib/<multiarch>/tessaly/`
// when installed, and the same relative place in the build tree. They are never looked for
// through the environment, the current folder or a folder fixed when the program was built, so
// an installation unpacked anywhere loads its own modules and only those.
//
// Header only: the GIS seam (src/gis) and the command line both use it, and the seam is
// linked below the core.
#include <dlfcn.h>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

#ifndef TESSALY_MODULE_DIR_FROM_PROGRAM
#error "TESSALY_MODULE_DIR_FROM_PROGRAM is defined for every target by cmake/InstallLayout.cmake"
#endif

namespace tessaly {

// The modules' folder from the program's folder, for both modules, in the build tree as
// installed: the install rules and the build's output folders take it from the same place.
inline constexpr std::string_view kProgramModuleFolder = TESSALY_MODULE_DIR_FROM_PROGRAM;

// The module file `fileName` in kProgramModuleFolder from the running program's folder, or an
// empty path (`error` then says why) when the program's own file cannot be found.
inline std::filesystem::path ProgramModulePath(std::string_view fileName, std::string& error) {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "the program's own folder cannot be found (" + ec.message() + ")";
    return {};
  }
  return (program.parent_path() / kProgramModuleFolder / fileName).lexically_normal();
}

struct ProgramModule {
  std::filesystem::path path; // where it was looked for (empty when the program's folder is
                              // unknown)
  void* handle = nullptr;     // null when it could not be loaded (`error` says why)
  void* entry = nullptr;      // the entry point, null when the module lacks it
  std::string error;          // why it could not be loaded: the loader's words
};

// Loads the module file `fileName` (ProgramModulePath) and looks up its entry point
// `entryName` (null in a module that lacks it). The caller asks the entry point to serve and
// closes a module that lacks it or refuses.
inline ProgramModule OpenProgramModule(std::string_view fileName, const char* entryName) {
  ProgramModule loaded;
  loaded.path = ProgramModulePath(fileName, loaded.error);
  if (loaded.path.empty())
    return loaded;
  // A path with a folder in it: the loader opens that file and searches nowhere else.
  loaded.handle = ::dlopen(loaded.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!loaded.handle) {
    const char* reason = ::dlerror();
    loaded.error = reason ? reason : loaded.path.string() + ": cannot be loaded";
    return loaded;
  }
  loaded.entry = ::dlsym(loaded.handle, entryName);
  return loaded;
}

// Closes a module that lacks its entry point or whose entry point refused to serve. A module that
// served stays loaded until the program ends: the code it handed out lives in it.
inline void CloseProgramModule(ProgramModule& loaded) {
  if (loaded.handle)
    ::dlclose(loaded.handle);
  loaded.handle = nullptr;
  loaded.entry = nullptr;
}

// The stamp a module and its program compare before either trusts the other's layouts: the
// layer's name and interface number, the sizes of what crosses the seam, the size of a
// std::string and the compiler. `static` on purpose: each side computes it in its own build,
// never through a copy the other side exports (the command line exports the core's symbols
// to the picture layer).
static inline std::string ModuleBuildStamp(std::string_view layer, int interfaceNumber,
                                           std::initializer_list<std::size_t> sizes) {
  std::string stamp = std::string(layer) + " " + std::to_string(interfaceNumber);
  for (const std::size_t size : sizes)
    stamp += " " + std::to_string(size);
  return stamp + " " + std::to_string(sizeof(std::string)) + " " + __VERSION__;
}

} // namespace tessaly
