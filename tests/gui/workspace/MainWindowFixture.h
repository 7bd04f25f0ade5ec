#pragma once
// A started program over a fresh workspace, in a scratch current directory, with its
// message boxes and file dialogs answered by a script.
#include "../ScriptedDialogs.h"

#include "core/workspace/Workspace.h"
#include "gui/toolkit/ElidedLabel.h"
#include "gui/toolkit/StringGridView.h"
#include "gui/workspace/AppWindows.h"
#include "gui/workspace/HelpPages.h"
#include "gui/workspace/OrvaneMain.h"
#include "gui/workspace/RecentFiles.h"

#include <QFile>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace tessaly::gui::testing {

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override { Start(); }
  void TearDown() override {
    CancelModalActions();
    app.reset();
  }
  // Starts the program's windows (again, after a restart) over the same workspace.
  void Start() {
    app.reset();
    app = std::make_unique<AppWindows>(ws, sessions);
    main = app->Orvane;
    main->show();
  }

  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Types a shortcut into the main window as the user would.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, key, modifiers);
  }
  QString Caption() const { return main->Caption(); }
  std::string Cell(int col, int row) const { return ws.MainGrid.Cell(col, row); }

  ScratchFolder folder;
  ScriptedDialogs dialogs;
  tessaly::Workspace ws;
  AnalysisSessions sessions{ws};
  std::unique_ptr<AppWindows> app;
  TOrvane* main = nullptr;
};

} // namespace tessaly::gui::testing
