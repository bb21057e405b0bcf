#pragma once

namespace zav {

// Colour values are 0x00RRGGBB; kDefaultColor stands for the view's own default
// foreground or background, which the colouring substitutes when it applies a style.
inline constexpr int kDefaultColor = -1;

// Font attribute bits.
namespace FontAttribute {
inline constexpr int normal = 0;
inline constexpr int bold = 1;
inline constexpr int italic = 2;
inline constexpr int underscore = 4;
}  // namespace FontAttribute

// How one kind of text is drawn: the colours and font attributes that a language's
// entries carry.
struct TextStyle {
    int foreground = kDefaultColor;
    int background = kDefaultColor;
    int fontAttributes = FontAttribute::normal;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace zav
