// The "Auto" choice beside every options dialog's iteration field runs what `tessaly-cli ...
// --iterations auto --p-precision P` runs: each analysis is run from its menu item with Auto
// checked and its report saved as a user saves it, and the report is the command line's,
// byte for byte.
#include "MainWindowFixture.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/toolkit/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// The example inputs are read in place from the source tree, whose path is fixed when the tests
// are built.
const QString kExamples = QString(TESSALY_SOURCE_DIR) + "/examples";

// Returns what the command line tool prints, waiting up to two minutes. A timeout or a nonzero
// exit code is recorded as a failure with the tool's error output, and the function still returns,
// since a fatal assertion cannot be used in a function that returns a value.
QByteArray CliReport(const QStringList& arguments) {
  QProcess command;
  command.start(QStringLiteral(TESSALY_CLI), arguments);
  if (!command.waitForFinished(120000) || command.exitCode() != 0)
    ADD_FAILURE() << command.readAllStandardError().toStdString();
  return command.readAllStandardOutput();
}

} // namespace

// One loop serves four analyses: each case names its menu action, the dialog's widgets, the steps
// to fill it in and save the report, and the command line arguments that must give the same bytes.
// A setting made in setUp needs its counterpart in the arguments, or the two reports differ.
TEST_F(MainWindowTest, AutoChoiceRunsAsTheCommandLinesIterationsAuto) {
  const QString precision = QStringLiteral("0.01");
  struct Case {
    const char* name;
    QAction* command;
    // Loads the input and sets the dialog's choices (Auto and the precision aside).
    std::function<void()> setUp;
    QLineEdit* iterations;
    QCheckBox* automatic;
    QLineEdit* pPrecision;
    QPushButton* run;
    std::function<void()> saveReport; // in the results window, then closes it
    std::function<std::string()> storedIterations;
    QStringList arguments;
  };
  TBiogeographyOpts* biogeography = app->BiogeographyOpts;
  biogeography->ChooseSpeciesFolder = [] { return kExamples + "/biogeography/species"; };
  TSpatialPatternOpts* spatial = app->SpatialPatternOpts;
  TRegressionOpts* regression = app->RegressionOpts;
  TDensityOpts* density = app->DensityOpts;
  const QString islands = kExamples + "/stats/islands.txt";
  const QString pairs = kExamples + "/density/breeding_pairs.txt";
  const Case cases[] = {
      {"regression",
       main->Regression1,
       [&] {
         // The lists count from 0 and the command line from 1: index 1 here is "--x 2", and index
         // 0 below is "--y 1".
         regression->XvariableCList->setCurrentIndex(1);
         regression->YvariableCList->setCurrentIndex(0);
         regression->RandomSeedEdit->setText("7");
       },
       regression->IterationsEdit,
       regression->AutoIterationsBox,
       regression->PPrecisionEdit,
       regression->RunButton,
       [&] {
         app->RegressionShell->SaveSummaryButton->click();
         app->RegressionShell->close();
       },
       [&] { return sessions.regression.settings.iterationsText; },
       {"regression", "--data", islands, "--x", "2", "--y", "1", "--seed", "7"}},
      {"density",
       main->DensityDependence1,
       [&] {
         // Index 0 is the command line's "--x 1".
         density->XvariableCList->setCurrentIndex(0);
         density->RandomSeedEdit->setText("11");
       },
       density->IterationsEdit,
       density->AutoIterationsBox,
       density->PPrecisionEdit,
       density->RunButton,
       [&] {
         app->DensityDep->SaveSummaryButton->click();
         app->DensityDep->CloseButton->click();
       },
       [&] { return sessions.density.settings.iterationsText; },
       {"density", "--data", pairs, "--x", "1", "--seed", "11"}},
      {"biogeography",
       main->Analyze1,
       [&] {
         // The first button takes the area map from the queued answers, the second the folder from
         // ChooseSpeciesFolder.
         biogeography->Button2->click();
         biogeography->SpeciesButton->click();
         biogeography->RandomSeedEdit->setText("7");
         biogeography->ExpectedReplications->setText("5");
       },
       biogeography->IterationsEdit,
       biogeography->AutoIterationsBox,
       biogeography->PPrecisionEdit,
       biogeography->RunButton,
       [&] {
         app->Biogeography->Summary1Click();
         app->Biogeography->close();
       },
       [&] { return sessions.biogeography.settings.IterationsText; },
       {"biogeography", "--map", kExamples + "/biogeography/areamap.txt", "--species",
        kExamples + "/biogeography/species", "--dispersal", "contiguous", "--replications", "5",
        "--seed", "7"}},
      {"spatial",
       main->SpatialPattern1,
       [&] {
         spatial->Button2->click();
         spatial->Button3->click();
         // Item 1 of the group is the counterpart of "--seeding proportional" in the arguments.
         spatial->SimulationGroup->SetItemIndex(1);
         spatial->RandomSeedEdit->setText("5");
       },
       spatial->IterationsEdit,
       spatial->AutoIterationsBox,
       spatial->PPrecisionEdit,
       spatial->RunButton,
       [&] {
         app->SpatialPattern->Summary1Click();
         app->SpatialPattern->close();
       },
       [&] { return sessions.spatial.settings.IterationsText; },
       {"spatial", "--map", kExamples + "/spatial/areamap.txt", "--range",
        kExamples + "/spatial/ranges/coastal.txt", "--seeding", "proportional", "--seed", "5"}},
  };
  // The inputs the dialogs load, in the order their buttons ask for them.
  dialogs.openAnswers.push_back(kExamples + "/biogeography/areamap.txt");
  // These two belong to the spatial case, which comes after biogeography in the table. Changing
  // the order of the cases means changing the order of these answers too.
  dialogs.openAnswers.push_back(kExamples + "/spatial/areamap.txt");
  dialogs.openAnswers.push_back(kExamples + "/spatial/ranges/coastal.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Regression and density work on the matrix open in the main window, so it is loaded before
    // their command; the other two load their inputs from their own dialogs.
    if (c.command == main->Regression1)
      main->OpenDataFile(islands);
    if (c.command == main->DensityDependence1)
      main->OpenDataFile(pairs);
    const QString saved = folder.Path() + "/" + c.name + ".txt";
    dialogs.saveAnswers.push_back(saved);
    bool fieldFollowsTheChoice = false;
    // Set up before the trigger, which returns after the modal windows are finished; the locals
    // captured by reference are therefore still alive when the callback runs.
    WhenModal([&](QWidget*) {
      c.setUp();
      // 77 is no multiple of 1000, so the last check of the loop would notice a run that used the
      // typed count instead of Auto.
      c.iterations->setText("77");
      c.automatic->setChecked(true);
      c.pPrecision->setText(precision);
      // The count typed stays for when Auto is cleared; it is not used meanwhile.
      fieldFollowsTheChoice =
          !c.iterations->isEnabled() && c.pPrecision->isEnabled() && c.iterations->text() == "77";
      WhenModal([&](QWidget*) { c.saveReport(); });
      c.run->click();
    });
    c.command->trigger();
    EXPECT_TRUE(fieldFollowsTheChoice);
    // The session keeps the word "auto", not the 77 left in the field.
    EXPECT_EQ(c.storedIterations(), "auto");
    const QByteArray report = ReadFile(saved);
    // Stops here on an empty report, which would otherwise equal the empty output of a command
    // that failed.
    ASSERT_FALSE(report.isEmpty());
    // The case is const, so the shared options are added to a copy.
    QStringList arguments = c.arguments;
    arguments << "--iterations"
              << "auto"
              << "--p-precision" << precision;
    EXPECT_EQ(report.toStdString(), CliReport(arguments).toStdString());
    // The count run is the end of a block.
    const qsizetype at = report.indexOf("Iterations = ");
    // "Iterations = " has 13 characters, and the number runs from there to the carriage return.
    // For "Iterations = 4000\r" found at 0, the return is at 17 and 17 - 0 - 13 = 4 characters are
    // read, giving 4000.
    ASSERT_GE(at, 0);
    const int count = report.mid(at + 13, report.indexOf('\r', at) - at - 13).toInt();
    // Text that is no number converts to 0, which is also a multiple of 1000, so the block check
    // needs this one beside it.
    EXPECT_GT(count, 0);
    EXPECT_EQ(count % 1000, 0) << count;
  }
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}
