#pragma once
// The file dialogs every window shares: every open and save goes through the program's
// dialogs with the same filters, and the folder of a chosen file becomes the current one,
// where files named without a folder (simulated matrices, batch outputs) go.
#include "core/toolkit/StringGrid.h"
#include "gui/toolkit/LocalText.h"

#include <QString>

class QWidget;

namespace tessaly::gui {

// The filters of every data-file dialog.
inline const char* const kTextFileFilter = "Text files(*.txt)|*.txt|All files(*.*)|*.*";
// The filters of the dialogs that open area maps and range maps: text maps and rasters first.
inline const char* const kMapFileFilter =
    "Maps and rasters(*.txt *.tif *.tiff *.asc *.img *.vrt)|*.txt;*.tif;*.tiff;*.asc;*.img;*.vrt|"
    "Text files(*.txt)|*.txt|All files(*.*)|*.*";
// The filters of the main window's Open: data files first, then maps and rasters.
inline const char* const kDataFileFilter =
    "Text files(*.txt)|*.txt|Maps and rasters(*.txt *.tif *.tiff *.asc *.img *.vrt)|"
    "*.txt;*.tif;*.tiff;*.asc;*.img;*.vrt|All files(*.*)|*.*";
// The filters of the dialog that opens species ranges as one file: range polygons and
// multi-band rasters.
inline const char* const kSpeciesFileFilter =
    "Range polygons and rasters(*.gpkg *.shp *.geojson *.json *.fgb *.kml *.gml *.tif *.tiff "
    "*.img *.vrt *.nc)|*.gpkg;*.shp;*.geojson;*.json;*.fgb;*.kml;*.gml;*.tif;*.tiff;*.img;*.vrt;"
    "*.nc|All files(*.*)|*.*";

// Makes the folder of `path` the current one (nothing for an empty path); returns `path`.
QString FollowChosenFile(const QString& path);

// "Select an ASCII file to open."; the chosen path (its folder made current) or empty.
QString AskOpenFile(QWidget* parent, const char* filter = kTextFileFilter);
// The folder where an analysis's result saves and "Sim" files go by default: the folder of
// the analysed file `analysedFile` (relative names count from the current folder). Never
// simply the current folder, which building a richness map makes the species folder: a report
// saved there would be read as one more species by the next richness map. The current folder
// when the analysed file's folder no longer exists.
QString AnalysedFileFolder(const std::string& analysedFile);

// "Select a file name." proposing `defaultName` in `folder` (empty: the current folder); the
// chosen path (its folder made current) or empty. A path that is one of `inputs` (the
// analysed area map, a species file) is only returned when the user confirms "FILE is an
// input of this analysis. Replace it?".
QString AskSaveFile(QWidget* parent, const char* defaultName,
                    const std::vector<std::filesystem::path>& inputs = {},
                    const QString& folder = QString());
// Asks for a file name and writes `grid` as a data-matrix file; failures are told.
void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName,
                const std::vector<std::filesystem::path>& inputs = {},
                const QString& folder = QString());

} // namespace tessaly::gui
