/*
 * Supplies the edits and memos of the analysis windows and converts between report lines and memo
 * text. ShowMemoLines shows the lines and stores their original bytes on the memo itself;
 * MemoLines later pairs the text on screen with those bytes. The remaining functions deal with
 * layout, scrolling and bringing a refused field into view.
 */
#include "gui/toolkit/AnalysisWidgets.h"

#include "gui/toolkit/LocalText.h"

#include <QByteArrayList>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace tessaly::gui {

QLineEdit* MaskedEdit(const char* text, const char* hint) {
  auto* edit = new QLineEdit(QString::fromLatin1(text));
  edit->setMaxLength(5);
  // Digits and blanks may come in any order, and an empty text passes too. The edit is the
  // validator's parent and deletes it.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,5}")), edit));
  edit->setToolTip(QString::fromLatin1(hint));
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
  return edit;
}

void SelectRefusedField(QLineEdit* field) {
  // A tab's page sits in the tab widget's stack: bring forward every page on the way up.
  for (QWidget* child = field; child && child->parentWidget(); child = child->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()->parentWidget());
        tabs && tabs->indexOf(child) >= 0)
      tabs->setCurrentWidget(child);
  // Comes after the tabs are switched, since a field on a hidden page cannot take the keyboard
  // focus yet.
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void SetTextIfChanged(QLineEdit* edit, const std::string& text) {
  const QString shown = FromLocal(text);
  if (edit->text() != shown)
    edit->setText(shown);
}

QString MemoText(const std::string& text) {
  return FromLocal(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString MemoOfLines(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines)
    text += MemoText(line) + '\n';
  return text;
}

namespace {

const char* const kShownLinesProperty = "tessalyShownLines";

std::vector<std::string> LinesOfMemo(const QString& text, const ShownTexts& shown) {
  QStringList lines = text.split('\n');
  // The final line feed ends a line and does not start one: "a\n\n" splits into "a", "" and "",
  // and dropping the last leaves the two lines "a" and "".
  if (text.endsWith('\n'))
    lines.removeLast();
  std::vector<std::string> result;
  result.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines)
    result.push_back(shown.Bytes(line));
  return result;
}

} // namespace

std::vector<std::string> LinesOfMemo(const QString& text) { return LinesOfMemo(text, {}); }

void ShowMemoLines(QPlainTextEdit* memo, const std::vector<std::string>& lines) {
  QByteArrayList kept;
  kept.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines)
    kept << QByteArray::fromStdString(line);
  memo->setPlainText(MemoOfLines(lines));
  // The bytes are kept as a property of the memo, so they go away with it, and each call replaces
  // those of the report before.
  memo->setProperty(kShownLinesProperty, QVariant::fromValue(kept));
}

std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  // The keys are made with MemoText, just as the lines were shown, or no line would match. Lookup
  // is by text and not by position, so a line still finds its bytes after others are inserted
  // above it.
  ShownTexts shown;
  for (const QByteArray& line : memo->property(kShownLinesProperty).value<QByteArrayList>())
    shown.Remember(MemoText(line.toStdString()), line.toStdString());
  return LinesOfMemo(memo->toPlainText(), shown);
}

QPlainTextEdit* Memo(QWidget* parent, bool readOnly) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(readOnly);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed = memo->font();
  fixed.setFamily(QStringLiteral("Monospace"));
  fixed.setStyleHint(QFont::TypeWriter);
  memo->setFont(fixed);
  return memo;
}

void FitMemoToLines(QPlainTextEdit* memo, int lines) {
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const QFontMetrics metrics(memo->font());
  const QMargins margins = memo->contentsMargins();
  // Two lines at a spacing of 15, with a document margin of 4 and contents margins of 1 at top and
  // bottom, give 30 + 8 + 2 + 2 = 42 pixels.
  const int height = lines * metrics.lineSpacing() +
                     2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) +
                     margins.top() + margins.bottom() + 2;
  memo->setFixedHeight(height);
}

void ScrollTogether(QPlainTextEdit* first, QPlainTextEdit* second) {
  // The two connections do not chase each other: valueChanged is sent when a value really changes,
  // so setting the first bar to the value it already has ends the exchange.
  for (auto [from, to] : {std::pair{first, second}, std::pair{second, first}})
    QObject::connect(from->verticalScrollBar(), &QScrollBar::valueChanged, to,
                     [to](int value) { to->verticalScrollBar()->setValue(value); });
}

void ResizeWithinScreen(QWidget* window, int width, int height) {
  // With 1920 x 1080 available, a request for 2000 x 700 becomes 1824 x 700. Without a screen the
  // requested size stands.
  if (const QScreen* screen = window->screen()) {
    const QRect room = screen->availableGeometry();
    // A little less than the whole screen leaves room for the window's frame.
    width = std::min(width, room.width() * 19 / 20);
    height = std::min(height, room.height() * 9 / 10);
  }
  window->resize(width, height);
}

} // namespace tessaly::gui
