#pragma once
// The file dialogs and text conversions the biogeography windows share: every open and save
// goes through the program's dialogs, and the folder of a chosen file becomes the current
// one, where files named without a folder (simulated matrices, batch outputs) go.
#include "core/toolkit/StringGrid.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace tessaly::gui {

QString FromLocal(const std::string& text);
std::filesystem::path ToPath(const QString& name);
// Lines joined by line feeds; CR LF inside a line becomes a line feed.
QString JoinLines(const std::vector<std::string>& lines);

// "Select an ASCII file to open."; the chosen path (its folder made current) or empty.
QString AskOpenFile(QWidget* parent);
// "Select a file name." proposing `defaultName`; the chosen path (its folder made current)
// or empty. A path that is one of `inputs` (the analysed area map, a species file) is only
// returned when the user confirms "FILE is an input of this analysis. Replace it?".
QString AskSaveFile(QWidget* parent, const char* defaultName,
                    const std::vector<std::filesystem::path>& inputs = {});
// Asks for a file name and writes `grid` as a data-matrix file; failures are told.
void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName,
                const std::vector<std::filesystem::path>& inputs = {});

} // namespace tessaly::gui
