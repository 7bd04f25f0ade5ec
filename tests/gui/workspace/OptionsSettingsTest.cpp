// Every options dialog writes its settings into its session when Run is pressed, and only
// then: Cancel leaves the session's settings as they were, while the dialog keeps what the
// user chose for the next time it opens.
#include "MainWindowFixture.h"

#include "gui/density/DensityOptions.h"
#include "gui/rangesim/BiogeographyOptions.h"
#include "gui/regression/RegressionOptions.h"
#include "gui/spatial/SpatialPatternOptions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tessaly::gui;
using namespace tessaly::gui::testing;

TEST_F(MainWindowTest, OptionsDialogsStoreTheirSettingsOnRunOnly) {
  struct Case {
    const char* name;
    QDialog* dialog;
    QLineEdit* iterations;
    QLineEdit* seed;
    QPushButton* run;
    QPushButton* cancel;
    std::function<std::string()> storedIterations;
    std::function<std::string()> storedSeed;
  };
  const Case cases[] = {
      {"biogeography", app->BiogeographyOpts, app->BiogeographyOpts->IterationsEdit,
       app->BiogeographyOpts->RandomSeedEdit, app->BiogeographyOpts->RunButton,
       app->BiogeographyOpts->CancelButton,
       [&] { return sessions.biogeography.settings.IterationsText; },
       [&] { return sessions.biogeography.settings.RandomSeedText; }},
      {"spatial", app->SpatialPatternOpts, app->SpatialPatternOpts->IterationsEdit,
       app->SpatialPatternOpts->RandomSeedEdit, app->SpatialPatternOpts->RunButton,
       app->SpatialPatternOpts->CancelButton,
       [&] { return sessions.spatial.settings.IterationsText; },
       [&] { return sessions.spatial.settings.RandomSeedText; }},
      {"regression", app->RegressionOpts, app->RegressionOpts->IterationsEdit,
       app->RegressionOpts->RandomSeedEdit, app->RegressionOpts->RunButton,
       app->RegressionOpts->CancelButton,
       [&] { return sessions.regression.settings.iterationsText; },
       [&] { return sessions.regression.settings.randomSeedText; }},
      {"density", app->DensityOpts, app->DensityOpts->IterationsEdit,
       app->DensityOpts->RandomSeedEdit, app->DensityOpts->RunButton,
       app->DensityOpts->CancelButton, [&] { return sessions.density.settings.iterationsText; },
       [&] { return sessions.density.settings.randomSeedText; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string iterations = c.storedIterations();
    // Typed, reset and cancelled: the session is untouched, the dialog keeps the typed seed.
    QTimer::singleShot(0, c.dialog, [&] {
      c.iterations->setText("77");
      c.seed->setText("5");
      EXPECT_EQ(c.storedIterations(), iterations);
      c.cancel->click();
    });
    EXPECT_EQ(c.dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(c.storedIterations(), iterations);
    EXPECT_EQ(c.storedSeed(), "0");
    // Closed another way, the same.
    QTimer::singleShot(0, c.dialog, [&] { c.dialog->close(); });
    c.dialog->exec();
    EXPECT_EQ(c.storedIterations(), iterations);
    // Run stores what the dialog shows.
    QTimer::singleShot(0, c.dialog, [&] {
      EXPECT_EQ(c.seed->text(), "5");
      c.run->click();
    });
    EXPECT_EQ(c.dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(c.storedIterations(), "77");
    EXPECT_EQ(c.storedSeed(), "5");
  }
  EXPECT_TRUE(dialogs.Texts().isEmpty()) << dialogs.Texts().join("|").toStdString();
}
