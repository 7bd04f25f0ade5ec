// A count the run would refuse is refused in the options dialog, on Run, with the run's own
// message: the dialog stays open with the field's tab in front and its text selected.
#include "MainWindowFixture.h"

#include "gui/density/DensityOptions.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tessaly::gui::testing {
namespace {

// Types counts and p precisions into the options dialogs of four analyses, asks for a run and
// checks how the dialog answers. A refused value must leave one message, the dialog open and the
// field focused; an accepted one must leave no message, raise ws.RunRequested and hide the dialog.
// The outcome is read from state that outlives a single press, the messages held by dialogs and
// the flag in ws, so the loops clear the messages before each attempt. The fixture adds nothing to
// MainWindowTest but a suite name.
class DialogValueChecksTest : public MainWindowTest {};

TEST_F(DialogValueChecksTest, RunRefusesACountWhereItIsTyped) {
  struct Case {
    QDialog* dialog;
    QTabWidget* tabs;
    QLineEdit* field;
    const char* typed;
    const char* message;
  };
  TBiogeographyOpts* biogeography = app->BiogeographyOpts;
  TSpatialPatternOpts* spatial = app->SpatialPatternOpts;
  TRegressionOpts* regression = app->RegressionOpts;
  TDensityOpts* density = app->DensityOpts;
  // The rows try both ends of the range: a plain or space-padded 0 falls below it, while 60000 and
  // 99999 lie above it.
  const Case cases[] = {
      {biogeography, biogeography->PageControl1, biogeography->IterationsEdit, "    0",
       "Iterations must be > 0."},
      {biogeography, biogeography->PageControl1, biogeography->IterationsEdit, "60000",
       "Iterations must be < 50000."},
      {biogeography, biogeography->PageControl1, biogeography->ExpectedReplications, "    0",
       "Replications must be > 0."},
      {spatial, spatial->PageControl1, spatial->IterationsEdit, "", "Iterations must be > 0."},
      {regression, regression->PageControl1, regression->IterationsEdit, "0",
       "Iterations must be > 0."},
      {regression, regression->PageControl1, regression->IterationsEdit, "99999",
       "Iterations must be < 50000."},
      {density, density->PageControl1, density->IterationsEdit, "0", "Iterations must be > 0."},
  };
  for (const Case& c : cases) {
    // The rows share the same EXPECT lines, so a failure names its row by dialog class and typed
    // text.
    SCOPED_TRACE(std::string(c.dialog->metaObject()->className()) + " \"" + c.typed + "\"");
    // Without this, the previous row's message would still be listed and the comparison with a
    // one-message list would fail.
    dialogs.ClearTexts();
    ws.RunRequested = false;
    c.dialog->show();
    // This also resets c.field, so it must come before the typed value goes in. Two fields can
    // share a dialog: the 60000 left in the biogeography iterations would otherwise still be there
    // when its replications are tested.
    for (const Case& other : cases) // every other count as the run takes it
      other.field->setText("  100");
    c.field->setText(c.typed);
    // Run pressed with another tab in front: the refused field's tab comes forward.
    c.tabs->setCurrentIndex(
        c.tabs->count() - 1 == c.tabs->indexOf(c.field->parentWidget()) ? 0 : c.tabs->count() - 1);
    c.dialog->activateWindow();
    // ASSERT ends the whole test, remaining rows included, if the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
    // Return goes to whichever widget holds the focus, as from a real keyboard, or to the dialog
    // itself when none does. The Run button is not clicked here, so Enter has to find it.
    QTest::keyClick(c.dialog->focusWidget() ? c.dialog->focusWidget() : c.dialog, Qt::Key_Return);
    EXPECT_EQ(dialogs.Messages(), QStringList{c.message});
    EXPECT_TRUE(c.dialog->isVisible());
    EXPECT_FALSE(ws.RunRequested);
    EXPECT_TRUE(c.field->isVisible()); // its tab is in front
    EXPECT_EQ(c.dialog->focusWidget(), c.field);
    // Equal texts mean the whole entry is selected, so the next key typed replaces it.
    EXPECT_EQ(c.field->selectedText(), c.field->text());
    c.dialog->hide();
  }
}

TEST_F(DialogValueChecksTest, CountsTheRunTakesStillRun) {
  TRegressionOpts* regression = app->RegressionOpts;
  regression->show();
  // The largest whole number below the limit of 50000, the counterpart of the refused 60000 and
  // 99999.
  regression->IterationsEdit->setText("49999");
  QTest::mouseClick(regression->RunButton, Qt::LeftButton);
  EXPECT_TRUE(dialogs.Messages().isEmpty());
  EXPECT_TRUE(ws.RunRequested);
  EXPECT_FALSE(regression->isVisible());
}

TEST_F(DialogValueChecksTest, AutoRunsWithAPPrecisionTheRunReads) {
  struct Case {
    QDialog* dialog;
    QTabWidget* tabs;
    QCheckBox* box;
    QLineEdit* iterations;
    QLineEdit* precision;
    QPushButton* run;
  };
  TBiogeographyOpts* biogeography = app->BiogeographyOpts;
  TSpatialPatternOpts* spatial = app->SpatialPatternOpts;
  TRegressionOpts* regression = app->RegressionOpts;
  TDensityOpts* density = app->DensityOpts;
  const Case cases[] = {
      {biogeography, biogeography->PageControl1, biogeography->AutoIterationsBox,
       biogeography->IterationsEdit, biogeography->PPrecisionEdit, biogeography->RunButton},
      {spatial, spatial->PageControl1, spatial->AutoIterationsBox, spatial->IterationsEdit,
       spatial->PPrecisionEdit, spatial->RunButton},
      {regression, regression->PageControl1, regression->AutoIterationsBox,
       regression->IterationsEdit, regression->PPrecisionEdit, regression->RunButton},
      {density, density->PageControl1, density->AutoIterationsBox, density->IterationsEdit,
       density->PPrecisionEdit, density->RunButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog->metaObject()->className());
    c.dialog->show();
    // The count the field keeps for when Auto is cleared is not what an automatic run reads.
    c.iterations->setText("    0");
    c.box->setChecked(true);
    // One value for each way to fail: 0 is the excluded lower end, 0.6 is past 0.5, and x is no
    // number. All three must give the same message.
    for (const char* refused : {"0", "0.6", "x"}) {
      dialogs.ClearTexts();
      ws.RunRequested = false;
      c.precision->setText(refused);
      // Picks the last tab, or the first when the field is on the last. With three tabs, a field
      // on index 2 gives 0 and a field on index 0 gives 2. A parent that is not itself a page
      // makes indexOf return -1, and the last tab is taken.
      c.tabs->setCurrentIndex(c.tabs->count() - 1 == c.tabs->indexOf(c.precision->parentWidget())
                                  ? 0
                                  : c.tabs->count() - 1);
      QTest::mouseClick(c.run, Qt::LeftButton);
      EXPECT_EQ(dialogs.Messages(), QStringList{"p precision must be > 0 and <= 0.5."});
      EXPECT_TRUE(c.dialog->isVisible());
      EXPECT_FALSE(ws.RunRequested);
      // isVisible is true only when every ancestor is shown too, so a field on a background page
      // would fail here.
      EXPECT_TRUE(c.precision->isVisible());
      EXPECT_EQ(c.dialog->focusWidget(), c.precision);
      EXPECT_EQ(c.precision->selectedText(), c.precision->text());
    }
    dialogs.ClearTexts();
    // The included upper end of the range. The iterations field still holds 0, so a run that
    // starts also shows that the count was not checked.
    c.precision->setText("0.5");
    QTest::mouseClick(c.run, Qt::LeftButton);
    EXPECT_TRUE(dialogs.Messages().isEmpty()) << dialogs.Messages().join('|').toStdString();
    EXPECT_TRUE(ws.RunRequested);
    EXPECT_FALSE(c.dialog->isVisible());
    c.box->setChecked(false);
    c.iterations->setText(" 1000");
  }
}

} // namespace
} // namespace tessaly::gui::testing
