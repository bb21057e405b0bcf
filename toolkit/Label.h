#pragma once

#include "toolkit/Window.h"

namespace zav {

namespace LabelStyle {
inline constexpr int kCentred = 16384;
inline constexpr int kRight = 32768;
inline constexpr int kNoAccessKey = 0x40000;  // the text as it stands: a '~' is a tilde
}  // namespace LabelStyle

// A line (or a few wrapped lines) of static text. A '~' marks the access key of the
// control that follows the label in its dialog (unless the label shows text as it
// stands: LabelStyle::kNoAccessKey). Mouse events pass through it.
class Label : public Window {
public:
    Label(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height);

    void setText(std::string_view text) override;
    std::string text() const override;
};

// A frame with a caption around a group of controls, drawn behind them. It is
// visible from the start.
class GroupBox : public Window {
public:
    GroupBox(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height);

    void setText(std::string_view text) override;
    std::string text() const override;
};

}  // namespace zav
