#pragma once
// Shared pieces of the biogeography window tests: the windows over one workspace as the
// program makes them, driven through their controls with scripted dialogs.
#include "core/rangesim/BiogeographySession.h"
#include "core/rangesim/RangeSimTestSupport.h"
#include "core/toolkit/DataMatrixFile.h"
#include "core/workspace/Workspace.h"
#include "gui/ScriptedDialogs.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/toolkit/MapGridView.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessaly::gui::biogeo_test {

// The scripted dialogs as these windows' tests use them: a question nobody scripted is
// answered No (Confirm) or Cancel (YesNo).
struct BiogeoDialogs : ::tessaly::gui::testing::ScriptedDialogs {
  BiogeoDialogs() {
    unscriptedConfirm = false;
    unscriptedYesNo = -1;
  }
};

inline const std::filesystem::path kHand =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "tests/core/rangesim/fixtures/hand";
inline const std::filesystem::path kIsland =
    std::filesystem::path(TESSALY_SOURCE_DIR) / "examples/biogeography";

inline QString Q(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

using Grid = std::vector<std::vector<std::string>>;

inline std::string ReadAll(const std::filesystem::path& path) {
  std::string bytes;
  EXPECT_EQ(ReadFileBytes(path, bytes), FileReadStatus::Ok) << path;
  return bytes;
}

// What a grid view shows, row by row.
inline Grid Shown(const MapGridView* view) {
  Grid rows;
  const QAbstractItemModel* model = view->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < model->columnCount(); ++c)
      row.push_back(model->data(model->index(r, c)).toString().toStdString());
    rows.push_back(row);
  }
  return rows;
}

inline QStringList TabTexts(const QTabWidget* tabs, bool visible) {
  QStringList texts;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i) == visible)
      texts << tabs->tabText(i);
  return texts;
}

// The results window with its modal show replaced: counts the shows and runs `whileShown`
// as if the user worked in the window.
class ScriptedBiogeography : public TBiogeography {
public:
  using TBiogeography::TBiogeography;
  int shows = 0;
  std::function<void()> whileShown;

protected:
  void ShowResultsModal() override {
    ++shows;
    if (whileShown)
      whileShown();
  }
};

// The options dialog and the results window over one workspace; the current directory is
// put back when the test ends (the windows follow the folders chosen in them).
class BiogeoWindowsTest : public ::testing::Test {
protected:
  BiogeoWindowsTest() { MakeNewMatrix(ws.MainGrid); }
  ~BiogeoWindowsTest() override { QDir::setCurrent(startDir_); }

  // Analyze up to the options dialog's Run: show, load the area map, build the richness
  // map from the species folder.
  void Prepare(const std::filesystem::path& map, const std::filesystem::path& species) {
    options.FormShow();
    dialogs.fileAnswers.push_back(Q(map));
    options.Button2->click();
    dialogs.directoryAnswers.push_back(Q(species));
    options.SpeciesButton->click();
  }
  void PressRun() {
    options.RunButton->click();
    ws.KeepRunning = true; // as the main window does after Run
  }
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    edit->insert(text);
  }

  QString startDir_ = QDir::currentPath();
  tessaly::test::ScratchFolder scratch;
  BiogeoDialogs dialogs;
  Workspace ws;
  BiogeographySession session{ws};
  TBiogeographyOpts options{session};
  ScriptedBiogeography results{session, options};
};

} // namespace tessaly::gui::biogeo_test
