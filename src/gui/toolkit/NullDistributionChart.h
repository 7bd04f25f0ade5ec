#pragma once
// A statistic's null distribution on screen: painted by render::PaintNullDistribution, the
// render the Save commands and the command line's --png export.
#include "render/NullDistributionPainter.h"

#include <QWidget>

namespace tessaly::gui {

class NullDistributionChart : public QWidget {
  Q_OBJECT
public:
  explicit NullDistributionChart(const QString& statistic, QWidget* parent = nullptr);
  void SetData(const render::NullDistribution& data);
  const render::NullDistribution& Data() const { return data_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  render::NullDistribution data_;
};

} // namespace tessaly::gui
