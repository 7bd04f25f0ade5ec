#pragma once
// A one-line label that never clips its text: a text wider than the label loses its middle to
// an ellipsis ("/home/…/maps/area.txt" keeps the folder's start and the file name), and its
// tooltip then holds the whole text.
#include <QLabel>

namespace tessaly::gui {

class ElidedLabel : public QLabel {
  Q_OBJECT
public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

  // Any width will do: the text adapts.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Elide();

  QString full_;
};

// `text` elided in the middle to `width` pixels of `metrics`.
QString ElideMiddle(const QFontMetrics& metrics, const QString& text, int width);

} // namespace tessaly::gui
