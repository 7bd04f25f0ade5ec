#pragma once
// The windows take the one conversion between core texts and QStrings from the rendering
// layer, which the pictures share.
#include "render/LocalText.h"

namespace tessaly::gui {

using render::FromLocal;
using render::JoinLines;
using render::ToLocal;
using render::ToPath;

} // namespace tessaly::gui
