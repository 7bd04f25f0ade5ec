/*
 * Runs the two checks that tell raster formats from plain text grids, one by content and one by
 * file name, over tables of in-memory strings, so no file is needed.
 */
#include "gis/FileSniff.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly::gis {
namespace {

TEST(FileSniff, PlainGridTextsStayWithTheTextReaders) {
  struct Case {
    const char* name;
    std::string head;
    bool plain;
  };
  // Heads that hold NUL bytes give their length, since a bare literal would end at the first NUL.
  // The 8-bit name is split after \xe8 because a hex escape would also take in the following "ce".
  const Case cases[] = {
      {"data matrix", "species site1 site2\r\nsp1 0 1\r\n", true},
      {"map", "0 0 4.8\r\n1 2 3\r\n", true},
      {"map whose last line lacks its line break", "0 0 4.8\r\n1 2 3", true},
      {"map with commas", "0,0,4.8\n1,2,3", true},
      {"empty file", "", true},
      {"8-bit names",
       "esp\xe8"
       "ce 1\r\n",
       true},
      {"end-of-text byte, then anything", std::string("1 2\r\n\x1a\x00\x01", 8), true},
      {"TIFF", std::string("II*\0\x08\0\0\0", 8), false},
      {"binary with NUL", std::string("1 2\0 3", 6), false},
      {"ESRI ASCII grid", "ncols 12\r\nnrows 10\r\nxllcorner 0\r\n", false},
      {"ESRI ASCII grid, upper case after blanks", "  NCOLS        12\n", false},
      {"GRASS ASCII grid", "north: 10\nsouth: 0\n", false},
      {"GDAL virtual raster", "<VRTDataset rasterXSize=\"2\" rasterYSize=\"2\">", false},
      {"XML", "<?xml version=\"1.0\"?>", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPlainGridText(c.head), c.plain) << c.name;
}

TEST(FileSniff, RasterSuffixesAreListedBesideTextFiles) {
  for (const char* name : {"map.tif", "MAP.TIFF", "a.asc", "b.img", "c.vrt", "d.nc"})
    EXPECT_TRUE(HasRasterSuffix(name)) << name;
  // The last suffix decides, so map.tif.aux.xml is no raster, and a bare "tif" or ".tif" has no
  // stem before it.
  for (const char* name : {"map.txt", "map.tif.aux.xml", "tif", ".tif", "ranges.gpkg", "x.prj"})
    EXPECT_FALSE(HasRasterSuffix(name)) << name;
}

} // namespace
} // namespace tessaly::gis
