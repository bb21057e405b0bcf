#include "commands/ZClipboard.h"

#include <mutex>

namespace zav {

namespace {

struct Clipboard {
    std::mutex mutex;
    std::optional<std::string> text;
};

Clipboard& clipboard()
{
    static Clipboard instance;
    return instance;
}

}  // namespace

std::optional<std::string> zClipboard()
{
    Clipboard& board = clipboard();
    const std::lock_guard lock(board.mutex);
    return board.text;
}

void setZClipboard(std::string text)
{
    Clipboard& board = clipboard();
    const std::lock_guard lock(board.mutex);
    board.text = std::move(text);
}

}  // namespace zav
