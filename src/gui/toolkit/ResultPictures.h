#pragma once
// The pictures of a results window as files: each picture paints itself with QPainter into a
// PNG image or an SVG drawing, the window's Save menu and the command line's --png write the
// same renders under the same predictable names.
#include "core/toolkit/Messages.h"

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QMenu;
class QPainter;
class QPushButton;
class QWidget;

namespace tessaly::gui {

struct ResultPicture {
  std::string name; // the file name without its extension, e.g. "slope-histogram"
  QSize size;       // the exported picture's size in pixels
  std::function<void(QPainter& painter, const QRectF& target)> paint;
};

enum class PictureFormat { Png, Svg };

// "png" or "svg".
const char* PictureExtension(PictureFormat format);
// The picture's bytes in the format; empty when it could not be encoded.
QByteArray PictureBytes(const ResultPicture& picture, PictureFormat format);

// Writes every picture as NAME.png (or .svg) into `folder`, each replacing an older file of
// that name atomically. A picture that cannot be written is told through `messages`
// ("Error writing file PATH.") and the others are still written. Returns the paths written.
std::vector<std::filesystem::path> WritePictures(const std::vector<ResultPicture>& pictures,
                                                 const std::filesystem::path& folder,
                                                 PictureFormat format, tessaly::Messages& messages);

// The Save menu's picture commands: asks for a folder ("Select a folder for the pictures."),
// writes every picture there and tells what was saved. Nothing happens when the user cancels.
void SavePicturesAs(QWidget* parent, const std::vector<ResultPicture>& pictures,
                    PictureFormat format);

// The results' pictures as they stand when the user asks.
using PictureList = std::function<std::vector<ResultPicture>()>;

// The Save menu's items "&Pictures as PNG..." and "Pictures as S&VG...", after a separator.
void AddSavePictureActions(QWidget* window, QMenu* menu, PictureList pictures, QAction*& png,
                           QAction*& svg);
// The same two commands as the buttons "Save pictures as P&NG..." and "Save pictures as
// S&VG..." of a window whose commands are buttons.
void AddSavePictureButtons(QWidget* window, QBoxLayout* row, PictureList pictures,
                           QPushButton*& png, QPushButton*& svg);

} // namespace tessaly::gui
