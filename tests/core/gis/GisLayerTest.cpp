// The GDAL module through the GIS layer: hostile rasters refused from their headers in bounded
// memory, rasters written and read back with their place, range polygons rasterized after
// reprojection, and nothing read from the network.
#include "core/GisTestSupport.h"
#include "core/rangesim/RangeSimTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tessaly::gis {
namespace {

using test::GisLayerForTest;
using test::ScratchFolder;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A little-endian TIFF of one image file directory whose entries are single values.
std::string Tiff(const std::vector<std::pair<std::uint16_t, std::uint32_t>>& longTags) {
  // "II" marks little-endian order, "*" is the number 42, and the 8 that follows is the offset of
  // the directory, which starts right after this header. The length is explicit because the
  // literal holds NUL bytes.
  std::string bytes("II*\0\x08\0\0\0", 8);
  auto put16 = [&](std::uint16_t v) { bytes += char(v & 0xff), bytes += char(v >> 8); };
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes += char((v >> (8 * i)) & 0xff);
  };
  put16(static_cast<std::uint16_t>(longTags.size()));
  for (const auto& [tag, value] : longTags) {
    put16(tag);
    put16(4); // LONG
    // A count of one LONG fits the four-byte value field, so the value stands in the entry itself
    // and no offset to it is needed.
    put32(1);
    put32(value);
  }
  // A next-directory offset of 0 ends the chain, so the file holds one image.
  put32(0);
  // Padding to 1024 bytes puts the 16 data bytes the cases declare at 0x200 inside the file; the
  // refusals then come from the declared sizes and not from a truncated file.
  bytes.resize(0x400, '\0');
  return bytes;
}

// Gives the peak of the process so far, which never falls again, so a difference of two calls
// shows the largest growth between them. Linux reports it in kilobytes.
long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The first strip's offset of a TIFF GDAL wrote (little-endian, tag 273).
std::uint32_t FirstStripOffset(const std::string& tiff) {
  // Each char goes through uint8_t first: where char is signed, a byte such as 0xff would
  // otherwise widen to 0xffffffff and spoil the upper bits.
  auto u16 = [&](std::size_t at) {
    return std::uint32_t(std::uint8_t(tiff[at])) | std::uint32_t(std::uint8_t(tiff[at + 1])) << 8;
  };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const std::size_t ifd = u32(4);
  for (std::uint32_t i = 0; i < u16(ifd); ++i) {
    // A directory is a two-byte entry count followed by entries of 12 bytes: tag, type, count and
    // value at offsets 0, 2, 4 and 8.
    const std::size_t entry = ifd + 2 + 12 * std::size_t{i};
    if (u16(entry) != 273)
      continue;
    const std::uint32_t count = u32(entry + 4);
    const std::uint32_t value = u32(entry + 8);
    // With one strip the value field is the strip's offset. With more strips it points to the
    // array of offsets, whose first element is read.
    return count == 1 ? value : u32(value);
  }
  return 0;
}

// Fills the grid row by row with fractional values, such as about 59.4 at index 7, so that digits
// lost in writing show up when the raster is read back.
RasterGrid Ramp(int cols, int rows, const Georeference& place) {
  RasterGrid grid;
  grid.cols = cols;
  grid.rows = rows;
  grid.georeference = place;
  for (int i = 0; i < cols * rows; ++i)
    grid.values.push_back(std::sin(i * 0.37) * 100 + i);
  return grid;
}

TEST(GisLayer, HostileRastersAreRefusedFromTheirHeadersInBoundedMemory) {
  ScratchFolder scratch;
  const GisLayer& gis = GisLayerForTest();
  // A valid deflate GeoTIFF whose first strip is then overwritten: a damaged tile.
  std::vector<FileBytes> written;
  ASSERT_TRUE(gis.WriteRaster(Ramp(64, 64, {}), RasterFormat::GeoTiff, written).Ok());
  std::string damaged = written.front().bytes;
  const std::uint32_t strip = FirstStripOffset(damaged);
  // FirstStripOffset gives 0 when the tag is absent, and an offset below 8 would lie in the
  // header. Going on then would damage the header instead of the pixel data.
  ASSERT_GT(strip, 8u);
  // The header and directory stay intact, so the file still opens and the failure has to come from
  // decoding the band.
  for (std::uint32_t i = strip; i < strip + 64 && i < damaged.size(); ++i)
    damaged[i] = '\xff';

  struct Case {
    const char* name;
    std::string file, bytes;
    const char* message; // a part of the message
  };
  // The tiles case declares an image of just 16 x 16 cells, but one tile of 65536 x 65536 bytes is
  // 4 GiB. A limit on the image's cells would let it through; the block size has to be checked as
  // well.
  const Case cases[] = {
      {"huge declared size (ESRI ASCII)", "huge.asc",
       "ncols 200000\nnrows 200000\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2 3\n",
       "declares 200000 columns and 200000 rows"},
      {"huge declared size (TIFF)", "huge.tif",
       Tiff({{256, 100000},
             {257, 100000},
             {258, 8},
             {259, 1},
             {262, 1},
             {273, 0x200},
             {277, 1},
             {278, 100000},
             {279, 16}}),
       "declares 100000 columns and 100000 rows"},
      {"absurd tiles", "tiles.tif",
       Tiff({{256, 16},
             {257, 16},
             {258, 8},
             {259, 1},
             {262, 1},
             {277, 1},
             {322, 65536},
             {323, 65536},
             {324, 0x200},
             {325, 16}}),
       "tiles.tif"},
      {"zero size", "zero.asc", "ncols 0\nnrows 0\nxllcorner 0\nyllcorner 0\ncellsize 1\n",
       "zero.asc"},
      {"damaged tile", "damaged.tif", damaged, "band 1 cannot be read"},
      {"complex values", "complex.vrt",
       R"(<VRTDataset rasterXSize="2" rasterYSize="2"><VRTRasterBand dataType="CFloat32" band="1"/></VRTDataset>)",
       "holds CFloat32 values, not plain numbers"},
      {"two bands for one map", "bands.vrt",
       R"(<VRTDataset rasterXSize="2" rasterYSize="2"><VRTRasterBand dataType="Byte" band="1"/><VRTRasterBand dataType="Byte" band="2"/></VRTDataset>)",
       "2 bands; a map or a range is one band"},
  };
  // Taken after the cases are built, so their own strings and the GeoTIFF written above do not
  // count towards the growth measured below.
  const long before = MaxResidentKilobytes();
  for (const Case& c : cases) {
    RasterGrid grid;
    const Result result =
        gis.ReadBand(scratch.Write(c.file, c.bytes).string(), 1, {1'000'000, 1}, grid);
    EXPECT_FALSE(result.Ok()) << c.name;
    // NotRecognised would hand the file on to the text readers, so a raster that is recognised but
    // unusable must end with another outcome.
    EXPECT_NE(result.outcome, Outcome::NotRecognised) << c.name;
    EXPECT_NE(result.message.find(c.message), std::string::npos)
        << c.name << ": " << result.message;
  }
  EXPECT_LT(MaxResidentKilobytes() - before, 64 * 1024) << "kilobytes taken by the refusals";

  // Bytes no driver knows are left to the text readers.
  RasterGrid grid;
  EXPECT_EQ(gis.ReadBand(scratch.Write("junk.bin", std::string("\x01\x02\x03junk", 7)).string(), 1,
                         {100, 1}, grid)
                .outcome,
            Outcome::NotRecognised);
}

TEST(GisLayer, RotatedOrShearedRastersAreRefused) {
  ScratchFolder scratch;
  Georeference rotated;
  rotated.hasTransform = true;
  // The terms are in GDAL's order: x = 0 + 1 * col + 0.5 * row and y = 0 + 0.5 * col - 1 * row.
  // The two 0.5 terms make x depend on the row and y on the column.
  rotated.transform = {0, 1, 0.5, 0, 0.5, -1};
  test::WriteRasterFile(Ramp(3, 3, rotated), RasterFormat::GeoTiff, scratch.Path() / "rot.tif");
  RasterGrid grid;
  const Result result =
      GisLayerForTest().ReadBand((scratch.Path() / "rot.tif").string(), 1, {100, 1}, grid);
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_NE(result.message.find("rotated or sheared"), std::string::npos) << result.message;
}

TEST(GisLayer, NothingIsReadOverTheNetwork) {
  ScratchFolder scratch;
  const GisLayer& gis = GisLayerForTest();
  const auto start = std::chrono::steady_clock::now();
  RasterGrid grid;
  const Result direct = gis.ReadBand("/vsicurl/http://127.0.0.1:9/x.tif", 1, {100, 1}, grid);
  EXPECT_EQ(direct.message, "/vsicurl/http://127.0.0.1:9/x.tif: Error opening file.");
  // A virtual raster that names a remote source reads nothing from it.
  const std::string vrt =
      R"(<VRTDataset rasterXSize="2" rasterYSize="2"><VRTRasterBand dataType="Byte" band="1">)"
      R"(<SimpleSource><SourceFilename>/vsicurl/http://127.0.0.1:9/x.tif</SourceFilename>)"
      R"(<SourceBand>1</SourceBand></SimpleSource></VRTRasterBand></VRTDataset>)";
  const Result remote = gis.ReadBand(scratch.Write("remote.vrt", vrt).string(), 1, {100, 1}, grid);
  // Both outcomes are accepted, a refusal or a raster of four zeros; what must not appear is a
  // value from the remote source.
  if (remote.Ok()) {
    EXPECT_EQ(grid.values, (std::vector<double>(4, 0.0)));
  }
  std::string wkt;
  EXPECT_FALSE(gis.ParseCrs("http://127.0.0.1:9/crs", wkt).Ok());
  // The path names a file that exists, yet ParseCrs has to fail on it just as on the address
  // above.
  EXPECT_FALSE(gis.ParseCrs(scratch.Write("crs.prj", "GEOGCS[]").string(), wkt).Ok());
  // Bounds the whole test, so a call that waits for a connection to time out fails here even if
  // its result is right.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(GisLayer, WrittenRastersCarryTheirGeotransformCrsAndNoData) {
  ScratchFolder scratch;
  const GisLayer& gis = GisLayerForTest();
  Georeference place = test::MercatorPlace();
  place.hasNoData = true;
  place.noData = -32768;
  RasterGrid grid = Ramp(5, 4, place);
  // The missing cell has to survive the round trip as NaN; reading it back as the number -32768
  // would turn a gap into data.
  grid.values[3] = kNaN;
  for (const auto& [format, name] : {std::pair{RasterFormat::GeoTiff, "out.tif"},
                                     std::pair{RasterFormat::AsciiGrid, "out.asc"}}) {
    test::WriteRasterFile(grid, format, scratch.Path() / name);
    RasterGrid back;
    const Result read = gis.ReadBand((scratch.Path() / name).string(), 1, {100, 1}, back);
    ASSERT_TRUE(read.Ok()) << read.message;
    EXPECT_EQ(back.cols, 5);
    EXPECT_EQ(back.rows, 4);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(back.georeference.transform[i], place.transform[i], 1e-6) << name << " " << i;
    EXPECT_TRUE(gis.SameCrs(back.georeference.crsWkt, place.crsWkt)) << name;
    EXPECT_TRUE(back.georeference.hasNoData);
    EXPECT_EQ(back.georeference.noData, -32768);
    EXPECT_TRUE(std::isnan(back.values[3])) << name;
    // The GeoTIFF must return the same double bit for bit in value, while the ASCII grid passes
    // through decimal text and is allowed a relative error of 1e-12.
    const double tolerance = format == RasterFormat::GeoTiff ? 0 : 1e-12;
    EXPECT_NEAR(back.values[7], grid.values[7], tolerance * std::abs(grid.values[7])) << name;
  }
  // An ASCII grid has no field for a CRS, so its CRS is kept in a .prj file of the same stem,
  // which must lie beside it to be found again.
  EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "out.prj"));
  // The counter-check: a SameCrs that accepted any pair would pass the comparisons in the loop.
  EXPECT_FALSE(gis.SameCrs(test::CrsWkt("EPSG:4326"), place.crsWkt));
}

TEST(GisLayer, PolygonsAreRasterizedByCellCentreAfterReprojection) {
  ScratchFolder scratch;
  const Georeference& place = test::MercatorPlace();
  // One triangle in longitude and latitude over a 4 x 4 grid: its long sides cross cells
  // whose centres lie outside it.
  const GeoTransform& t = place.transform;
  // Goes from grid position to Mercator coordinates and then to longitude and latitude.
  // RasterizePolygons has to undo the second step to hit the intended cells.
  auto corner = [&](double col, double row) {
    double lon = 0, lat = 0;
    test::LonLatOfMercator(t[0] + col * t[1], t[3] + row * t[5], lon, lat);
    return "[" + std::to_string(lon) + "," + std::to_string(lat) + "]";
  };
  // GeoJSON wants a closed ring, so the first corner is given again as the last.
  const std::string triangle =
      R"({"type":"Feature","properties":{"species":"Tri"},"geometry":{"type":"Polygon",)"
      R"("coordinates":[[)" +
      corner(0.1, 0.1) + "," + corner(3.9, 0.1) + "," + corner(0.1, 3.9) + "," + corner(0.1, 0.1) +
      "]]}}";
  const std::string file =
      scratch.Write("tri.geojson", test::FeatureCollection({triangle})).string();
  PolygonRequest request;
  request.path = file;
  request.field = "species";
  request.cols = 4;
  request.rows = 4;
  request.target = place;
  request.maxSpecies = 10;
  // Changes the shared request, so the two runs differ in allTouched alone. The cells are copied
  // out because the callback receives them by reference.
  auto burn = [&](bool allTouched) {
    request.allTouched = allTouched;
    std::vector<std::uint8_t> cells;
    std::string name;
    const Result result = GisLayerForTest().RasterizePolygons(request, [&](const SpeciesCells& s) {
      name = s.name;
      cells = s.cells;
      return true;
    });
    EXPECT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(name, "Tri");
    return cells;
  };
  // The long side runs where col + row = 4. A cell's centre adds 0.5 to both, so cells with col +
  // row below 3 are set: three, two, one and none per row. Centres with a sum of 3 fall on the
  // side itself and are expected unset.
  EXPECT_EQ(burn(false),
            (std::vector<std::uint8_t>{1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  // Here a cell counts as soon as the triangle enters it, which adds the diagonal cells with col +
  // row = 3.
  EXPECT_EQ(burn(true),
            (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0}));

  // A field that is not there, and points where ranges are expected, are refused by name.
  request.field = "name";
  Result refused =
      GisLayerForTest().RasterizePolygons(request, [](const SpeciesCells&) { return true; });
  EXPECT_NE(refused.message.find("has no field \"name\" (fields: species)"), std::string::npos)
      << refused.message;
  // The point has no properties, so a field name left in the request could bring the missing-field
  // refusal instead of the one about geometry.
  request.field.clear();
  request.path = scratch
                     .Write("points.geojson",
                            R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                            R"("properties":{},"geometry":{"type":"Point","coordinates":[1,2]}}]})")
                     .string();
  refused = GisLayerForTest().RasterizePolygons(request, [](const SpeciesCells&) { return true; });
  EXPECT_NE(refused.message.find("is a Point, not a polygon"), std::string::npos)
      << refused.message;
}

} // namespace
} // namespace tessaly::gis
