#pragma once
// Pieces the statistics package's dialogs share: variable lists moved between list boxes and
// the group of report check boxes.
#include "core/stats/BlockEntry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QString>

namespace tessaly::gui {

StrDyneVec ListItems(const QListWidget* list);
void SetListItems(QListWidget* list, const StrDyneVec& items);
// Moves the selected entries of `from` to the end of `to`, in list order; their count.
int MoveSelected(QListWidget* from, QListWidget* to);
// Moves every entry of `from` to the end of `to`.
void MoveAll(QListWidget* from, QListWidget* to);
std::string ToStd(const QString& text);
QString FromStd(const std::string& text);

// The "Options:" group of report boxes (the first six; the save and prediction boxes are
// added by the dialogs that have them).
class ReportBoxGroup : public QGroupBox {
public:
  explicit ReportBoxGroup(QWidget* parent = nullptr);
  QCheckBox* CPChkBox;
  QCheckBox* CovChkBox;
  QCheckBox* CorrsChkBox;
  QCheckBox* MeansChkBox;
  QCheckBox* VarChkBox;
  QCheckBox* SDChkBox;
  // Reads and sets the six boxes of `boxes`.
  void Read(ReportBoxes& boxes) const;
  void Set(const ReportBoxes& boxes);
};

} // namespace tessaly::gui
