#pragma once
// Widgets the analysis windows share: the options dialogs' masked number edits and the
// results windows' memos.
#include <QString>

#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tessaly::gui {

// A masked edit of up to five digits keeps its text as typed, blanks included ("   10",
// "1000 "): it is read leniently when used.
QLineEdit* MaskedEdit(const char* text, const char* hint);
// A field whose value a check refused (its message shown): its tab is brought forward and
// its whole text selected, so the next keys typed replace it.
void SelectRefusedField(QLineEdit* field);
// Sets the text only when it differs, so an edit's cursor stays where it is.
void SetTextIfChanged(QLineEdit* edit, const std::string& text);

// Memo texts come with CR LF line ends; the editors hold plain line feeds.
QString MemoText(const std::string& text);
// A memo's text is its lines, each ended by a line break, so an empty last line survives
// and what the user types after the report stays part of it.
QString MemoOfLines(const std::vector<std::string>& lines);
std::vector<std::string> LinesOfMemo(const QString& text);
// A memo showing report lines, and its lines as the user leaves them: a line still shown as
// it was keeps its bytes (names of any 8-bit encoding), an edited one is typed text.
void ShowMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);
// A memo in a fixed-pitch font without line wrapping.
QPlainTextEdit* Memo(QWidget* parent, bool readOnly);
// A read-only memo of `lines` whole lines and no scroll bars (the time boxes).
void FitMemoToLines(QPlainTextEdit* memo, int lines);
// Two memos whose lines stand side by side (a histogram's bins and its counts): scrolling
// either scrolls the other to the same line.
void ScrollTogether(QPlainTextEdit* first, QPlainTextEdit* second);
// Sizes a results window to `width` x `height`, or to what the screen it opens on offers when
// that is less: a statistic's numbers and its two charts want the room.
void ResizeWithinScreen(QWidget* window, int width, int height);

} // namespace tessaly::gui
