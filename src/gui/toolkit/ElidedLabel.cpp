/*
 * Keeps the whole text in full_ and hands QLabel only what fits, worked out again for a new text
 * and at each resize.
 */
#include "gui/toolkit/ElidedLabel.h"

#include <QResizeEvent>

namespace tessaly::gui {

QString ElideMiddle(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.elidedText(text, Qt::ElideMiddle, std::max(width, 0));
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  // sizeHint depends on full_, so the layout has to ask for it again.
  updateGeometry();
  Elide();
}

QSize ElidedLabel::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("M…M")),
          QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  // Measured from full_, not from the shown text: a shortened label would otherwise ask only for
  // its shortened width.
  return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + 2 * margin() + 4,
          QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void ElidedLabel::Elide() {
  const QString shown = ElideMiddle(fontMetrics(), full_, contentsRect().width() - 2 * margin());
  setText(shown);
  setToolTip(shown == full_ ? QString() : full_);
}

} // namespace tessaly::gui
