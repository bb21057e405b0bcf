/*
 * Implements the windowless user interface, with each operation under a lock so that calls from
 * several threads stay ordered. One mutex guards the error stream, the clipboard and the screen
 * size, and a separate recursive mutex serialises requests.
 */
#include "base/HeadlessUserInterface.h"

namespace zav {

HeadlessUserInterface::HeadlessUserInterface(std::ostream& errors) : errors_(errors) {}

int HeadlessUserInterface::showMessage(std::string_view title, std::string_view text, int type)
{
    {
        std::lock_guard lock(mutex_);
        errors_ << title << ": " << text << '\n' << std::flush;
    }
    return MessageBox::isOkOnly(type) ? MessageBox::kAnswerOk : MessageBox::kAnswerCancel;
}

void HeadlessUserInterface::copyToClipboard(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    clipboard_ = std::string(bytes);
}

std::optional<std::string> HeadlessUserInterface::pasteFromClipboard()
{
    std::lock_guard lock(mutex_);
    return clipboard_;
}

void HeadlessUserInterface::sendRequest(const std::function<void()>& request)
{
    // The request mutex is recursive, so a request that sends or posts another one runs it at once
    // instead of deadlocking.
    std::lock_guard lock(requestMutex_);
    request();
}

void HeadlessUserInterface::postRequest(std::function<void()> request)
{
    std::lock_guard lock(requestMutex_);
    request();
}

ScreenSize HeadlessUserInterface::screenSize() const
{
    std::lock_guard lock(mutex_);
    return screen_;
}

void HeadlessUserInterface::setScreenSize(ScreenSize size)
{
    std::lock_guard lock(mutex_);
    screen_ = size;
}

}  // namespace zav
