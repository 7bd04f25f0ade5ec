#pragma once
// TOutputFrm: the rich-text output window that receives every statistics report. Opens,
// saves (as RTF), prints, copies and changes the font of its text.
#include "core/stats/RichText.h"
#include "gui/toolkit/LocalText.h"

#include <QDialog>

#include <string>
#include <vector>

class QPrinter;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace tessaly::gui {

class TOutputFrm : public QDialog {
  Q_OBJECT
public:
  explicit TOutputFrm(QWidget* parent = nullptr);

  // The window's text as report lines, and replacing it. A line still shown as it was put
  // there keeps its bytes (names of any 8-bit encoding); an edited line is typed text.
  std::vector<std::string> Lines() const;
  // The lines as shown, each cut into the runs of one font the user may have chosen.
  std::vector<tessaly::RichTextLine> Runs() const;
  void SetLines(const std::vector<std::string>& lines);
  void Clear();
  void AddLine(const std::string& line);

  // Shows `lines` modally (maximised), as the dialogs show their reports.
  int ShowReport(const std::vector<std::string>& lines);

  // "Save File": asks for a name, writes the text as an RTF file. False when cancelled or
  // the file could not be written (with a message).
  bool SaveFileClick();
  bool SaveRtf(const QString& path);
  // "Open File": asks for an RTF file and puts its text in the window.
  bool OpenFileClick();
  bool OpenRtf(const QString& path);
  // "Print": the text with the document title "Rich Text Output".
  void PrintTo(QPrinter& printer);
  void PrintClick();
  void FontClick();

  QTextEdit* RichEdit;
  QToolButton* OpenButton;
  QToolButton* SaveButton;
  QToolButton* ExitButton;
  QToolButton* FontButton;
  QToolButton* PrintToolButton;
  QToolButton* CutButton;
  QToolButton* CopyButton;
  QToolButton* PasteButton;
  QPushButton* PrintButton;
  QPushButton* ReturnButton;

private:
  ShownTexts shown_;
};

// The filter of the output window's file dialogs.
inline constexpr const char* kRichTextFilter = "Merrow rich text files (*.rtf)|*.RTF";

} // namespace tessaly::gui
