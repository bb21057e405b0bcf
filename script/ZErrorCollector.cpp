#include "script/ZErrorCollector.h"

#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"

#include <memory>
#include <string>

namespace zav {

ZErrorCollector::ZErrorCollector(std::function<void()> showWindow)
    : buffer_(registerBuffer(this, std::make_unique<TextBuffer>(kBufferName))), showWindow_(std::move(showWindow))
{
    buffer_.notifyLoaded(false, false);
}

ZErrorCollector::~ZErrorCollector()
{
    releaseBuffers(this);
}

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
    showWindow();
}

void ZErrorCollector::showLexical(int column, int line, std::string_view message)
{
    std::string text = "(Line: " + std::to_string(line) + ", Col: " + std::to_string(column) + ") : ";
    text += message;
    appendLine(text);
    showWindow();
}

void ZErrorCollector::appendLine(std::string_view text)
{
    std::string line(text);
    line += '\n';
    const WriteAccess access(buffer_);
    buffer_.insertText(access.slot(), buffer_.size(), line);
}

void ZErrorCollector::showWindow() const
{
    if (showWindow_)
        showWindow_();
}

}  // namespace zav
