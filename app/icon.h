#pragma once

#include <string>

#include "platform/platform.h"

// The game's icon: a white ball on a green by the cup and its red flag. One
// drawing serves the window, the installed pictures and the scalable version.

// The icon drawn side × side pixels, smoothed at the edges, transparent
// outside the green.
RgbaPicture drawIcon(int side);

// The same drawing as an SVG document.
std::string iconSvg();
