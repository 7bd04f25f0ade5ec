/*
 * A modal text editor whose answer is read after it closes: the caller loads a file, runs the
 * dialog, then looks at Accepted and takes Text(). The document's modified flag ties the steps
 * together. Showing the dialog clears it, typing, pasting and the tab command set it, and closing
 * asks about saving only when it is set. Paste goes through one method, from the menu or the
 * keyboard, so that it appends wherever the cursor stands.
 */
#include "gui/workspace/OrvaneAdvancedEditor.h"
#include "gui/toolkit/LocalText.h"

#include "core/workspace/MatrixEditing.h"
#include "gui/toolkit/UserDialogs.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

#include <exception>

namespace tessaly::gui {

TOrvaneEditor::TOrvaneEditor(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Orvane -- Edit matrix as text");
  resize(631, 505);
  Editor = new QPlainTextEdit(this);
  // Without wrapping, a long matrix row stays on one line on the screen as in the text.
  Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  Editor->setFont(mono);

  MenuBar = new QMenuBar(this);
  QMenu* edit = MenuBar->addMenu("&Edit");
  Undo1 = edit->addAction("&Undo", QKeySequence("Ctrl+Z"), Editor, &QPlainTextEdit::undo);
  Cut1 = edit->addAction("Cu&t", QKeySequence("Ctrl+X"), Editor, &QPlainTextEdit::cut);
  Copy1 = edit->addAction("&Copy", QKeySequence("Ctrl+C"), Editor, &QPlainTextEdit::copy);
  Paste1 = edit->addAction("&Paste", QKeySequence("Ctrl+V"), this, &TOrvaneEditor::Paste1Click);
  SelectAll1 = edit->addAction("Se&lect all", Editor, &QPlainTextEdit::selectAll);
  TabsToSpaces1 = edit->addAction("T&abs to spaces", QKeySequence("Ctrl+T"), this,
                                  &TOrvaneEditor::TabsToSpaces1Click);
  Close1 = MenuBar->addAction("&Close", this, &QWidget::close);
  Help1 = MenuBar->addAction("&Help", this, [this] {
    // Help problems must not disturb the editing.
    try {
      if (RunHelp)
        RunHelp();
    } catch (const std::exception&) {
    }
  });
  Help1->setShortcut(QKeySequence("F1"));
  // The editor's own key bindings would paste at the cursor; the menu's paste appends.
  for (QAction* action : {Undo1, Cut1, Copy1, Paste1, TabsToSpaces1, Help1})
    action->setShortcutContext(Qt::WindowShortcut);
  addAction(Help1);
  Editor->installEventFilter(this);
  // The right-click menu is built from the Edit menu's own actions, so its Paste appends too.
  Editor->setContextMenuPolicy(Qt::ActionsContextMenu);
  Editor->addActions(edit->actions());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MenuBar);
  layout->addWidget(Editor);
}

// The editor is cleared before the file is opened, so a failed load leaves it empty and not with
// the text of an earlier matrix.
bool TOrvaneEditor::LoadFromFile(const QString& path) {
  Editor->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  Editor->setPlainText(QString::fromLocal8Bit(file.readAll()).replace("\r\n", "\n"));
  return true;
}

QString TOrvaneEditor::Text() const { return Editor->toPlainText(); }

void TOrvaneEditor::Paste1Click() {
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  if (!clip || !clip->hasText())
    return;
  const std::string text = tessaly::AppendPastedText(ToLocal(Text()), ToLocal(clip->text()));
  // Replacing the text through a cursor keeps the step undoable and marks the text modified.
  QTextCursor cursor(Editor->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(FromLocal(text));
  TabsToSpaces1Click();
}

void TOrvaneEditor::TabsToSpaces1Click() {
  const QString text = Text();
  if (text.contains('\t')) {
    QTextCursor cursor(Editor->document());
    cursor.select(QTextCursor::Document);
    // One tab becomes one blank, with no alignment to tab stops: "5\t\t7" gets two blanks between
    // the numbers.
    cursor.insertText(QString(text).replace('\t', ' '));
  }
  // Set even when there was no tab to replace, so after this command closing asks about saving,
  // unless the text is empty.
  if (!text.isEmpty())
    Editor->document()->setModified(true);
}

void TOrvaneEditor::showEvent(QShowEvent* event) {
  // The text is loaded before the dialog is shown; from here on the flag stands for the user's own
  // changes.
  Editor->document()->setModified(false);
  QDialog::showEvent(event);
}

void TOrvaneEditor::reject() {
  // The close box, the Close menu and Escape all end here.
  if (Editor->document()->isModified())
    Accepted = Dialogs().YesNo(this, "Save changes to the main grid?", false) == 1;
  else
    Accepted = false;
  QDialog::reject();
}

bool TOrvaneEditor::eventFilter(QObject* watched, QEvent* event) {
  // The text control would paste at the cursor; this editor's paste always appends.
  if (watched == Editor &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the ShortcutOverride makes Qt deliver the keys as a KeyPress instead of firing the
    // menu shortcut. The paste is done on the KeyPress alone, or one keystroke would append the
    // text twice.
    if (key->matches(QKeySequence::Paste)) {
      event->accept();
      if (event->type() == QEvent::KeyPress)
        Paste1Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

} // namespace tessaly::gui
