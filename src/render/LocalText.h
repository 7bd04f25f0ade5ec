#pragma once
// The one conversion between the core's texts (the bytes of the files, 8-bit text in any
// encoding) and the windows' and pictures' QStrings, and between QStrings and file paths.
//
// A text is shown as UTF-8 where its bytes are UTF-8 and byte by byte as Latin-1 elsewhere,
// so "H\xF6he" of a Latin-1 file reads "Höhe" as in a UTF-8 file.
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::render {

QString FromLocal(const std::string& text);
// UTF-8: the text typed into a window.
std::string ToLocal(const QString& text);
std::filesystem::path ToPath(const QString& name);
// Lines joined by line feeds; CR LF inside a line becomes a line feed.
QString JoinLines(const std::vector<std::string>& lines);

} // namespace tessaly::render
