#pragma once
// The Save commands of a results window's pictures: the renders of render/PictureEncoder.h
// written into a folder the user picks.
#include "render/PictureEncoder.h"

#include <functional>
#include <vector>

class QAction;
class QBoxLayout;
class QMenu;
class QPushButton;
class QWidget;

namespace tessaly::gui {

// Asks for a folder ("Select a folder for the pictures."), writes every picture there and
// tells what was saved. Nothing happens when the user cancels.
void SavePicturesAs(QWidget* parent, const std::vector<render::ResultPicture>& pictures,
                    render::PictureFormat format);

// The results' pictures as they stand when the user asks.
using PictureList = std::function<std::vector<render::ResultPicture>()>;

// The Save menu's items "&Pictures as PNG..." and "Pictures as S&VG...", after a separator.
void AddSavePictureActions(QWidget* window, QMenu* menu, const PictureList& pictures, QAction*& png,
                           QAction*& svg);
// The same two commands as the buttons "Save pictures as P&NG..." and "Save pictures as
// S&VG..." of a window whose commands are buttons.
void AddSavePictureButtons(QWidget* window, QBoxLayout* row, const PictureList& pictures,
                           QPushButton*& png, QPushButton*& svg);

} // namespace tessaly::gui
