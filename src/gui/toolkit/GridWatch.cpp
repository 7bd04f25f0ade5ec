/*
 * Observes the grid for as long as both live and turns a burst of changes into one queued signal.
 */
#include "gui/toolkit/GridWatch.h"

#include "core/toolkit/StringGrid.h"

namespace tessaly::gui {

GridWatch::GridWatch(const tessaly::StringGrid* grid, QObject* parent)
    : QObject(parent), grid_(grid) {
  if (grid_)
    grid_->AddObserver(this);
}

GridWatch::~GridWatch() {
  if (grid_)
    grid_->RemoveObserver(this);
}

void GridWatch::GridChanged(const tessaly::StringGrid&, const tessaly::GridChange&) {
  if (posted_)
    return;
  posted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal, so a change made by a slot posts a new one.
        posted_ = false;
        emit Changed();
      },
      Qt::QueuedConnection);
}

// Forgetting the grid keeps the destructor from calling RemoveObserver on a dead object.
void GridWatch::GridDestroyed(const tessaly::StringGrid& grid) {
  if (&grid == grid_)
    grid_ = nullptr;
}

} // namespace tessaly::gui
