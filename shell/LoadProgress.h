#pragma once

#include "buffer/ProgressDisplay.h"

#include <mutex>

namespace zav {

class InfoBar;

// Where a main window's loads show their progress: its information bar while the
// window lives, nowhere after. A load may outlive the window, so the relay does:
// relays are kept until the program ends. Any thread.
class LoadProgress final : public ProgressDisplay {
public:
    explicit LoadProgress(InfoBar& bar) : bar_(&bar) {}
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // A relay to the bar that lives as long as the program.
    static LoadProgress& attach(InfoBar& bar);
    // The bar goes: nothing is shown any more.
    void detach();

    void setMessage(std::string_view text) override;
    void clearMessage() override;

private:
    std::mutex mutex_;
    InfoBar* bar_;
};

}  // namespace zav
