#pragma once

#include "toolkit/AWindow.h"

namespace zav {

// The screen as a window: the parent of top-level windows. Its size is the primary
// screen's, its position (0, 0); it has no widget and is never shown or hidden.
class Desktop final : public AWindow {
public:
    static Desktop& instance();

    int getWidth() override;
    int getHeight() override;
    int width() const override;
    int height() const override;
    void setVisible(bool) override {}

private:
    Desktop() : AWindow(nullptr, WindowKind::kPlain) {}
};

}  // namespace zav
