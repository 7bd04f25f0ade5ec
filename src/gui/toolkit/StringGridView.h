#pragma once
// A spreadsheet-like view over a core StringGrid. A fixed title row or column (the grid's
// FixedRows / FixedCols) is shown in the view's header, so it stays put while the cells
// scroll and, like any fixed cell, is not edited in place. Dragging a header moves the row
// or column in the grid itself, so what is saved is what is seen. The view follows its
// model's signals: when anything else changes the grid, the cell being typed is taken first
// and the undo of the view's last edit is forgotten.
#include "core/workspace/GridClipboard.h"
#include "gui/toolkit/StringGridModel.h"

#include <QTableView>

class QAction;
class QLabel;

namespace tessaly::gui {

// "3 rows × 2 columns", for status lines.
QString CellCount(int rows, int cols);

// Shows fixed title cells as header texts and keeps them out of in-place editing.
class TitledGridModel : public StringGridModel {
  Q_OBJECT
public:
  using StringGridModel::StringGridModel;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
};

class StringGridView : public QTableView {
  Q_OBJECT
public:
  explicit StringGridView(tessaly::StringGrid* grid, QWidget* parent = nullptr);
  ~StringGridView() override;

  TitledGridModel* Model() const { return model_; }
  tessaly::StringGrid* Grid() const { return model_->Grid(); }
  void SetGrid(tessaly::StringGrid* grid);
  // Takes a cell that is being typed into the grid now (before a command reads the grid).
  void CommitEdits();

  // The grid's own commands, on its context menu, on the main window's Edit menu and as
  // shortcuts while it has the focus. Copy is Ctrl+Ins and Cut Shift+Del, the platform's
  // other keys for them, because the main window's Ctrl+C locks the column titles and its
  // Ctrl+X exits.
  QAction* UndoAction;              // takes back the last cell edit, paste, cut, clear or rename
  QAction* CutAction;               // copies the selected range, then empties its cells
  QAction* CopyAction;              // the selected range as tab-separated text
  QAction* PasteAction;             // tab-separated text (from a spreadsheet) at the current cell
  QAction* DeleteAction;            // empties the selected cells (Delete)
  QAction* RenameColumnTitleAction; // the title of the current column, locked or not
  QAction* RenameRowTitleAction;

  void CopySelection();
  void CutSelection();
  void PasteAtCurrent();
  void ClearSelection();
  void UndoLastEdit();
  // Asks for a new title of a column (Qt::Horizontal) or row and writes it into the title
  // cell; works while the titles are fixed, where they cannot be typed over in place.
  void RenameTitle(Qt::Orientation orientation, int section);
  // Forgets the last edit (the grid changed by other hands since).
  void ForgetUndo();
  // The corner over the row titles, showing the title cell (0, 0) while both titles are fixed.
  const QLabel* Corner() const { return corner_; }

signals:
  // The user changed the grid here (typing, paste, undo, rename, moving a row or column);
  // `what` says what was done, for a status line.
  void Edited(const QString& what);

protected:
  void resizeEvent(QResizeEvent* event) override;
  // Tooltips of cells, titles and headers whose text does not fit.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ApplyFixed();
  void PlaceCorner();
  // The grid is about to change by other hands than this view's.
  void OtherChange();
  void MoveSection(Qt::Orientation orientation, int oldVisual, int newVisual);
  void Remember(tessaly::GridUndo undo);
  // Empties the selected cells (or the current one) below the fixed titles; how many.
  int ClearCellsOfSelection();
  void UpdateCommands();
  void ShowHeaderMenu(Qt::Orientation orientation, const QPoint& at);

  TitledGridModel* model_;
  QLabel* corner_;
  QString cornerText_; // the title cell (0, 0), shown elided in the corner
  int hiddenRows_ = 0; // the leading rows and columns now hidden as fixed titles
  int hiddenCols_ = 0;
  tessaly::GridUndo undo_;
  bool editing_ = false; // the view is changing the grid itself (paste, undo, rename, move)
};

} // namespace tessaly::gui
