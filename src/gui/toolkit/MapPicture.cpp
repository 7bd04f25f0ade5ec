/*
 * Paints a map from up to three grids and tells the cell under the mouse. Each paint stores its
 * layout and the widget's size, and CellText uses that layout while the size still matches. A grid
 * change or a resize makes it lay the map out afresh until the next paint. Mouse moves pass the
 * text to a tooltip and to CellHovered, which the pane shows in its status line.
 */
#include "gui/toolkit/MapPicture.h"

#include "gui/toolkit/GridWatch.h"

#include "core/toolkit/NumberText.h"
#include "gui/toolkit/LocalText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

namespace tessaly::gui {

using render::LayoutMap;
using render::MapCell;
using render::MapPictureGeometry;
using render::ReadMapCell;

MapPicture::MapPicture(const render::MapPictureSource& source, QWidget* parent)
    : QWidget(parent), source_(source) {
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  setMinimumSize(160, 120);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The picture follows its grids: whatever changes them, it is painted again.
  for (const tessaly::StringGrid* grid : {source_.values, source_.minus, source_.area})
    if (grid)
      connect(new GridWatch(grid, this), &GridWatch::Changed, this, [this] {
        // An invalid size never equals the widget's, so the old layout is not used for the changed
        // grid.
        paintedSize_ = QSize();
        update();
      });
}

QString MapPicture::CellText(QPointF point) const {
  const MapPictureGeometry g =
      paintedSize_ == size() ? painted_ : LayoutMap(source_, QRectF(rect()), font());
  int col = 0, row = 0;
  if (!g.CellAt(point, col, row))
    return QString();
  const QString where = QStringLiteral("Column %1, row %2: ").arg(col).arg(row);
  const MapCell cell = ReadMapCell(source_, col, row);
  // Cells without a usable number are answered first, so the lines below can rely on one.
  if (cell.kind == MapCell::Kind::AreaZero)
    return where + QStringLiteral("area 0");
  // The cell's own text is shown as it stands in the values grid.
  if (cell.kind == MapCell::Kind::NoValue)
    return where + FromLocal(source_.values->Cell(col, row));
  // A difference is computed here, so it is written as the report writes numbers.
  return where + (source_.minus ? FromLocal(tessaly::FormatF(cell.value))
                                : FromLocal(source_.values->Cell(col, row)).trimmed());
}

void MapPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  render::PaintMap(painter, QRectF(rect()), source_);
  // Laid out with the painter's font and the rectangle just painted, so that the mouse finds the
  // cells where they were drawn.
  painted_ = LayoutMap(source_, QRectF(rect()), painter.font());
  paintedSize_ = size();
}

void MapPicture::mouseMoveEvent(QMouseEvent* event) {
  const QString text = CellText(event->position());
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(event->globalPosition().toPoint(), text, this);
  emit CellHovered(text);
}

// An empty text tells listeners that no cell is under the mouse any more.
void MapPicture::leaveEvent(QEvent*) { emit CellHovered(QString()); }

MapPicturePane::MapPicturePane(const render::MapPictureSource& source, QWidget* parent)
    : QWidget(parent), picture_(new MapPicture(source, this)), status_(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture_, 1);
  // A space instead of an empty text keeps the line's height, so the picture does not jump as the
  // mouse enters and leaves the map.
  status_->setText(QStringLiteral(" "));
  layout->addWidget(status_);
  connect(picture_, &MapPicture::CellHovered, status_, [this](const QString& text) {
    status_->setText(text.isEmpty() ? QStringLiteral(" ") : text);
  });
}

QWidget* SideBySide(QWidget* grid, QWidget* pictures) {
  // Made without a parent: it owns both parts, and the caller has to place it.
  auto* page = new QSplitter(Qt::Horizontal);
  page->addWidget(grid);
  page->addWidget(pictures);
  // Equal factors share out the width gained or lost when the window is resized.
  page->setStretchFactor(0, 1);
  page->setStretchFactor(1, 1);
  // Half and half to start with, whatever the parts would ask for.
  page->setSizes({1000, 1000});
  return page;
}

} // namespace tessaly::gui
