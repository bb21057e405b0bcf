#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace zav {

// The program's own clipboard, apart from the system's: blocks copied with
// copyBlockToZClipboard and macros copied with copyMacroToZClipboard, for
// pasteBlockFromZClipboard and executeZFromZClipboard. Its text may hold any
// bytes, zero bytes included. Any thread.
class ZClipboard {
public:
    void setText(std::string_view text);
    std::string text() const;
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// The program's Z clipboard.
ZClipboard& zClipboard();

}  // namespace zav
