#pragma once
// A statistic's running p-values and SES on screen: painted by render::PaintConvergence, the
// render the Save commands and the command line's --png export.
#include "render/ConvergencePainter.h"

#include <QWidget>

namespace tessaly::gui {

class ConvergenceChart : public QWidget {
  Q_OBJECT
public:
  explicit ConvergenceChart(const QString& statistic, QWidget* parent = nullptr);
  void SetData(const render::Convergence& data);
  const render::Convergence& Data() const { return data_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  render::Convergence data_;
};

// A statistic's two charts, the null distribution above its running figures, in a splitter
// the user may move.
QWidget* StatisticCharts(QWidget* distribution, ConvergenceChart* convergence);

} // namespace tessaly::gui
