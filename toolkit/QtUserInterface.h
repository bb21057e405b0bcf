#pragma once

#include "base/UserInterface.h"

#include <atomic>

namespace zav {

class RequestQueue;

// The core's user-interface interface on Qt: message boxes, the clipboard and
// requests all run on the user-interface thread, whichever thread asks.
class QtUserInterface final : public UserInterface {
public:
    explicit QtUserInterface(RequestQueue& requests);

    int showMessage(std::string_view title, std::string_view text, int type) override;
    void copyToClipboard(std::string_view bytes) override;
    std::optional<std::string> pasteFromClipboard() override;
    std::optional<PastedText> pasteTextFromClipboard() override;
    void sendRequest(const std::function<void()>& request) override;
    void postRequest(std::function<void()> request) override;
    ScreenSize screenSize() const override;

    // Reads the primary screen's size again (user-interface thread).
    void refreshScreenSize();

private:
    RequestQueue& requests_;
    std::atomic<int> screenWidth_{0};
    std::atomic<int> screenHeight_{0};
};

}  // namespace zav
