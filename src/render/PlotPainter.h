#pragma once
// Draws the X versus Y plot's shapes with QPainter: on the plot window, on a printer page or
// into a picture. Needs only Qt GUI (no widgets), so the command line can use it too.
#include "core/stats/XYPlot.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <vector>

namespace tessaly::render {

QColor PlotQColor(PlotColor color);

// The shapes in their order; texts are placed by their alignment with the painter's font.
void PaintPlot(QPainter& painter, const std::vector<PlotShape>& shapes);

// The plot in a width x height picture.
QImage RenderPlotImage(const std::vector<PlotShape>& shapes, int width, int height);

} // namespace tessaly::render
