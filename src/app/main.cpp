// Tessaly, the desktop program.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("Tessaly");
  label.show();
  return app.exec();
}
