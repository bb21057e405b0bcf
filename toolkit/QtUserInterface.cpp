/*
 * Carries out the core's message-box and clipboard calls on the user-interface thread by handing
 * each one to the request queue. Because send waits until the request has run, or has been
 * dropped, each lambda can capture its locals by reference and write its result straight into
 * them. The screen size is cached in atomics so that screenSize can be read from any thread.
 */
#include "toolkit/QtUserInterface.h"

#include "toolkit/Clipboard.h"
#include "toolkit/MessageBoxes.h"
#include "toolkit/RequestQueue.h"

#include <QGuiApplication>
#include <QScreen>

namespace zav {

QtUserInterface::QtUserInterface(RequestQueue& requests) : requests_(requests)
{
    refreshScreenSize();
}

int QtUserInterface::showMessage(std::string_view title, std::string_view text, int type)
{
    // This value is kept when the queue is destroyed before the request runs, because the sender
    // is then released without running it.
    int answer = MessageBox::kAnswerOther;
    requests_.send([&] { answer = showMessageBox(nullptr, title, text, type); });
    return answer;
}

void QtUserInterface::copyToClipboard(std::string_view bytes)
{
    requests_.send([&] { Clipboard::copy(bytes); });
}

std::optional<std::string> QtUserInterface::pasteFromClipboard()
{
    std::optional<std::string> text;
    requests_.send([&] {
        // When paste yields nothing, the result stays empty.
        if (auto pasted = Clipboard::paste())
            text = std::move(pasted->bytes);
    });
    return text;
}

std::optional<UserInterface::PastedText> QtUserInterface::pasteTextFromClipboard()
{
    std::optional<PastedText> text;
    requests_.send([&] {
        if (auto pasted = Clipboard::paste())
            text = PastedText{std::move(pasted->bytes), pasted->replaced};
    });
    return text;
}

void QtUserInterface::sendRequest(const std::function<void()>& request)
{
    requests_.send(request);
}

void QtUserInterface::postRequest(std::function<void()> request)
{
    requests_.post(std::move(request));
}

ScreenSize QtUserInterface::screenSize() const
{
    return {screenWidth_.load(std::memory_order_relaxed), screenHeight_.load(std::memory_order_relaxed)};
}

void QtUserInterface::refreshScreenSize()
{
    // Without a primary screen, the sizes stored earlier stay, and they are 0 before any screen is
    // found.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        screenWidth_.store(screen->geometry().width(), std::memory_order_relaxed);
        screenHeight_.store(screen->geometry().height(), std::memory_order_relaxed);
    }
}

}  // namespace zav
