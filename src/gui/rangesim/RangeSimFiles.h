#pragma once
// The file dialogs and text conversions the biogeography windows share: every open and save
// goes through the program's dialogs, and the folder of a chosen file becomes the current
// one, where files named without a folder (simulated matrices, batch outputs) go.
#include "core/toolkit/StringGrid.h"

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tessaly::gui {

QString FromLocal(const std::string& text);
std::string ToLocal(const QString& text);
std::filesystem::path ToPath(const QString& name);
// Lines joined by line feeds; CR LF inside a line becomes a line feed.
QString JoinLines(const std::vector<std::string>& lines);

// "Select an ASCII file to open."; the chosen path (its folder made current) or empty.
QString AskOpenFile(QWidget* parent);
// "Select a file name." proposing `defaultName`; the chosen path (its folder made current)
// or empty.
QString AskSaveFile(QWidget* parent, const char* defaultName);
// Asks for a file name and writes `grid` as a data-matrix file; failures are told.
void SaveGridAs(QWidget* parent, const tessaly::StringGrid& grid, const char* defaultName);

// The options dialogs' fields. A masked edit of up to five digits keeps its text as typed,
// blanks included ("   10", "1000 "): it is read leniently when used.
QLineEdit* MaskedEdit(const char* text, const char* hint);
// Sets the text only when it differs, so an edit's cursor stays where it is.
void SetTextIfChanged(QLineEdit* edit, const std::string& text);

// The memos of the results windows. Memo texts come with CR LF line ends; the editors hold
// plain line feeds.
QString MemoText(const std::string& text);
// A memo's text is its lines, each ended by a line break, so an empty last line survives
// and what the user types after the report stays part of it.
QString MemoOfLines(const std::vector<std::string>& lines);
std::vector<std::string> LinesOfMemo(const QString& text);
// A memo in a fixed-pitch font without line wrapping.
QPlainTextEdit* Memo(QWidget* parent, bool readOnly);

} // namespace tessaly::gui
