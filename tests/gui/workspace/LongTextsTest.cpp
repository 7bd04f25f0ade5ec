// Texts longer than their place lose their middle and show whole in a tooltip: the grid's
// corner title, its titles and cells, and the status bar's path.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace tessaly::gui::testing {
namespace {

class LongTextsTest : public MainWindowTest {};

const QString kLong = "species observed in the northern survey plots of the year";

TEST_F(LongTextsTest, CornerTitleElidesInTheMiddleWithItsWholeTextAsTip) {
  ws.MainGrid.SetCell(0, 0, kLong.toStdString());
  QCoreApplication::processEvents();
  const QLabel* corner = main->MainGrid->Corner();
  EXPECT_TRUE(corner->text().contains(QChar(0x2026))) << corner->text().toStdString();
  EXPECT_TRUE(corner->text().startsWith("s"));
  EXPECT_TRUE(corner->text().endsWith("r"));
  const auto* button = main->MainGrid->findChild<QAbstractButton*>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), kLong);
  // A title that fits has no tip.
  ws.MainGrid.SetCell(0, 0, "sp");
  QCoreApplication::processEvents();
  EXPECT_EQ(corner->text(), "sp");
  EXPECT_TRUE(button->toolTip().isEmpty());
}

TEST_F(LongTextsTest, ATitleCutShortShowsWholeInItsTip) {
  ws.MainGrid.SetCell(2, 0, kLong.toStdString());
  QCoreApplication::processEvents();
  QHeaderView* header = main->MainGrid->horizontalHeader();
  EXPECT_EQ(header->textElideMode(), Qt::ElideMiddle);
  // A short title has no tip; a long one shows whole in its tip.
  const auto hover = [header](int section) {
    const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(header->viewport(), &help);
    return QToolTip::text();
  };
  EXPECT_TRUE(hover(1).isEmpty());
  EXPECT_EQ(hover(2), kLong);
  QToolTip::hideText();
}

TEST_F(LongTextsTest, StatusBarPathElidesInTheMiddle) {
  ws.CurrentFileName = "/home/user/research/" + std::string(120, 'x') + "/islands.txt";
  main->SetModified(false);
  main->resize(500, 400);
  QCoreApplication::processEvents();
  const ElidedLabel* path = main->StatusFile;
  EXPECT_EQ(path->FullText().toStdString(), ws.CurrentFileName);
  EXPECT_TRUE(path->text().contains(QChar(0x2026)));
  EXPECT_TRUE(path->text().startsWith("/home"));
  EXPECT_TRUE(path->text().endsWith("islands.txt"));
  EXPECT_EQ(path->toolTip().toStdString(), ws.CurrentFileName);
  EXPECT_LE(path->width(), main->width());
}

} // namespace
} // namespace tessaly::gui::testing
