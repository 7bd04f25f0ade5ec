#pragma once
// Tells a widget that draws from a core StringGrid (a map picture) that the grid changed: one
// Changed() once the events waiting are handled, however many cells changed meanwhile.
#include "core/toolkit/GridObserver.h"

#include <QObject>

namespace tessaly::gui {

class GridWatch : public QObject, private tessaly::GridObserver {
  Q_OBJECT
public:
  GridWatch(const tessaly::StringGrid* grid, QObject* parent);
  ~GridWatch() override;

signals:
  void Changed();

private:
  void GridChanging(const tessaly::StringGrid&, const tessaly::GridChange&) override {}
  void GridChanged(const tessaly::StringGrid& grid, const tessaly::GridChange& change) override;
  void GridDestroyed(const tessaly::StringGrid& grid) override;

  const tessaly::StringGrid* grid_;
  bool posted_ = false;
};

} // namespace tessaly::gui
