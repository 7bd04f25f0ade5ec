// The GIS layer over GDAL's C++ API: the only code of the program that includes GDAL. Built
// as a module of its own (libtessaly_gdal.so) that gis::Gis() loads on first use.
//
// GDAL is set up to read local files only: the network file systems and every driver that
// fetches over the network or talks to a database are turned off, HTTP requests are refused,
// and PROJ's network grids are off. Its messages never reach the terminal: each call collects
// the failures of its own and names the last one in its result.
#include "gis/GisLayer.h"
#include "gis/XyzGrid.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_http.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <cpl_vsi_virtual.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessaly::gis {

namespace {

// Most cells of one block GDAL may be asked to read at once, whatever the raster's size:
// a damaged or hostile header can declare tiles of billions of cells for a small image.
constexpr long long kMaxBlockCells = 1LL << 22;
// Vector files above this size are refused before GDAL opens them.
constexpr std::uintmax_t kMaxVectorBytes = 256ULL << 20;

// ---- GDAL's messages --------------------------------------------------------------------

thread_local std::vector<std::string>* collecting = nullptr;

// GDAL calls this for its messages once SetUpGdal() has installed it. Warnings and debug texts are
// dropped, and so are failures raised on a thread that has no ErrorScope open, because
// `collecting` is thread-local.
void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* text) {
  if (collecting && level >= CE_Failure && text && *text)
    collecting->emplace_back(text);
}

// The failures GDAL reports while one call of the layer runs.
class ErrorScope {
public:
  // Scopes nest: the constructor remembers the outer list and the destructor puts it back, so an
  // inner scope's failures do not show up in the outer one. Scopes must end in reverse order on
  // the thread that opened them, which holds while they are local variables.
  ErrorScope() : previous_(collecting) {
    collecting = &messages_;
    CPLErrorReset();
  }
  ~ErrorScope() { collecting = previous_; }
  // `collecting` points into this very object, so a copy would restore the outer list a second
  // time and at the wrong moment.
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;

  // The last failure, or `fallback` when GDAL said nothing.
  std::string Last(const std::string& fallback) const {
    return messages_.empty() ? fallback : messages_.back();
  }

private:
  std::vector<std::string>* previous_;
  std::vector<std::string> messages_;
};

// ---- No network ---------------------------------------------------------------------------

class RefusedFileSystem : public VSIFilesystemHandler {
public:
  // Reports a failure besides returning null, so that the ErrorScope of the running call has a
  // reason to name.
  VSIVirtualHandle* Open(const char*, const char*, bool, CSLConstList) override {
    CPLError(CE_Failure, CPLE_AppDefined, "network files are not read");
    return nullptr;
  }
  int Stat(const char*, VSIStatBufL*, int) override { return -1; }
};

// Stands in for GDAL's own fetch. GDAL frees the result and its error text, so both must come from
// the CPL allocators; Calloc leaves the remaining fields zero, meaning no data and no headers, and
// the non-zero status marks the request as failed.
CPLHTTPResult* RefuseHttp(const char*, CSLConstList, GDALProgressFunc, void*, CPLHTTPFetchWriteFunc,
                          void*, void*) {
  auto* result = static_cast<CPLHTTPResult*>(CPLCalloc(1, sizeof(CPLHTTPResult)));
  result->nStatus = 1;
  result->pszErrBuf = CPLStrdup("network access is off");
  return result;
}

// The order counts: the error handler comes first so that messages from the set-up itself go
// through Collect(), and the driver skip list must be set before GDALAllRegister(), which applies
// it. These settings hold for the whole process, not for one dataset.
void SetUpGdal() {
  CPLSetErrorHandler(Collect);
  // Drivers that fetch over the network, query databases or run other programs.
  CPLSetConfigOption("GDAL_SKIP",
                     "WMS WMTS WCS HTTP DAAS EEDA EEDAI PLMOSAIC PLSCENES OGCAPI STACTA STACIT "
                     "NGW WFS OAPIF CSW Elasticsearch Carto AmigoCloud GPSBabel GMLAS "
                     "KMLSUPEROVERLAY PostGISRaster PostgreSQL MySQL ODBC PGeo MSSQLSpatial "
                     "OGR_OGDI Rasterlite");
  // GDAL takes a small number here as megabytes, so its block cache stays at 64 MB.
  CPLSetConfigOption("GDAL_CACHEMAX", "64");
  // Siblings (".prj", ".aux.xml") are looked up one by one instead of listing whole folders.
  CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "TRUE");
  CPLSetConfigOption("GDAL_HTTP_TIMEOUT", "1");
  CPLHTTPSetFetchCallback(RefuseHttp, nullptr);
  OSRSetPROJEnableNetwork(FALSE);
  // A handler is installed per prefix and handed over to GDAL's file manager, so none is deleted
  // here.
  for (const char* prefix :
       {"/vsicurl/", "/vsicurl_streaming/", "/vsis3/", "/vsis3_streaming/", "/vsigs/",
        "/vsigs_streaming/", "/vsiaz/", "/vsiaz_streaming/", "/vsiadls/", "/vsioss/",
        "/vsioss_streaming/", "/vsiswift/", "/vsiswift_streaming/", "/vsiwebhdfs/", "/vsihdfs/"})
    VSIFileManager::InstallHandler(prefix, new RefusedFileSystem);
  GDALAllRegister();
}

// ---- Helpers ------------------------------------------------------------------------------

std::string Name(const std::string& path) { return path; }

std::string Count(long long n) { return std::to_string(n); }

Result Refused(std::string message) { return {Outcome::Refused, std::move(message)}; }
Result Failed(std::string message) { return {Outcome::Failed, std::move(message)}; }

// The operating system must know the path as a regular file. That turns away folders, connection
// strings and GDAL's virtual paths before GDAL sees them, and the error code overload returns
// false instead of throwing.
bool IsLocalFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A null system or a failed export gives the empty text, which Georeference reads as "no
// coordinate system". The buffer belongs to the caller and is released on both paths.
std::string Wkt(const OGRSpatialReference* srs) {
  if (!srs)
    return {};
  char* text = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2018", nullptr};
  std::string wkt;
  if (srs->exportToWkt(&text, options) == OGRERR_NONE && text)
    wkt = text;
  CPLFree(text);
  return wkt;
}

// Sets x to easting or longitude and y to northing or latitude, whatever order the definition
// states. EPSG:4326, for one, defines latitude first, and without this a reprojection would
// deliver swapped coordinates.
bool ImportWkt(const std::string& wkt, OGRSpatialReference& srs) {
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return srs.importFromWkt(wkt.c_str()) == OGRERR_NONE;
}

std::string TypeName(GDALDataType type) {
  const char* name = GDALGetDataTypeName(type);
  return name ? name : "unknown";
}

// Datasets must be closed through GDALClose(), which also flushes what was written; the alias ties
// that to the end of the owning scope.
struct DatasetCloser {
  void operator()(GDALDataset* ds) const { GDALClose(GDALDataset::ToHandle(ds)); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Opens a raster that is known to be readable here: NotRecognised when no driver knows it,
// Failed when one does but cannot open it (a damaged header).
Result OpenRasterAt(const std::string& path, const std::string& shown, Dataset& ds) {
  // `shown` is the name used in messages; it differs from `path` for bytes held in memory, whose
  // internal name would mean nothing to a user.
  ErrorScope errors;
  // Identifying before opening is what separates the two outcomes: no driver means the caller may
  // try its text formats, while a driver that then fails to open means damage.
  GDALDriverH driver = GDALIdentifyDriverEx(path.c_str(), GDAL_OF_RASTER, nullptr, nullptr);
  if (!driver)
    return {Outcome::NotRecognised, shown + ": not a raster"};
  // ESRI ASCII and GRASS grids with decimals are read as 64-bit reals, not 32-bit ones, so
  // that their values are the texts they hold.
  const char* const openOptions[] = {"DATATYPE=Float64", nullptr};
  // `driver` is not null here, so a grid driver missing from this GDAL, for which the look-up
  // gives null, cannot match by accident. Other drivers get no options, as they would not know
  // this one.
  const bool textGrid =
      driver == GDALGetDriverByName("AAIGrid") || driver == GDALGetDriverByName("GRASSASCIIGrid");
  ds.reset(GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                              nullptr, textGrid ? openOptions : nullptr, nullptr)));
  if (!ds) {
    // A format of rasters and vectors (a GeoPackage) that holds only vectors is no raster.
    Dataset vectors(GDALDataset::FromHandle(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
    if (vectors && vectors->GetLayerCount() > 0)
      return {Outcome::NotRecognised, shown + ": not a raster"};
    return Failed(shown + ": " + errors.Last("the raster cannot be opened"));
  }
  return {};
}

// The test for a local file must come before OpenRasterAt(), which takes its path as already
// vetted because it also serves files in memory.
Result OpenRaster(const std::string& path, Dataset& ds) {
  if (!IsLocalFile(path))
    return Failed(Name(path) + ": Error opening file.");
  return OpenRasterAt(path, Name(path), ds);
}

// The checks made from the header, before any cell is read.
Result CheckDeclared(GDALDataset& ds, const std::string& shown, const ReadLimits& limits,
                     Georeference& geo) {
  // Held as long long so that the product below cannot overflow: 100000 by 100000 cells is 1e10,
  // too much for an int.
  const long long cols = ds.GetRasterXSize();
  const long long rows = ds.GetRasterYSize();
  const long long bands = ds.GetRasterCount();
  if (cols <= 0 || rows <= 0)
    return Refused(shown + ": the raster has no cells (" + Count(cols) + " columns, " +
                   Count(rows) + " rows)");
  if (cols * rows > limits.maxCells)
    return Refused(shown + ": the raster declares " + Count(cols) + " columns and " + Count(rows) +
                   " rows (" + Count(cols * rows) + " cells), more than the " +
                   Count(limits.maxCells) + " cells a map may have");
  if (bands < 1)
    return Refused(shown + ": the raster has no band");
  if (bands > limits.maxBands)
    return Refused(limits.maxBands == 1 ? shown + ": the raster has " + Count(bands) +
                                              " bands; a map or a range is one band"
                                        : shown + ": the raster has " + Count(bands) +
                                              " bands, more than " + Count(limits.maxBands));
  double t[6];
  // Without a geotransform the default one stays in `geo`, and `hasTransform` is what tells
  // readers to ignore it.
  geo.hasTransform = ds.GetGeoTransform(t) == CE_None;
  if (geo.hasTransform) {
    if (t[2] != 0 || t[4] != 0)
      return Refused(shown + ": the raster is rotated or sheared; warp it north up first "
                             "(gdalwarp) so that its rows and columns are the map's");
    // Zero sizes are caught by the first two tests and NaN or infinite terms by isfinite(). The
    // sign of the row step is not tested, so rasters stored from south to north pass.
    if (!(t[1] != 0) || !(t[5] != 0) || !std::isfinite(t[0]) || !std::isfinite(t[3]) ||
        !std::isfinite(t[1]) || !std::isfinite(t[5]))
      return Refused(shown + ": the raster's geotransform gives no cell size");
    std::copy(t, t + 6, geo.transform.begin());
  }
  // The no-data value is not set here because it belongs to a band; ReadOpenBand() and Probe()
  // fill it in.
  geo.crsWkt = Wkt(ds.GetSpatialRef());
  return {};
}

// GDAL loads whole blocks even for a small image, so the block size is limited apart from the
// raster's. A block of 2048 by 2048 is exactly 4194304 cells and passes; 4096 by 4096 is refused.
// The cast comes before the multiplication to keep it from overflowing an int.
Result CheckBand(GDALRasterBand& band, int index, const std::string& shown) {
  const GDALDataType type = band.GetRasterDataType();
  if (type == GDT_Unknown || GDALDataTypeIsComplex(type))
    return Refused(shown + ": band " + Count(index) + " holds " + TypeName(type) +
                   " values, not plain numbers");
  int bx = 0, by = 0;
  band.GetBlockSize(&bx, &by);
  if (bx <= 0 || by <= 0 || static_cast<long long>(bx) * by > kMaxBlockCells)
    return Refused(shown + ": band " + Count(index) + " is stored in blocks of " + Count(bx) +
                   " by " + Count(by) + " cells, which cannot be read");
  return {};
}

// Call CheckDeclared() first: the buffer below is sized from the declared columns and rows without
// another look at the limits. The band is built in a local grid and moved out at the end, so a
// failure leaves the caller's grid as it was.
Result ReadOpenBand(GDALDataset& ds, int index, const std::string& shown,
                    const Georeference& declared, RasterGrid& grid) {
  GDALRasterBand* band = ds.GetRasterBand(index);
  if (!band)
    return Refused(shown + ": no band " + Count(index));
  if (Result checked = CheckBand(*band, index, shown); !checked.Ok())
    return checked;
  RasterGrid read;
  read.cols = ds.GetRasterXSize();
  read.rows = ds.GetRasterYSize();
  read.georeference = declared;
  const GDALDataType type = band->GetRasterDataType();
  // Values are held as doubles in any case; this records the stored type so that a cell text can
  // later be made in the right precision.
  read.cellType = GDALDataTypeIsInteger(type) ? CellType::Integer
                  : type == GDT_Float32       ? CellType::Float32
                                              : CellType::Float64;
  read.name = band->GetDescription() ? band->GetDescription() : "";
  read.values.resize(static_cast<std::size_t>(read.cols) * static_cast<std::size_t>(read.rows));
  ErrorScope errors;
  if (band->RasterIO(GF_Read, 0, 0, read.cols, read.rows, read.values.data(), read.cols, read.rows,
                     GDT_Float64, 0, 0, nullptr) != CE_None)
    return Failed(shown + ": band " + Count(index) + " cannot be read (" +
                  errors.Last("damaged data") + ")");
  int hasNoData = 0;
  const double noData = band->GetNoDataValue(&hasNoData);
  read.georeference.hasNoData = hasNoData != 0;
  read.georeference.noData = hasNoData ? noData : 0;
  // A NaN no-data value needs no pass: it equals nothing, and such cells are NaN already.
  // Otherwise matching cells become NaN, while the number itself stays in the georeference for
  // writing the grid again.
  if (hasNoData && !std::isnan(noData))
    for (double& v : read.values)
      if (v == noData)
        v = std::numeric_limits<double>::quiet_NaN();
  grid = std::move(read);
  return {};
}

std::string LowerText(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Falls back to the exact spelling when names differ in case alone, so the order is fixed: "Lynx"
// comes before "lynx", and both before "Otter".
bool NameLess(const std::string& a, const std::string& b) {
  const std::string la = LowerText(a), lb = LowerText(b);
  return la != lb ? la < lb : a < b;
}

// Flattening drops the Z and M variants, so a polygon with heights counts as a polygon.
bool IsAreal(OGRwkbGeometryType type) {
  switch (wkbFlatten(type)) {
  case wkbPolygon:
  case wkbMultiPolygon:
  case wkbCurvePolygon:
  case wkbMultiSurface:
    return true;
  default:
    return false;
  }
}

std::atomic<int> memoryFileNumber{0};

// GDAL's memory files share one name space in the process; the atomic counter keeps calls on
// different threads from using the same name.
std::string MemoryName(const char* suffix) {
  return "/vsimem/tessaly_" + std::to_string(++memoryFileNumber) + suffix;
}

// TRUE detaches the buffer from the memory file and removes the file, so the buffer is ours to
// free. A name that does not exist gives empty bytes.
std::string TakeMemoryFile(const std::string& name) {
  vsi_l_offset length = 0;
  GByte* data = VSIGetMemFileBuffer(name.c_str(), &length, TRUE);
  std::string bytes;
  if (data)
    bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  CPLFree(data);
  return bytes;
}

bool MemoryFileExists(const std::string& name) {
  VSIStatBufL stat;
  return VSIStatL(name.c_str(), &stat) == 0;
}

// ---- The layer ----------------------------------------------------------------------------

class GdalLayer final : public GisLayer {
public:
  GdalLayer() { SetUpGdal(); }

  Result Probe(const std::string& path, RasterInfo& info) const override {
    Dataset ds;
    if (Result opened = OpenRaster(path, ds); !opened.Ok())
      return opened;
    RasterInfo read;
    read.cols = ds->GetRasterXSize();
    read.rows = ds->GetRasterYSize();
    read.bands = ds->GetRasterCount();
    read.driver = ds->GetDriver() ? ds->GetDriver()->GetDescription() : "";
    // Limits nothing can exceed, so a probe reports the size of a huge raster and still refuses
    // one that is rotated or has no cells.
    ReadLimits any{std::numeric_limits<long long>::max(), std::numeric_limits<int>::max()};
    if (Result checked = CheckDeclared(*ds, Name(path), any, read.georeference); !checked.Ok())
      return checked;
    for (int b = 1; b <= read.bands; ++b) {
      GDALRasterBand* band = ds->GetRasterBand(b);
      read.bandNames.emplace_back(band && band->GetDescription() ? band->GetDescription() : "");
      // The georeference has room for one no-data value, and band 1 supplies it.
      if (b == 1 && band) {
        int has = 0;
        const double noData = band->GetNoDataValue(&has);
        read.georeference.hasNoData = has != 0;
        read.georeference.noData = has ? noData : 0;
      }
    }
    // Handed over at the end, so `info` is unchanged after a failure.
    info = std::move(read);
    return {};
  }

  Result ReadBand(const std::string& path, int band, const ReadLimits& limits,
                  RasterGrid& grid) const override {
    Dataset ds;
    if (Result opened = OpenRaster(path, ds); !opened.Ok())
      return opened;
    Georeference geo;
    ReadLimits bandLimits = limits;
    // Asking for a band by number permits a file with at least that many: with a limit of 1, band
    // 3 can be read from a file of 3 bands, but a file of 4 is refused. A number above the file's
    // count is refused by ReadOpenBand().
    bandLimits.maxBands = std::max(limits.maxBands, band);
    if (Result checked = CheckDeclared(*ds, Name(path), bandLimits, geo); !checked.Ok())
      return checked;
    return ReadOpenBand(*ds, band, Name(path), geo, grid);
  }

  Result ReadBands(const std::string& path, const ReadLimits& limits,
                   const std::function<bool(int, const RasterGrid&)>& each) const override {
    Dataset ds;
    if (Result opened = OpenRaster(path, ds); !opened.Ok())
      return opened;
    Georeference geo;
    if (Result checked = CheckDeclared(*ds, Name(path), limits, geo); !checked.Ok())
      return checked;
    // The grid is local to the loop body, so its values are freed before the next band is read.
    // Stopping early through `each` still counts as Done; a band that fails ends the run after
    // earlier ones were already delivered.
    for (int b = 1; b <= ds->GetRasterCount(); ++b) {
      RasterGrid grid;
      if (Result read = ReadOpenBand(*ds, b, Name(path), geo, grid); !read.Ok())
        return read;
      if (!each(b, grid))
        break;
    }
    return {};
  }

  Result ReadBandFromBytes(std::string_view bytes, const ReadLimits& limits,
                           RasterGrid& grid) const override {
    const std::string name = MemoryName("");
    // FALSE leaves the buffer with the caller: GDAL reads the bytes in place and does not free
    // them, so they must stay alive until the unlink below. The const_cast serves the signature;
    // the dataset is opened read-only.
    VSILFILE* file = VSIFileFromMemBuffer(name.c_str(),
                                          reinterpret_cast<GByte*>(const_cast<char*>(bytes.data())),
                                          bytes.size(), FALSE);
    if (!file)
      return Failed("the bytes cannot be held");
    // Closes the handle, not the memory file, which stays reachable under its name.
    VSIFCloseL(file);
    Result result;
    {
      // The inner block closes the dataset before VSIUnlink() removes the file it reads from, on
      // success and on failure alike.
      Dataset ds;
      result = OpenRasterAt(name, "the raster", ds);
      Georeference geo;
      if (result.Ok())
        result = CheckDeclared(*ds, "the raster", limits, geo);
      if (result.Ok())
        result = ReadOpenBand(*ds, 1, "the raster", geo, grid);
    }
    VSIUnlink(name.c_str());
    return result;
  }

  Result DescribeVector(const std::string& path,
                        std::vector<VectorLayerInfo>& layers) const override {
    Dataset ds;
    if (Result opened = OpenVector(path, ds); !opened.Ok())
      return opened;
    // Cleared once the file is open, so a failed open leaves the caller's list untouched.
    layers.clear();
    for (OGRLayer* layer : ds->GetLayers()) {
      VectorLayerInfo info;
      info.name = layer->GetName();
      OGRFeatureDefn* defn = layer->GetLayerDefn();
      for (int i = 0; i < defn->GetFieldCount(); ++i)
        info.fields.emplace_back(defn->GetFieldDefn(i)->GetNameRef());
      // FALSE asks for no full scan; a driver that cannot tell the count cheaply may answer -1.
      info.features = layer->GetFeatureCount(FALSE);
      layers.push_back(std::move(info));
    }
    return {};
  }

  // Runs in stages: choose the layer and field, set up a reprojection if one is needed, group the
  // copied polygons by species name, sort the names, then burn one species after another into a
  // single reused grid. Problems with features are therefore found before `each` is first called.
  Result RasterizePolygons(const PolygonRequest& request,
                           const std::function<bool(const SpeciesCells&)>& each) const override {
    const std::string& shown = request.path;
    Dataset ds;
    if (Result opened = OpenVector(request.path, ds); !opened.Ok())
      return opened;
    OGRLayer* layer = nullptr;
    // An empty layer name is accepted for a file with exactly one layer; otherwise the message
    // lists the names to choose from.
    if (!request.layer.empty()) {
      layer = ds->GetLayerByName(request.layer.c_str());
      if (!layer)
        return Refused(shown + ": no layer \"" + request.layer + "\" (" + LayerNames(*ds) + ")");
    } else if (ds->GetLayerCount() == 1) {
      layer = ds->GetLayer(0);
    } else {
      return Refused(shown + ": " + Count(ds->GetLayerCount()) + " layers (" + LayerNames(*ds) +
                     "); name the one of the range polygons");
    }
    int field = -1;
    if (!request.field.empty()) {
      field = layer->GetLayerDefn()->GetFieldIndex(request.field.c_str());
      if (field < 0)
        return Refused(shown + ": layer \"" + std::string(layer->GetName()) + "\" has no field \"" +
                       request.field + "\" (" + FieldNames(*layer) + ")");
    }

    // The polygons in the map's coordinate system.
    OGRSpatialReference target;
    // False as well when the map's WKT cannot be imported; the polygons are then not reprojected.
    const bool mapHasCrs =
        !request.target.crsWkt.empty() && ImportWkt(request.target.crsWkt, target);
    std::unique_ptr<OGRCoordinateTransformation> reproject;
    // Polygons without a coordinate system are taken to be in the map's coordinates already. The
    // same goes for a map that has a geotransform but no coordinate system.
    if (const OGRSpatialReference* source = layer->GetSpatialRef(); source) {
      if (!request.target.hasTransform && !mapHasCrs)
        return Refused(shown + ": the polygons have a coordinate system and the area map has "
                               "none; use an area map that has one (a GeoTIFF)");
      if (mapHasCrs && !source->IsSame(&target)) {
        // The layer owns its system and may use latitude first, so the axis order is set on a
        // copy, matching what ImportWkt() did for the target.
        OGRSpatialReference from(*source);
        from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        ErrorScope errors;
        reproject.reset(OGRCreateCoordinateTransformation(&from, &target));
        if (!reproject)
          return Failed(shown +
                        ": the polygons cannot be reprojected to the map's coordinate "
                        "system (" +
                        errors.Last("no transformation") + ")");
      }
    }

    // Features with the same name end up in one entry and become one species covering all their
    // cells.
    std::map<std::string, std::vector<std::unique_ptr<OGRGeometry>>> species;
    layer->ResetReading();
    for (auto& feature : *layer) {
      OGRGeometry* geometry = feature->GetGeometryRef();
      // Features without a shape are passed over before the checks, so they neither fail the call
      // nor create a species.
      if (!geometry || geometry->IsEmpty())
        continue;
      const std::string fid = Count(feature->GetFID());
      // This and the test for a missing field value come before the `only` filter, so a bad
      // feature refuses the request even when another species was asked for.
      if (!IsAreal(geometry->getGeometryType()))
        return Refused(shown + ": feature " + fid + " is a " +
                       OGRGeometryTypeToName(geometry->getGeometryType()) +
                       ", not a polygon of a range");
      std::string name;
      if (field >= 0) {
        if (!feature->IsFieldSetAndNotNull(field))
          return Refused(shown + ": feature " + fid + " has no value of field \"" + request.field +
                         "\"");
        name = feature->GetFieldAsString(field);
      } else {
        name = "feature " + fid;
      }
      if (!request.only.empty() && name != request.only)
        continue;
      auto& geometries = species[name];
      // The look-up above has already inserted a new name, so the size includes it: with a limit
      // of 2, the third name makes 3 and is refused. The empty list marks a name as new, so
      // further features of a known species pass.
      if (geometries.empty() && static_cast<int>(species.size()) > request.maxSpecies)
        return Refused(shown + ": more than " + Count(request.maxSpecies) + " species");
      // The feature owns its geometry and is released when the loop moves on; the clone outlives
      // it and can be transformed in place.
      std::unique_ptr<OGRGeometry> copy(geometry->clone());
      if (reproject) {
        ErrorScope errors;
        if (copy->transform(reproject.get()) != OGRERR_NONE)
          return Failed(shown + ": feature " + fid + " cannot be reprojected (" +
                        errors.Last("outside the map's coordinate system") + ")");
      }
      geometries.push_back(std::move(copy));
    }

    // The map orders by exact bytes, which would put "Zebra" before "ant", so pointers to its keys
    // are sorted instead. They stay valid because nothing is added to or removed from the map
    // afterwards.
    std::vector<const std::string*> names;
    names.reserve(species.size());
    for (const auto& [name, geometries] : species)
      names.push_back(&name);
    std::sort(names.begin(), names.end(),
              [](const std::string* a, const std::string* b) { return NameLess(*a, *b); });

    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    if (!memory)
      return Failed("GDAL has no memory driver");
    Dataset grid(memory->Create("", request.cols, request.rows, 1, GDT_Byte, nullptr));
    if (!grid)
      return Failed(shown + ": no grid of " + Count(request.cols) + " by " + Count(request.rows));
    // The rasterizer gets no transformer of its own and finds cells through this dataset's
    // geotransform, so it must be set before burning.
    GeoTransform t =
        request.target.hasTransform ? request.target.transform : UnitFrame(request.rows);
    grid->SetGeoTransform(t.data());
    GDALRasterBand* band = grid->GetRasterBand(1);
    int bandList[] = {1};
    CPLStringList options;
    if (request.allTouched)
      options.SetNameValue("ALL_TOUCHED", "TRUE");
    // One buffer serves all species. `each` receives a reference whose contents the next species
    // overwrites, so a receiver that keeps the cells must copy them.
    SpeciesCells cells;
    cells.cells.resize(static_cast<std::size_t>(request.cols) *
                       static_cast<std::size_t>(request.rows));
    for (const std::string* name : names) {
      const auto& geometries = species[*name];
      std::vector<OGRGeometryH> handles;
      for (const auto& g : geometries)
        handles.push_back(OGRGeometry::ToHandle(g.get()));
      // One value per geometry for the single band. Overlapping polygons write 1 over 1, so a cell
      // stays 0 or 1.
      std::vector<double> burn(handles.size(), 1.0);
      ErrorScope errors;
      // Clears the previous species; without it the ranges would pile up from one name to the
      // next.
      band->Fill(0);
      if (GDALRasterizeGeometries(GDALDataset::ToHandle(grid.get()), 1, bandList,
                                  static_cast<int>(handles.size()), handles.data(), nullptr,
                                  nullptr, burn.data(), options.List(), nullptr,
                                  nullptr) != CE_None ||
          band->RasterIO(GF_Read, 0, 0, request.cols, request.rows, cells.cells.data(),
                         request.cols, request.rows, GDT_Byte, 0, 0, nullptr) != CE_None)
        return Failed(shown + ": species \"" + *name + "\" cannot be rasterized (" +
                      errors.Last("GDAL failed") + ")");
      cells.name = *name;
      if (!each(cells))
        break;
    }
    return {};
  }

  // The grid first becomes a dataset in GDAL's memory driver, which CreateCopy() then turns into
  // the wanted format under a memory file name; no disk file is involved.
  Result WriteRaster(const RasterGrid& grid, RasterFormat format,
                     std::vector<FileBytes>& files) const override {
    ErrorScope errors;
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(
        format == RasterFormat::GeoTiff ? "GTiff" : "AAIGrid");
    if (!memory || !driver)
      return Failed("GDAL has no driver for the file");
    Dataset ds(memory->Create("", grid.cols, grid.rows, 1, GDT_Float64, nullptr));
    if (!ds)
      return Failed(errors.Last("no grid of that size"));
    const Georeference& geo = grid.georeference;
    // A GeoTIFF without a place is left without one, while an ASCII grid gets the unit frame.
    if (geo.hasTransform) {
      GeoTransform t = geo.transform;
      ds->SetGeoTransform(t.data());
    } else if (format == RasterFormat::AsciiGrid) {
      GeoTransform t = UnitFrame(grid.rows); // the format always places its cells
      ds->SetGeoTransform(t.data());
    }
    if (!geo.crsWkt.empty()) {
      OGRSpatialReference srs;
      if (!ImportWkt(geo.crsWkt, srs))
        return Failed("the coordinate system cannot be read back");
      ds->SetSpatialRef(&srs);
    }
    // Copied because the grid is const and NaN cells are replaced by the no-data value; without
    // such a value they stay NaN.
    std::vector<double> values = grid.values;
    GDALRasterBand* band = ds->GetRasterBand(1);
    if (geo.hasNoData) {
      for (double& v : values)
        if (std::isnan(v))
          v = geo.noData;
      band->SetNoDataValue(geo.noData);
    }
    if (band->RasterIO(GF_Write, 0, 0, grid.cols, grid.rows, values.data(), grid.cols, grid.rows,
                       GDT_Float64, 0, 0, nullptr) != CE_None)
      return Failed(errors.Last("the cells cannot be written"));

    const std::string name = MemoryName(format == RasterFormat::GeoTiff ? ".tif" : ".asc");
    CPLStringList options;
    // Fifteen digits write 0.1 as 0.1, where seventeen would show 0.10000000000000001.
    if (format == RasterFormat::GeoTiff)
      options.SetNameValue("COMPRESS", "DEFLATE");
    else
      options.SetNameValue("SIGNIFICANT_DIGITS", "15");
    // FALSE means not strict: the driver may make a copy that loses details it cannot store
    // instead of failing.
    Dataset written(
        driver->CreateCopy(name.c_str(), ds.get(), FALSE, options.List(), nullptr, nullptr));
    const bool made = written != nullptr;
    written.reset(); // flushed and closed: the bytes are complete
    // Copied into a string at once, since CPLResetExtension() may return a buffer that later calls
    // reuse.
    const std::string prj = CPLResetExtension(name.c_str(), "prj");
    files.clear();
    if (made) {
      files.push_back({"", TakeMemoryFile(name)});
      if (MemoryFileExists(prj))
        files.push_back({".prj", TakeMemoryFile(prj)});
    }
    // TakeMemoryFile() has already removed what it took; this clears the rest, such as an
    // ".aux.xml" or a half-made file. It runs before the failure return so that memory files do
    // not pile up.
    for (const std::string& left : {name, prj, name + ".aux.xml"})
      VSIUnlink(left.c_str());
    // `files` is empty when nothing was made, so `made` must be tested before front().
    if (!made || files.front().bytes.empty())
      return Failed(errors.Last("the file cannot be made"));
    return {};
  }

  // The two options stop SetFromUserInput() from treating the text as a file name or an address.
  // `wkt` is set on success alone.
  Result ParseCrs(const std::string& text, std::string& wkt) const override {
    ErrorScope errors;
    OGRSpatialReference srs;
    const char* const options[] = {"ALLOW_NETWORK_ACCESS=NO", "ALLOW_FILE_ACCESS=NO", nullptr};
    if (text.empty() || srs.SetFromUserInput(text.c_str(), options) != OGRERR_NONE)
      return Refused("\"" + text + "\" is not a coordinate system (" +
                     errors.Last("try EPSG:4326 or a WKT text") + ")");
    wkt = Wkt(&srs);
    return {};
  }

  // One empty text against a filled one is a difference. A text that cannot be imported gives
  // false, even against itself, and the scope keeps its failures out of an enclosing call's
  // messages.
  bool SameCrs(const std::string& a, const std::string& b) const override {
    if (a.empty() || b.empty())
      return a.empty() && b.empty();
    ErrorScope errors;
    OGRSpatialReference sa, sb;
    return ImportWkt(a, sa) && ImportWkt(b, sb) && sa.IsSame(&sb);
  }

private:
  static Result OpenVector(const std::string& path, Dataset& ds) {
    if (!IsLocalFile(path))
      return Failed(Name(path) + ": Error opening file.");
    std::error_code ec;
    // On an error file_size() returns the largest possible value, so a file whose size cannot be
    // read is refused here too.
    if (std::filesystem::file_size(path, ec) > kMaxVectorBytes)
      return Refused(Name(path) + ": more than " + Count(kMaxVectorBytes >> 20) +
                     " MB of polygons");
    ErrorScope errors;
    if (!GDALIdentifyDriverEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr))
      return {Outcome::NotRecognised, Name(path) + ": neither range polygons nor a raster"};
    ds.reset(GDALDataset::FromHandle(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
    if (!ds)
      return Failed(Name(path) + ": " + errors.Last("the polygons cannot be opened"));
    if (ds->GetLayerCount() < 1)
      return Refused(Name(path) + ": no layer of polygons");
    return {};
  }

  // Names the choices for the refusal messages of RasterizePolygons().
  static std::string LayerNames(GDALDataset& ds) {
    std::string names;
    for (OGRLayer* layer : ds.GetLayers())
      names += (names.empty() ? "" : ", ") + std::string(layer->GetName());
    return "layers: " + names;
  }

  static std::string FieldNames(OGRLayer& layer) {
    std::string names;
    OGRFeatureDefn* defn = layer.GetLayerDefn();
    for (int i = 0; i < defn->GetFieldCount(); ++i)
      names += (names.empty() ? "" : ", ") + std::string(defn->GetFieldDefn(i)->GetNameRef());
    return names.empty() ? "it has no fields" : "fields: " + names;
  }
};

} // namespace

} // namespace tessaly::gis

extern "C" __attribute__((visibility("default"))) const tessaly::gis::GisLayer*
TessalyGisLayer(const char* stamp) {
  // Compared by content, and before the layer exists, so a caller with another stamp gets null
  // without GDAL being set up.
  if (!stamp || tessaly::gis::GisLayerStamp() != stamp)
    return nullptr;
  // Built on the first matching call, and once even when threads race for it; its constructor runs
  // SetUpGdal(). The caller gets a pointer to a static object and must not delete it.
  static const tessaly::gis::GdalLayer layer;
  return &layer;
}
