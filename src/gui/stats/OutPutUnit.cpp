/*
 * Shows report lines in an editable text window and turns them back into lines, RTF or print. Text
 * enters through SetLines or AddLine, which show it as Unicode and record the original bytes in
 * shown_. Lines looks those bytes up again, and Runs adds the fonts for SaveRtf. Opening a file
 * runs the other way, from RTF to plain lines to SetLines. shown_ has to follow the editor's
 * content, so whatever replaces the text also resets it.
 */
#include "gui/stats/OutPutUnit.h"

#include "core/stats/RichText.h"
#include "core/toolkit/DataMatrixFile.h"
#include "gui/stats/StatsDialogParts.h"
#include "gui/toolkit/UserDialogs.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaly::gui {

namespace {

// Reports need a fixed pitch for columns padded with spaces to line up.
QFont ReportFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  // QFontInfo describes the font the system really supplies, which may differ from the one
  // requested. If that is proportional, the system's fixed font replaces it, and the 13 pixel size
  // goes with it.
  if (!QFontInfo(font).fixedPitch())
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  return font;
}

QToolButton* ToolButton(const QString& text, const QString& hint) {
  auto* button = new QToolButton;
  button->setText(text);
  button->setToolTip(hint);
  return button;
}

} // namespace

TOutputFrm::TOutputFrm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Output File");
  auto* layout = new QVBoxLayout(this);
  auto* tools = new QHBoxLayout;
  OpenButton = ToolButton("Open", "Open File");
  SaveButton = ToolButton("Save", "Save File");
  ExitButton = ToolButton("Exit", "Exit");
  FontButton = ToolButton("Font", "Font");
  PrintToolButton = ToolButton("Print", "Print");
  CutButton = ToolButton("Cut", "Cut Text");
  CopyButton = ToolButton("Copy", "Copy Text");
  PasteButton = ToolButton("Paste", "Paste Text");
  for (QToolButton* b : {OpenButton, SaveButton, ExitButton, FontButton, PrintToolButton, CutButton,
                         CopyButton, PasteButton})
    tools->addWidget(b);
  tools->addStretch();
  layout->addLayout(tools);
  RichEdit = new QTextEdit;
  RichEdit->setAcceptRichText(true);
  // Without wrapping, a wide table row stays on one line and is reached by scrolling.
  RichEdit->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit->setFont(ReportFont());
  layout->addWidget(RichEdit);
  auto* bottom = new QHBoxLayout;
  PrintButton = new QPushButton("Print");
  ReturnButton = new QPushButton("Return");
  bottom->addStretch();
  bottom->addWidget(PrintButton);
  bottom->addWidget(ReturnButton);
  layout->addLayout(bottom);

  connect(OpenButton, &QToolButton::clicked, this, [this] { OpenFileClick(); });
  connect(SaveButton, &QToolButton::clicked, this, [this] { SaveFileClick(); });
  connect(ExitButton, &QToolButton::clicked, this, &QDialog::accept);
  connect(ReturnButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(FontButton, &QToolButton::clicked, this, [this] { FontClick(); });
  connect(PrintToolButton, &QToolButton::clicked, this, [this] { PrintClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(CutButton, &QToolButton::clicked, RichEdit, &QTextEdit::cut);
  connect(CopyButton, &QToolButton::clicked, RichEdit, &QTextEdit::copy);
  connect(PasteButton, &QToolButton::clicked, RichEdit, &QTextEdit::paste);
}

std::vector<std::string> TOutputFrm::Lines() const {
  std::vector<std::string> lines;
  // Empty lines survive the split: "a", a blank line and "b" give three entries, which keeps the
  // positions equal to the block numbers used in Runs.
  const QStringList texts = RichEdit->toPlainText().split('\n');
  for (const QString& text : texts)
    lines.push_back(shown_.Bytes(text));
  // Splitting an empty text still yields one empty string, so an empty window is turned into no
  // lines at all. A window with two blank lines keeps both.
  if (!lines.empty() && lines.back().empty() && RichEdit->toPlainText().isEmpty())
    lines.clear();
  return lines;
}

void TOutputFrm::SetLines(const std::vector<std::string>& lines) {
  // Old entries are dropped first, so that a new line cannot be given the bytes of a text shown
  // earlier.
  shown_ = {};
  QStringList texts;
  for (const auto& line : lines) {
    texts << FromLocal(line);
    shown_.Remember(texts.back(), line);
  }
  RichEdit->setPlainText(texts.join('\n'));
  RichEdit->setAlignment(Qt::AlignLeft);
}

void TOutputFrm::Clear() {
  shown_ = {};
  RichEdit->clear();
  RichEdit->setAlignment(Qt::AlignLeft);
}

void TOutputFrm::AddLine(const std::string& line) {
  const QString text = FromLocal(line);
  // shown_ is extended, not reset, because the earlier lines are still in the window.
  shown_.Remember(text, line);
  RichEdit->append(text);
}

int TOutputFrm::ShowReport(const std::vector<std::string>& lines) {
  SetLines(lines);
  // The flag is added to the present state, so other window flags are kept. exec then blocks the
  // caller until the window is closed.
  setWindowState(windowState() | Qt::WindowMaximized);
  return exec();
}

bool TOutputFrm::SaveRtf(const QString& path) {
  if (!tessaly::WriteFileAtomically(ToPath(path), tessaly::RunsToRtf(Runs()))) {
    Dialogs().Error(this, "Error writing file " + path + ".");
    return false;
  }
  return true;
}

bool TOutputFrm::SaveFileClick() {
  QString path = Dialogs().SaveFile(this, {"Print to File: ", kRichTextFilter, "", ""});
  if (path.isEmpty())
    return false;
  // A name typed without a suffix is a rich text file all the same; the file dialog asked
  // about the name as typed, so a file already under the longer name is asked about here.
  if (QFileInfo(path).suffix().isEmpty()) {
    // The suffix is whatever follows the last dot: "report" becomes "report.rtf", while "run.1"
    // already has the suffix "1" and is kept as typed.
    path += ".rtf";
    if (QFileInfo::exists(path) &&
        !Dialogs().Confirm(this, QFileInfo(path).fileName() + " already exists. Replace it?"))
      return false;
  }
  return SaveRtf(path);
}

std::vector<tessaly::RichTextLine> TOutputFrm::Runs() const {
  std::vector<tessaly::RichTextLine> lines;
  const std::vector<std::string> bytes = Lines();
  // Lines gives one entry per text block, so l, advanced together with the block, finds the bytes
  // of the same line.
  std::size_t l = 0;
  for (QTextBlock block = RichEdit->document()->begin(); block.isValid();
       block = block.next(), ++l) {
    tessaly::RichTextLine line;
    // A fragment is a stretch of text in one character format, so a line with one bold word in the
    // middle gives three runs. An empty block gives none and stays as a line without runs.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid())
        continue;
      const QFont font = fragment.charFormat().font();
      tessaly::RichTextRun run;
      // This conversion lasts for lines of several runs; the text of a single run is replaced
      // below.
      run.text = ToLocal(fragment.text());
      run.fontName = ToLocal(font.family());
      // Qt reports -1 as the point size of a font sized in pixels, as the report font is, so such
      // runs are written at 10 points.
      run.pointSize = font.pointSize() > 0 ? font.pointSize() : 10;
      run.bold = font.bold();
      run.italic = font.italic();
      line.push_back(std::move(run));
    }
    // A line in one font keeps the bytes it was shown from (names of any 8-bit encoding).
    if (line.size() == 1 && l < bytes.size())
      line[0].text = bytes[l];
    lines.push_back(std::move(line));
  }
  // Even an empty document has one block, so the result is cleared to agree with Lines.
  if (bytes.empty())
    lines.clear();
  return lines;
}

bool TOutputFrm::OpenRtf(const QString& path) {
  std::string bytes;
  // Reading and parsing both finish before SetLines, so a file that fails leaves the window's text
  // alone. The lines come back as plain strings, so fonts stored in the file are not restored.
  if (tessaly::ReadFileBytes(ToPath(path), bytes) != tessaly::FileReadStatus::Ok) {
    Dialogs().Error(this, "Error opening file " + path + ".");
    return false;
  }
  std::vector<std::string> lines;
  if (!tessaly::RtfToLines(bytes, lines)) {
    Dialogs().Error(this, path + " is not a rich text file.");
    return false;
  }
  SetLines(lines);
  return true;
}

bool TOutputFrm::OpenFileClick() {
  const QString path = Dialogs().OpenFile(this, {"Open File", kRichTextFilter, "", ""});
  return !path.isEmpty() && OpenRtf(path);
}

void TOutputFrm::PrintTo(QPrinter& printer) {
  printer.setDocName("Rich Text Output");
  RichEdit->print(&printer);
}

void TOutputFrm::PrintClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted)
    PrintTo(printer);
}

void TOutputFrm::FontClick() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, RichEdit->currentFont(), this);
  if (!ok)
    return;
  QTextCharFormat format;
  format.setFont(font);
  // textCursor returns a copy, so this call changes the selected text but not what is typed next.
  // The call on the editor itself sets the font for new typing.
  RichEdit->textCursor().mergeCharFormat(format);
  RichEdit->mergeCurrentCharFormat(format);
}

} // namespace tessaly::gui
