#pragma once
// The one conversion between the core's texts (bytes in the system's local encoding, as the
// files hold them) and the windows' and pictures' QStrings, and between QStrings and file
// paths.
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace tessaly::render {

QString FromLocal(const std::string& text);
std::string ToLocal(const QString& text);
std::filesystem::path ToPath(const QString& name);
// Lines joined by line feeds; CR LF inside a line becomes a line feed.
QString JoinLines(const std::vector<std::string>& lines);

} // namespace tessaly::render
