#pragma once

namespace zav {

// The colours the toolkit draws its own parts with, as 0x00RRGGBB. Button face,
// highlight and shadow follow the desktop's palette; they are read again whenever a
// drawing surface is made on the user-interface thread.
namespace Palette {
inline constexpr int kFixedShadow = 0x828282;  // sunken borders, grids, dithering
inline constexpr int kWhite = 0xFFFFFF;

int buttonFace();
int buttonHighlight();
int buttonShadow();
// The editor's text colour (a setting).
int textColour();

// Reads the desktop's colours; on the user-interface thread only.
void refresh();
}  // namespace Palette

}  // namespace zav
