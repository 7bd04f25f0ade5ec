// What every results window shows as it opens: its first result page, the density models run,
// histogram bins beside their own counts however far they are scrolled, whole time lines,
// and no chart outside the pages.
#include "MainWindowFixture.h"

#include "core/density/DensityRun.h"
#include "gui/density/DensityDependenceMain.h"
#include "gui/density/DensityOptions.h"
#include "gui/rangesim/BiogeographyMain.h"
#include "gui/regression/RegressionMain.h"
#include "gui/spatial/SpatialPatternMain.h"
#include "gui/toolkit/ConvergenceChart.h"
#include "gui/toolkit/MapPicture.h"
#include "gui/toolkit/NullDistributionChart.h"
#include "gui/toolkit/ScatterChartView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

namespace tessaly::gui::testing {
namespace {

const std::string kDensityExample =
    std::string(TESSALY_SOURCE_DIR) + "/examples/density/breeding_pairs.txt";

// Lines enough to scroll a small memo.
QString Lines(const QString& prefix) {
  // Forty lines are far more than fit in the 60-pixel boxes used below.
  QStringList lines;
  for (int i = 0; i < 40; ++i)
    lines << prefix + QString::number(i);
  return lines.join('\n');
}

class ResultsWindowsTest : public MainWindowTest {};

// Two modal windows are nested here. The handler for the results window is registered inside the
// one for the options, just before Run is clicked, so it meets the window which Run opens. What it
// sees is copied into locals and checked after both have closed; capturing by reference works
// because trigger() returns only then.
TEST_F(ResultsWindowsTest, DensityOpensOnItsFirstStatisticAndNamesTheModels) {
  tessaly::CollectedMessages messages;
  ASSERT_TRUE(tessaly::LoadInput(sessions.density, kDensityExample, messages));
  TDensityOpts* options = app->DensityOpts;
  TDensityDep* results = app->DensityDep;
  QString shownTab, models;
  // Starting values that fail the checks below, in case the inner handler never runs.
  int timeScroll = -1;
  bool countsFollow = false;
  WhenModal([&](QWidget*) {
    options->NullButtons->button(1)->click();
    options->AlternativeButtons->button(2)->click();
    options->IterationsEdit->setText("30");
    WhenModal([&](QWidget*) {
      shownTab = results->PageControl1->tabText(results->PageControl1->currentIndex());
      models = results->ModelsLabel->text();
      timeScroll = results->TimeMemo->verticalScrollBar()->maximum();
      const StatisticPage& page = results->StatisticPages[0];
      // The boxes are made too low for their text, since a box that shows everything has nothing
      // to scroll. The events are then processed so that the scroll bars get their new ranges
      // before the maximum is read.
      page.ranges->setFixedHeight(60);
      page.counts->setFixedHeight(60);
      QCoreApplication::processEvents();
      page.ranges->verticalScrollBar()->setValue(page.ranges->verticalScrollBar()->maximum());
      // The first condition matters: if nothing had scrolled, both bars would stand at 0 and agree
      // without proving anything.
      countsFollow =
          page.ranges->verticalScrollBar()->value() > 0 &&
          page.counts->verticalScrollBar()->value() == page.ranges->verticalScrollBar()->value();
      results->CloseButton->click();
    });
    options->RunButton->click();
  });
  main->DensityDependence1->trigger();
  EXPECT_EQ(shownTab, "Exponential Growth");
  EXPECT_EQ(models, "Null model: Exponential growth. Alternative: Density dependence (one lag).");
  EXPECT_EQ(timeScroll, 0); // both time lines stand whole in their box
  EXPECT_TRUE(countsFollow);
}

TEST_F(ResultsWindowsTest, DensityOptionsSayWhenTheNullIsNotNested) {
  TDensityOpts* options = app->DensityOpts;
  // isVisible() is false for a label in a hidden window, so the window must be shown before the
  // warning can be tested.
  options->show();
  struct Case {
    int null, alternative;
    bool warned;
  };
  // The two groups number their models differently: Exponential growth is button 1 among the null
  // models and button 0 among the alternatives. Case {1, 0} therefore sets a model against itself
  // and must warn. In these cases the warning appears exactly when the alternative's number is
  // below the null's. {2, 0} has to stay last, because the text checked after the loop is the one
  // it leaves.
  for (const Case c : {Case{0, 0, false}, Case{1, 2, false}, Case{2, 2, false}, Case{1, 0, true},
                       Case{2, 1, true}, Case{2, 0, true}}) {
    options->NullButtons->button(c.null)->click();
    options->AlternativeButtons->button(c.alternative)->click();
    EXPECT_EQ(options->NestingLabel->isVisible(), c.warned) << c.null << " " << c.alternative;
  }
  // The warning's lines take no room from the groups above it.
  QCoreApplication::processEvents();
  EXPECT_GE(options->NullHypothesisGroup->height(),
            options->NullHypothesisGroup->minimumSizeHint().height());
  EXPECT_EQ(options->NestingLabel->text(),
            "The null model (Density dependence (no lag)) is not nested in the alternative "
            "(Exponential growth): a null model should be simpler than its alternative.");
}

TEST_F(ResultsWindowsTest, HistogramBoxesScrollTogether) {
  TBiogeography* biogeography = app->Biogeography;
  biogeography->show();
  QPlainTextEdit* boxes[] = {biogeography->MeanHistogramMemoLow,
                             biogeography->MeanHistogramMemoHigh, biogeography->MeanHistogramMemo2};
  for (QPlainTextEdit* box : boxes) {
    box->setPlainText(Lines("bin "));
    box->setFixedHeight(60);
  }
  QCoreApplication::processEvents();
  // Each box takes a turn as the one being scrolled, so the link is tested in every direction. The
  // steps add up, 7 lines at a time, to 21 after the third box, which the 40 lines leave room for.
  for (QPlainTextEdit* scrolled : boxes) {
    scrolled->verticalScrollBar()->setValue(scrolled->verticalScrollBar()->value() + 7);
    for (QPlainTextEdit* box : boxes)
      EXPECT_EQ(box->verticalScrollBar()->value(), scrolled->verticalScrollBar()->value());
  }
  // Without this, boxes that never moved would pass the comparisons above with 0 everywhere.
  EXPECT_GT(boxes[0]->verticalScrollBar()->value(), 0);
}

TEST_F(ResultsWindowsTest, TimeBoxesHoldTheirTwoLines) {
  for (RangeResultsWindow* window :
       std::initializer_list<RangeResultsWindow*>{app->Biogeography, app->SpatialPattern}) {
    window->show();
    window->TimeMemo->setPlainText("Start time = 12:34:56 UTC\nStop time = 12:35:07 UTC");
    QCoreApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll to, so both lines are in view.
    EXPECT_EQ(window->TimeMemo->verticalScrollBar()->maximum(), 0)
        << window->windowTitle().toStdString();
    window->hide();
  }
}

TEST_F(ResultsWindowsTest, EveryChartStandsOnAPage) {
  for (QWidget* window : std::initializer_list<QWidget*>{app->Biogeography, app->SpatialPattern,
                                                         app->RegressionShell, app->DensityDep}) {
    std::vector<QWidget*> charts;
    // findChildren searches all levels, so charts nested deep inside group boxes or panes are
    // found too.
    for (QWidget* w : window->findChildren<QWidget*>())
      if (qobject_cast<NullDistributionChart*>(w) || qobject_cast<ConvergenceChart*>(w) ||
          qobject_cast<ScatterChartView*>(w) || qobject_cast<MapPicturePane*>(w))
        charts.push_back(w);
    // A window in which no chart was found would otherwise pass the loop below untested.
    EXPECT_FALSE(charts.empty());
    for (QWidget* chart : charts) {
      bool onAPage = false;
      // Climbs from the chart towards the window and looks for a stacked widget on the way. Tab
      // pages count as well, because a QTabWidget keeps its pages in a QStackedWidget of its own.
      // The window itself is not examined.
      for (QWidget* up = chart->parentWidget(); up && up != window; up = up->parentWidget())
        onAPage = onAPage || qobject_cast<QStackedWidget*>(up);
      EXPECT_TRUE(onAPage) << window->windowTitle().toStdString() << ": "
                           << chart->metaObject()->className() << " outside the pages";
    }
  }
}

} // namespace
} // namespace tessaly::gui::testing
