/*
 * Stores one shared text behind a mutex. text returns a copy, so a caller keeps it even after
 * another thread replaces the text.
 */
#include "commands/ZClipboard.h"

namespace zav {

void ZClipboard::setText(std::string_view text)
{
    const std::lock_guard lock(mutex_);
    text_.assign(text);
}

std::string ZClipboard::text() const
{
    const std::lock_guard lock(mutex_);
    return text_;
}

bool ZClipboard::empty() const
{
    const std::lock_guard lock(mutex_);
    return text_.empty();
}

ZClipboard& zClipboard()
{
    static ZClipboard clipboard;
    return clipboard;
}

}  // namespace zav
