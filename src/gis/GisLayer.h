#pragma once
// The GIS layer: rasters and range polygons read and rasters written through GDAL. GDAL and
// the hundred libraries it pulls in live in a module of their own (libtessaly_gdal.so) that
// Gis() loads on first use, so a run on plain text files never loads them. Everything that
// crosses this seam is plain data (GisTypes.h).
#include "core/toolkit/ProgramModules.h"
#include "gis/GisTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::gis {

class GisLayer {
public:
  virtual ~GisLayer() = default;

  // The raster's size, band count, georeference and band names from its header. Only local
  // files are opened (no network, no virtual file systems).
  virtual Result Probe(const std::string& path, RasterInfo& info) const = 0;

  // Band `band` (from 1) of the raster. Refused before any block is read when the declared
  // size exceeds the limits, when the raster is rotated or sheared, when the band holds no
  // plain numbers (complex values), or when its blocks are absurdly large.
  virtual Result ReadBand(const std::string& path, int band, const ReadLimits& limits,
                          RasterGrid& grid) const = 0;

  // Every band in turn, one in memory at a time; `each` returns false to stop.
  virtual Result ReadBands(const std::string& path, const ReadLimits& limits,
                           const std::function<bool(int band, const RasterGrid&)>& each) const = 0;

  // ReadBand(1) of a file held in memory (the fuzz targets feed it).
  virtual Result ReadBandFromBytes(std::string_view bytes, const ReadLimits& limits,
                                   RasterGrid& grid) const = 0;

  // The layers of a vector file with their fields and feature counts.
  virtual Result DescribeVector(const std::string& path,
                                std::vector<VectorLayerInfo>& layers) const = 0;

  // The species of the request, in the case-insensitive order of their names, each
  // rasterized onto the grid after reprojection to its coordinate system; `each` returns
  // false to stop.
  virtual Result RasterizePolygons(const PolygonRequest& request,
                                   const std::function<bool(const SpeciesCells&)>& each) const = 0;

  // The grid as a GeoTIFF or an ESRI ASCII grid (with its ".prj" when it has a coordinate
  // system), made in memory; values are written as 64-bit reals, NaN cells as the no-data
  // value.
  virtual Result WriteRaster(const RasterGrid& grid, RasterFormat format,
                             std::vector<FileBytes>& files) const = 0;

  // A coordinate system typed by a user ("EPSG:32633", WKT, a PROJ string) as WKT. No file
  // or network look-up is made.
  virtual Result ParseCrs(const std::string& text, std::string& wkt) const = 0;

  // True when the two coordinate systems are the same (both empty counts as the same).
  virtual bool SameCrs(const std::string& wktA, const std::string& wktB) const = 0;
};

// The GIS layer, loaded on first use from its one place relative to the program
// (ProgramModules.h); null when the module cannot be loaded (`why` then says why, in a
// sentence that can be shown to the user).
const GisLayer* Gis(std::string* why = nullptr);

// True once Gis() has loaded the module in this process.
bool GisLoaded();

// The interface number the module must answer to: raised whenever GisLayer changes.
constexpr int kGisInterfaceVersion = 1;

// The module and the program must agree on the layout of everything they pass; a module of
// another build refuses to serve. `static`: each side computes its own (ModuleBuildStamp).
static inline std::string GisLayerStamp() {
  return ModuleBuildStamp("tessaly-gdal", kGisInterfaceVersion,
                          {sizeof(Georeference), sizeof(RasterGrid), sizeof(RasterInfo),
                           sizeof(ReadLimits), sizeof(Result), sizeof(VectorLayerInfo),
                           sizeof(PolygonRequest), sizeof(SpeciesCells), sizeof(FileBytes),
                           sizeof(std::function<bool(const SpeciesCells&)>),
                           sizeof(std::vector<double>)});
}

// The name of the module's entry point: extern "C" const GisLayer* TessalyGisLayer(const char*
// stamp), the layer when `stamp` is the GisLayerStamp() the module was built with, else null.
constexpr const char* kGisEntryPoint = "TessalyGisLayer";

} // namespace tessaly::gis
