/*
 * Shows reports in the "*messages*" buffer, which is registered under the collector from
 * construction to destruction. Each report is appended as one line at the buffer's end under write
 * access. Errors also ask the attached window to show itself. The window pointer is guarded by a
 * mutex that stays held while the window is called.
 */
#include "script/ZErrorCollector.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "script/MessageWindow.h"

#include <memory>
#include <string>

namespace zav {

ZErrorCollector::ZErrorCollector() : buffer_(registerBuffer(this, std::make_unique<TextBuffer>(kBufferName)))
{
    buffer_.notifyLoaded(false, false);
}

ZErrorCollector::~ZErrorCollector()
{
    // Drops the registration made by the constructor.
    releaseBuffers(this);
}

// Plain messages are dropped on purpose.
void ZErrorCollector::message(std::string_view) {}

void ZErrorCollector::print(std::string_view text)
{
    appendLine(text);
}

void ZErrorCollector::showAt(std::string_view moduleName, int column, int line, std::string_view message)
{
    std::string text(moduleName);
    text += " (" + std::to_string(line) + ", " + std::to_string(column) + ") : ";
    text += message;
    appendLine(text);
    display(true);
}

void ZErrorCollector::showLexical(int column, int line, std::string_view message)
{
    std::string text = "(Line: " + std::to_string(line) + ", Col: " + std::to_string(column) + ") : ";
    text += message;
    appendLine(text);
    display(true);
}

void ZErrorCollector::appendLine(std::string_view text)
{
    std::string line(text);
    line += '\n';
    const WriteAccess access(buffer_);
    // Inserting at size() appends after everything already in the buffer.
    buffer_.insertText(access.slot(), buffer_.size(), line);
}

void ZErrorCollector::setWindow(MessageWindow* window)
{
    const std::lock_guard lock(windowMutex_);
    window_ = window;
}

void ZErrorCollector::display(bool show)
{
    // Because the lock is held during the call, setWindow waits for a running call, so a replaced
    // window is not called afterwards.
    const std::lock_guard lock(windowMutex_);
    if (window_)
        window_->display(show);
}

bool ZErrorCollector::isDisplayed() const
{
    const std::lock_guard lock(windowMutex_);
    return window_ && window_->isDisplayed();
}

ZErrorCollector* messageCollector()
{
    // Null when the process collector is the standard-output one or any other kind.
    return dynamic_cast<ZErrorCollector*>(&errorCollector());
}

}  // namespace zav
