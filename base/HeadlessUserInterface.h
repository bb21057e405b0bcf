#pragma once

#include "base/UserInterface.h"

#include <mutex>
#include <ostream>

namespace zav {

// The user interface of a run without windows. Message boxes become one line
// "TITLE: TEXT" on the error stream and are answered OK when OK is the only choice,
// cancel otherwise. The clipboard is a string of this process. Requests run on the
// calling thread, one at a time, as they would on a single user-interface thread.
class HeadlessUserInterface : public UserInterface {
public:
    explicit HeadlessUserInterface(std::ostream& errors);

    int showMessage(std::string_view title, std::string_view text, int type) override;
    void copyToClipboard(std::string_view bytes) override;
    std::optional<std::string> pasteFromClipboard() override;
    void sendRequest(const std::function<void()>& request) override;
    void postRequest(std::function<void()> request) override;
    ScreenSize screenSize() const override;

    void setScreenSize(ScreenSize size);

private:
    std::ostream& errors_;
    mutable std::mutex mutex_;
    std::recursive_mutex requestMutex_;
    std::optional<std::string> clipboard_;
    ScreenSize screen_{1920, 1080};
};

}  // namespace zav
