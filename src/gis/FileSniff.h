#pragma once
// Which reader a file needs, decided from its first bytes without loading GDAL: a plain grid
// text (a data matrix, a map or a range file in the program's own text formats) is read as it
// always was; anything else (a binary file, an ESRI ASCII or GRASS grid, an XML raster) is
// offered to the GIS layer first.
#include <filesystem>
#include <string_view>

namespace tessaly::gis {

// How many leading bytes decide.
constexpr std::size_t kSniffBytes = 4096;

// True for text that the program's own readers take: no control bytes other than tab, line
// endings, form feed and the end-of-text byte 26, and no header of a text raster format.
bool IsPlainGridText(std::string_view head);

// IsPlainGridText of the file's first bytes; true for a file that cannot be read (the text
// readers then give their own message).
bool IsPlainGridTextFile(const std::filesystem::path& path);

// Raster suffixes a folder listing takes besides ".txt" (GeoTIFF, ESRI ASCII grid, Erdas
// Imagine, GDAL virtual rasters, netCDF, and similar grids QGIS and R write), any case.
bool HasRasterSuffix(std::string_view name);

} // namespace tessaly::gis
