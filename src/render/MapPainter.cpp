/*
 * Paints a grid of number texts as coloured squares with a legend. ReadMapCell decides what a cell
 * shows, and both ValueRange and PaintMap go through it, so the scale covers just the cells that
 * are coloured by value. LayoutMap places title, cells and legend without drawing; PaintMap draws
 * into that layout, and CellAt inverts it to find the cell under a point. MapExportSize repeats
 * the layout's arithmetic the other way round, from a chosen cell size to a picture size, so a
 * change to margins or legend widths concerns both.
 */
#include "render/MapPainter.h"

#include "core/toolkit/NumberText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace tessaly::render {

namespace {

// Stops of the scales at equal steps, interpolated linearly between them. Viridis: the
// matplotlib map at t = 0, 0.1, ..., 1; diverging: ColorBrewer's RdBu, blue for negative.
constexpr std::array<QRgb, 11> kViridis{0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                        0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};
// The middle stop, index 5, is the near-white that t = 0.5 hits exactly; a range symmetric about 0
// therefore gives it to the value 0.
constexpr std::array<QRgb, 11> kDiverging{0x053061, 0x2166ac, 0x4393c3, 0x92c5de,
                                          0xd1e5f0, 0xf7f7f7, 0xfddbc7, 0xf4a582,
                                          0xd6604d, 0xb2182b, 0x67001f};

// Finds the pair of stops around t and mixes each channel. For viridis at t = 0.25 the position is
// 2.5, halfway between stops 2 and 3, which gives red 59, green 82, blue 138.
QColor Interpolate(const std::array<QRgb, 11>& stops, double t) {
  if (!(t >= 0)) // NaN too
    t = 0;
  t = std::min(t, 1.0);
  const double position = t * static_cast<double>(stops.size() - 1);
  // The index stops at 9, so t = 1 mixes stops 9 and 10 with f = 1 instead of reading past the
  // end.
  const auto i = static_cast<std::size_t>(
      std::min<double>(std::floor(position), static_cast<double>(stops.size() - 2)));
  const double f = position - static_cast<double>(i);
  // This QColor constructor ignores the alpha byte, so stops written without one are still opaque.
  const QColor a(stops[i]), b(stops[i + 1]);
  const auto mix = [f](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Infinities and NaN count as no number: a single one would spoil the range that all the other
// cells are coloured by.
bool ReadNumber(const tessaly::StringGrid& grid, int col, int row, double& value) {
  return tessaly::TextToReal(grid.Cell(col, row), value) && std::isfinite(value);
}

// Short texts for the legend: up to 6 significant digits.
QString LegendNumber(double value) {
  return QString::number(value, 'g', 6)
      .replace(QLatin1Char('.'), QLatin1Char(tessaly::DecimalSeparator()));
}

constexpr double kMargin = 8;
constexpr double kLegendBarWidth = 16;
constexpr double kLegendGap = 10;

// These texts serve to measure the legend's width. PaintMap draws its labels itself, so a label
// added there must be added here too or it may be cut off.
QStringList LegendLabels(const MapPictureSource& source, const MapValueRange& range) {
  QStringList labels{LegendNumber(range.high), LegendNumber(range.low)};
  if (source.scale == MapScale::Diverging)
    labels << LegendNumber(0);
  if (range.areaZero)
    labels << QStringLiteral("area 0");
  return labels;
}

} // namespace

QColor ViridisColor(double t) { return Interpolate(kViridis, t); }
QColor DivergingColor(double t) { return Interpolate(kDiverging, t); }
QColor AreaZeroColor() { return QColor(200, 200, 200); }
QColor NoValueColor() { return QColor(Qt::white); }

// The area test comes first, so a cell of area 0 is set apart even when it holds a value. An area
// text that is not a number does not exclude the cell.
MapCell ReadMapCell(const MapPictureSource& source, int col, int row) {
  MapCell cell;
  double area = 0;
  if (source.area && ReadNumber(*source.area, col, row, area) && area == 0) {
    cell.kind = MapCell::Kind::AreaZero;
    return cell;
  }
  double value = 0, minus = 0;
  if (!source.values || !ReadNumber(*source.values, col, row, value))
    return cell;
  // A cell without a number to subtract shows no value, rather than an undiminished one that would
  // pass for a difference.
  if (source.minus) {
    if (!ReadNumber(*source.minus, col, row, minus))
      return cell;
    value -= minus;
  }
  cell.kind = MapCell::Kind::Value;
  cell.value = value;
  return cell;
}

MapValueRange ValueRange(const MapPictureSource& source) {
  MapValueRange range;
  if (!source.values)
    return range;
  for (int row = 0; row < source.values->RowCount(); ++row)
    for (int col = 0; col < source.values->ColCount(); ++col) {
      const MapCell cell = ReadMapCell(source, col, row);
      if (cell.kind == MapCell::Kind::AreaZero)
        range.areaZero = true;
      if (cell.kind != MapCell::Kind::Value)
        continue;
      // The first value replaces the initial zeros; otherwise a map of 5 to 9 would get a scale
      // starting at 0.
      range.low = range.any ? std::min(range.low, cell.value) : cell.value;
      range.high = range.any ? std::max(range.high, cell.value) : cell.value;
      range.any = true;
    }
  // Values from -2 to 5 give the range -5 to 5, so equal distances from 0 get equally strong
  // colours.
  if (source.scale == MapScale::Diverging) {
    const double m = std::max(std::fabs(range.low), std::fabs(range.high));
    range.low = -m;
    range.high = m;
  }
  return range;
}

// On the diverging scale a span of 0 means that every value is 0, hence the middle colour.
QColor ValueColor(const MapPictureSource& source, const MapValueRange& range, double value) {
  const double span = range.high - range.low;
  if (source.scale == MapScale::Diverging)
    return DivergingColor(span > 0 ? (value - range.low) / span : 0.5);
  // A map whose cells all hold one value takes the scale's low end.
  return ViridisColor(span > 0 ? (value - range.low) / span : 0);
}

// The map is half open: a point on its right or bottom edge is outside. Negative positions are
// refused before the casts, which would truncate -0.5 to cell 0. On false, col and row are left as
// they were.
bool MapPictureGeometry::CellAt(QPointF point, int& col, int& row) const {
  if (cell <= 0)
    return false;
  const double x = (point.x() - origin.x()) / cell, y = (point.y() - origin.y()) / cell;
  if (x < 0 || y < 0 || x >= cols || y >= rows)
    return false;
  col = static_cast<int>(x);
  row = static_cast<int>(y);
  return true;
}

// Works inwards from the target: margins, then the title, then the legend's width, and the cells
// get what remains. The font must be the one painted with, as the text measures fix the legend's
// width and the title's height.
MapPictureGeometry LayoutMap(const MapPictureSource& source, const QRectF& target,
                             const QFont& font) {
  MapPictureGeometry g;
  g.cols = source.values ? source.values->ColCount() : 0;
  g.rows = source.values ? source.values->RowCount() : 0;
  const QFontMetricsF metrics(font);
  QRectF inner = target.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  if (!source.title.isEmpty()) {
    g.titleRect = QRectF(inner.left(), inner.top(), inner.width(), metrics.height() * 1.3);
    inner.setTop(g.titleRect.bottom() + kMargin / 2);
  }
  double labelWidth = 0;
  for (const QString& label : LegendLabels(source, ValueRange(source)))
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
  const double legendWidth = kLegendBarWidth + 6 + labelWidth;
  g.legendArea = QRectF(inner.right() - legendWidth, inner.top(), legendWidth, inner.height());
  // The tighter direction sets the cell: 400 pixels for 20 columns and 300 for 10 rows allow 20
  // and 30, so the side is 20. A target too small for the legend gives 0, and then no cell is
  // visible.
  const double mapWidth = std::max(0.0, inner.width() - legendWidth - kLegendGap);
  if (g.cols > 0 && g.rows > 0)
    g.cell = std::max(0.0, std::min(mapWidth / g.cols, inner.height() / g.rows));
  g.origin = inner.topLeft();
  // The bar spans the map's height (at least a readable length), less room for the area-0
  // swatch below it.
  const double mapHeight = g.cell * g.rows;
  const double barHeight =
      std::min(inner.height() - 2 * metrics.height(), std::max(mapHeight, 120.0));
  // The bar starts half a line down and is a line shorter, leaving room for the labels centred on
  // its ends. With 16 pixel lines, a 300 pixel map and enough height, it runs from 8 to 292.
  g.legendBar = QRectF(g.legendArea.left(), inner.top() + metrics.height() / 2, kLegendBarWidth,
                       std::max(10.0, barHeight - metrics.height()));
  // The legend stands just right of the map rather than at the far edge.
  const double shift = g.legendArea.left() - (g.origin.x() + g.cell * g.cols + kLegendGap);
  if (shift > 0) {
    g.legendArea.translate(-shift, 0);
    g.legendBar.translate(-shift, 0);
  }
  return g;
}

void PaintMap(QPainter& painter, const QRectF& target, const MapPictureSource& source) {
  painter.save();
  painter.setClipRect(target);
  painter.fillRect(target, Qt::white);
  // The layout takes the painter's own font, so the measured texts are the drawn ones.
  const MapPictureGeometry g = LayoutMap(source, target, painter.font());
  const MapValueRange range = ValueRange(source);
  const QFontMetricsF metrics(painter.font());
  painter.setPen(Qt::black);
  if (!source.title.isEmpty())
    painter.drawText(g.titleRect, Qt::AlignLeft | Qt::AlignVCenter, source.title);

  // Cells without antialiasing, so neighbours meet without seams.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // Without a pen nothing outlines the cells.
  painter.setPen(Qt::NoPen);
  for (int row = 0; row < g.rows; ++row)
    for (int col = 0; col < g.cols; ++col) {
      const MapCell cell = ReadMapCell(source, col, row);
      QColor color = NoValueColor();
      if (cell.kind == MapCell::Kind::AreaZero)
        color = AreaZeroColor();
      else if (cell.kind == MapCell::Kind::Value)
        color = ValueColor(source, range, cell.value);
      painter.fillRect(g.CellRect(col, row), color);
    }
  // Pen width 0 is a cosmetic pen, one pixel wide under any scaling of the painter.
  if (g.cell > 0) {
    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(g.origin, QSizeF(g.cell * g.cols, g.cell * g.rows)));
  }

  // The legend: the scale from the high end (top) to the low end (bottom), one line per
  // device pixel, the ends' values beside it.
  const QRectF bar = g.legendBar;
  // At least two steps, since t is divided by steps - 1.
  const int steps = std::max(2, static_cast<int>(std::ceil(bar.height())));
  const double step = bar.height() / steps;
  for (int i = 0; i < steps; ++i) {
    const double t = 1.0 - static_cast<double>(i) / (steps - 1);
    const QColor color = source.scale == MapScale::Diverging ? DivergingColor(t) : ViridisColor(t);
    // The extra half pixel overlaps the next line, so fractional steps leave no gaps in the bar.
    painter.fillRect(QRectF(bar.left(), bar.top() + i * step, bar.width(), step + 0.5), color);
  }
  painter.setPen(QPen(QColor(120, 120, 120), 0));
  painter.drawRect(bar);
  painter.setPen(Qt::black);
  const double textX = bar.right() + 6;
  // Centres a text on y by moving its baseline: with ascent 12 and descent 4 the baseline lies 4
  // below y and the text spans 8 either way.
  const auto label = [&](double y, const QString& text) {
    painter.drawText(QPointF(textX, y + (metrics.ascent() - metrics.descent()) / 2), text);
  };
  // Without any value the bar is drawn unlabelled, as its ends mean nothing.
  if (range.any) {
    label(bar.top(), LegendNumber(range.high));
    label(bar.bottom(), LegendNumber(range.low));
    if (source.scale == MapScale::Diverging)
      label(bar.center().y(), LegendNumber(0));
  }
  if (range.areaZero) {
    const QRectF swatch(bar.left(), bar.bottom() + metrics.height() * 0.8, bar.width(),
                        metrics.height() * 0.8);
    painter.fillRect(swatch, AreaZeroColor());
    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.drawRect(swatch);
    painter.setPen(Qt::black);
    label(swatch.center().y(), QStringLiteral("area 0"));
  }
  painter.restore();
}

QSize MapExportSize(const MapPictureSource& source) {
  const int cols = source.values ? std::max(1, source.values->ColCount()) : 1;
  const int rows = source.values ? std::max(1, source.values->RowCount()) : 1;
  // A map of 40 by 25 cells gets 600 / 40 = 15 pixels a cell. With 400 columns the quotient 1 is
  // raised to 2, so the map is 800 wide; with 10 it is 60, cut to 24.
  const int cell = std::clamp(600 / std::max(cols, rows), 2, 24);
  const QFontMetricsF metrics{QFont()};
  double labelWidth = metrics.horizontalAdvance(QStringLiteral("area 0"));
  for (const QString& label : LegendLabels(source, ValueRange(source)))
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
  const double titleHeight = source.title.isEmpty() ? 0 : metrics.height() * 1.3 + kMargin / 2;
  const double width = 2 * kMargin + cols * cell + kLegendGap + kLegendBarWidth + 6 + labelWidth;
  // The 120 pixels and two lines match the least bar length and the room below it in LayoutMap, so
  // a map of few rows still gets a readable legend.
  const double height =
      2 * kMargin + titleHeight + std::max(rows * cell + 1.0, 120.0 + metrics.height() * 2);
  return QSize(static_cast<int>(std::ceil(width)) + 2, static_cast<int>(std::ceil(height)));
}

// The size is fixed here, but the cells are read when the picture is painted: the lambda copies
// the title and scale, yet only pointers to the grids.
ResultPicture MapResultPicture(const std::string& name, const MapPictureSource& source) {
  return {name, MapExportSize(source),
          [source](QPainter& painter, const QRectF& target) { PaintMap(painter, target, source); }};
}

std::vector<ResultPicture> MapPictures(const std::vector<NamedMap>& maps) {
  std::vector<ResultPicture> pictures;
  pictures.reserve(maps.size());
  for (const NamedMap& map : maps)
    pictures.push_back(MapResultPicture(map.name, map.source));
  return pictures;
}

} // namespace tessaly::render
