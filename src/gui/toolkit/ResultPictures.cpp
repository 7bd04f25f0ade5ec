/*
 * Writes a results window's pictures into a folder the user picks, as PNG or SVG. The menu and
 * button variants both end in SavePicturesAs and differ only in the controls they create. They
 * hold a function that yields the pictures, not the pictures themselves, and call it at each
 * click.
 */
#include "gui/toolkit/ResultPictures.h"

#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QBoxLayout>
#include <QDir>
#include <QMenu>
#include <QPushButton>

namespace tessaly::gui {

using render::PictureFormat;

void SavePicturesAs(QWidget* parent, const std::vector<render::ResultPicture>& pictures,
                    PictureFormat format) {
  const QString folder = Dialogs().ChooseDirectory(
      parent, QStringLiteral("Select a folder for the pictures."), QDir::currentPath());
  if (folder.isEmpty())
    return;
  BoxMessages messages(parent);
  const auto written = render::WritePictures(pictures, ToPath(folder), format, messages);
  // An empty list means that no file was written, so there is nothing to confirm. Otherwise the
  // box names just the files returned as written.
  if (written.empty())
    return;
  QStringList names;
  for (const auto& path : written)
    names << FromLocal(path.filename().string());
  // Both values go into one arg call, which replaces the markers in a single pass: a folder named
  // "a%2" is shown as it is, whereas chained calls would put the file names into it.
  Dialogs().Message(parent, QStringLiteral("Saved in %1:\n%2").arg(folder, names.join('\n')));
}

void AddSavePictureActions(QWidget* window, QMenu* menu, const PictureList& pictures, QAction*& png,
                           QAction*& svg) {
  menu->addSeparator();
  // The lambda copies `pictures`, as the caller's reference may be gone by the time of the click.
  // Giving `window` as the context ends the connection when the window is destroyed.
  png = menu->addAction(QStringLiteral("&Pictures as PNG..."), window, [window, pictures] {
    SavePicturesAs(window, pictures(), PictureFormat::Png);
  });
  svg = menu->addAction(QStringLiteral("Pictures as S&VG..."), window, [window, pictures] {
    SavePicturesAs(window, pictures(), PictureFormat::Svg);
  });
}

void AddSavePictureButtons(QWidget* window, QBoxLayout* row, const PictureList& pictures,
                           QPushButton*& png, QPushButton*& svg) {
  png = new QPushButton(QStringLiteral("Save pictures as P&NG..."), window);
  svg = new QPushButton(QStringLiteral("Save pictures as S&VG..."), window);
  row->addWidget(png);
  row->addWidget(svg);
  // As with the menu items, the function object is copied and runs only on a click.
  QObject::connect(png, &QPushButton::clicked, window,
                   [window, pictures] { SavePicturesAs(window, pictures(), PictureFormat::Png); });
  QObject::connect(svg, &QPushButton::clicked, window,
                   [window, pictures] { SavePicturesAs(window, pictures(), PictureFormat::Svg); });
}

} // namespace tessaly::gui
