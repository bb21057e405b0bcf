#pragma once

#include "toolkit/Window.h"
#include "view/ByteValues.h"

#include <mutex>

namespace zav {

// The one-line bar under the hex view: the bytes at the cursor read as numbers
// (ByteValues::text), framed, in the desktop's face colour. The edit control
// hands it the bytes after each command and mouse move.
class BytesInfo : public Window {
public:
    static constexpr int kTextIndent = 3;
    static constexpr int kTextColour = 0x000000;

    BytesInfo(AWindow* parent, int x, int y, int width, int height);

    // Any thread: keeps the bytes and repaints when they changed.
    void setBytes(const ByteValues& values);
    ByteValues bytes() const;
    // The bar's height for its font: the font's height and 10 pixels.
    int preferredHeight();

    void paint(const Rect& area, Graphics& surface) override;

private:
    mutable std::mutex mutex_;
    ByteValues values_;
};

}  // namespace zav
