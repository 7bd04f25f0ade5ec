// The desktop program gives the command line's reports in every locale. The test starts this
// test program again under C.UTF-8 and under de_DE.UTF-8 (a comma-decimal language, compiled
// with localedef into a folder of the test's own): the child runs the regression, the
// block-entry regression, the density analysis, the biogeography and the spatial pattern from
// the menus as a user does and saves each report, and the parent compares every report with what
// tessaly-cli prints for the same file and choices, under the same locale.
#include "MainWindowFixture.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionMain.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/spatial/SpatialPatternOptions.h"
#include "gui/stats/BlkMRegUnit.h"
#include "gui/stats/OutPutUnit.h"
#include "gui/toolkit/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

namespace {

// Names the folder the child saves its reports into; unset, the child's test does nothing.
const char* const kReportFolderVariable = "TESSALY_LOCALE_REPORTS";

const QString kExamples = QString(TESSALY_SOURCE_DIR) + "/examples";

// A density series with decimals: the comma of a German desktop must not cut them.
const QByteArray kSeries = "year index\r\n1990 16.9\r\n1991 18.25\r\n1992 15.5\r\n1993 21.75\r\n"
                           "1994 19.1\r\n1995 23.4\r\n1996 20.05\r\n1997 24.6\r\n1998 22.3\r\n"
                           "1999 26.15\r\n2000 25.8\r\n2001 27.45\r\n";

class DesktopInThisLocale : public MainWindowTest {};

void SelectAll(QListWidget* list, const QStringList& names) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    if (names.contains(list->item(i)->text()))
      list->item(i)->setSelected(true);
}

} // namespace

TEST_F(DesktopInThisLocale, RunsEveryAnalysisAndSavesItsReport) {
  const QString out = QString::fromLocal8Bit(qgetenv(kReportFolderVariable));
  if (out.isEmpty())
    GTEST_SKIP() << "run by DesktopUnderLocales in a locale of its choosing";
  // What the locale is: the parent checks that the comma language really was in force.
  WriteFile(out + "/locale.txt", QLocale::system().decimalPoint().toUtf8());
  const QString islands = kExamples + "/stats/islands.txt";

  // The regression of richness on area.
  main->OpenDataFile(islands);
  dialogs.saveAnswers.push_back(out + "/regression.txt");
  WhenModal([&](QWidget*) {
    TRegressionOpts* options = app->RegressionOpts;
    options->XvariableCList->setCurrentIndex(1);
    options->YvariableCList->setCurrentIndex(0);
    options->IterationsEdit->setText("300");
    options->RandomSeedEdit->setText("7");
    WhenModal([&](QWidget*) {
      app->RegressionShell->SaveSummaryButton->click();
      app->RegressionShell->close();
    });
    options->RunButton->click();
  });
  main->Regression1->trigger();

  // The block-entry regression from the statistics menu.
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<TBlkMRegFrm*>(modal);
    ASSERT_NE(dialog, nullptr);
    SelectAll(dialog->VarList, {"richness"});
    dialog->DepInClick();
    SelectAll(dialog->VarList, {"area"});
    dialog->InClick();
    dialog->NextBlockClick();
    SelectAll(dialog->VarList, {"elevation", "rainfall"});
    dialog->InClick();
    WhenModal([&](QWidget* output) {
      QByteArray text;
      for (const std::string& line : app->OutputFrm->Lines())
        text += QByteArray::fromStdString(line) + "\r\n";
      WriteFile(out + "/block-regression.txt", text);
      static_cast<QDialog*>(output)->accept();
    });
    dialog->RunButton->click();
  });
  main->BlockEntryRegression1->trigger();

  // The density analysis of a series with decimals.
  WriteFile(out + "/series.txt", kSeries);
  main->OpenDataFile(out + "/series.txt");
  dialogs.saveAnswers.push_back(out + "/density.txt");
  WhenModal([&](QWidget*) {
    TDensityOpts* options = app->DensityOpts;
    options->XvariableCList->setCurrentIndex(0);
    options->NullButtons->button(1)->click();
    options->AlternativeButtons->button(2)->click();
    options->IterationsEdit->setText("200");
    options->RandomSeedEdit->setText("11");
    WhenModal([&](QWidget*) {
      app->DensityDep->SaveSummaryButton->click();
      app->DensityDep->CloseButton->click();
    });
    options->RunButton->click();
  });
  main->DensityDependence1->trigger();

  // The biogeography on the example island, whose areas have decimals, with draws weighted
  // by area.
  TBiogeographyOpts* options = app->BiogeographyOpts;
  options->ChooseSpeciesFolder = [] { return kExamples + "/biogeography/species"; };
  dialogs.openAnswers.push_back(kExamples + "/biogeography/areamap.txt");
  dialogs.saveAnswers.push_back(out + "/biogeography.txt");
  WhenModal([&](QWidget*) {
    options->Button2->click();
    options->SpeciesButton->click();
    options->SimulationGroup->SetItemIndex(1);
    options->ColonizationGroup->SetItemIndex(1);
    options->IterationsEdit->setText("30");
    options->RandomSeedEdit->setText("7");
    options->ExpectedReplications->setText("5");
    WhenModal([&](QWidget*) {
      app->Biogeography->Summary1Click();
      app->Biogeography->close();
    });
    options->RunButton->click();
  });
  main->Analyze1->trigger();

  // The spatial pattern on the example island, whose areas have decimals.
  TSpatialPatternOpts* spatial = app->SpatialPatternOpts;
  dialogs.openAnswers.push_back(kExamples + "/spatial/areamap.txt");
  dialogs.openAnswers.push_back(kExamples + "/spatial/ranges/coastal.txt");
  dialogs.saveAnswers.push_back(out + "/spatial.txt");
  WhenModal([&](QWidget*) {
    spatial->Button2->click();
    spatial->Button3->click();
    spatial->SimulationGroup->SetItemIndex(1);
    spatial->IterationsEdit->setText("40");
    spatial->RandomSeedEdit->setText("5");
    WhenModal([&](QWidget*) {
      app->SpatialPattern->Summary1Click();
      app->SpatialPattern->close();
    });
    spatial->RunButton->click();
  });
  main->SpatialPattern1->trigger();
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}

namespace {

// de_DE.UTF-8 compiled into `folder` (for LOCPATH), so that no system locale and no root is
// needed; false when localedef or the locale sources are not installed.
bool CompileGermanLocale(const QString& folder, QString& why) {
  const QString localedef = QStandardPaths::findExecutable("localedef");
  if (localedef.isEmpty()) {
    why = "localedef is not installed (package libc-bin)";
    return false;
  }
  QProcess compile;
  compile.start(localedef, {"-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"});
  if (!compile.waitForFinished(60000) || compile.exitCode() != 0 ||
      !QDir(folder + "/de_DE.UTF-8").exists()) {
    why = "localedef could not compile de_DE.UTF-8 (package locales): " +
          QString::fromLocal8Bit(compile.readAllStandardError()).trimmed();
    return false;
  }
  return true;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(DesktopUnderLocales, ReportsEqualTheCommandLinesInCAndGerman) {
  QTemporaryDir locales;
  QString why;
  if (!CompileGermanLocale(locales.path(), why))
    GTEST_SKIP() << "needs de_DE.UTF-8: " << why.toStdString();
  const QString cli = QStringLiteral(TESSALY_CLI);
  const QString islands = kExamples + "/stats/islands.txt";
  for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    QTemporaryDir reports;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", locale);
    env.insert("LANG", locale);
    env.insert("LOCPATH", locales.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert(kReportFolderVariable, reports.path());
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DesktopInThisLocale.RunsEveryAnalysisAndSavesItsReport"});
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray childOutput = child.readAllStandardOutput() + child.readAllStandardError();
    ASSERT_EQ(child.exitCode(), 0) << childOutput.toStdString();
    ASSERT_TRUE(childOutput.contains("[  PASSED  ] 1 test")) << childOutput.toStdString();
    // The comma language was in force in the child, as a German desktop has it.
    EXPECT_EQ(ReadAll(reports.path() + "/locale.txt"),
              QByteArray(std::string_view(locale) == "C.UTF-8" ? "." : ","));

    const QString series = reports.path() + "/series.txt";
    const struct {
      const char* report;
      QStringList arguments;
    } runs[] = {
        {"regression.txt",
         {"regression", "--data", islands, "--x", "2", "--y", "1", "--iterations", "300", "--seed",
          "7"}},
        {"block-regression.txt",
         {"block-regression", "--data", islands, "--dep", "richness", "--block", "area", "--block",
          "elevation,rainfall"}},
        {"density.txt",
         {"density", "--data", series, "--x", "1", "--null", "exponential", "--alternative",
          "one-lag", "--iterations", "200", "--seed", "11"}},
        {"biogeography.txt",
         {"biogeography", "--map", kExamples + "/biogeography/areamap.txt", "--species",
          kExamples + "/biogeography/species", "--seeding", "proportional", "--colonization",
          "proportional", "--iterations", "30", "--replications", "5", "--seed", "7"}},
        {"spatial.txt",
         {"spatial", "--map", kExamples + "/spatial/areamap.txt", "--range",
          kExamples + "/spatial/ranges/coastal.txt", "--seeding", "proportional", "--iterations",
          "40", "--seed", "5"}},
    };
    for (const auto& run : runs) {
      SCOPED_TRACE(run.report);
      QProcess command;
      command.setProcessEnvironment(env);
      command.start(cli, run.arguments);
      ASSERT_TRUE(command.waitForFinished(120000));
      EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
      const QByteArray printed = command.readAllStandardOutput();
      ASSERT_FALSE(printed.isEmpty());
      EXPECT_EQ(ReadAll(reports.path() + "/" + run.report).toStdString(), printed.toStdString());
    }
  }
}
