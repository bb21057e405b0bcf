#pragma once

#include "view/ViewWindowHolder.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace zav {

class ZCommandExecutor;

// Whether the function a notification (a command text starting with a call)
// calls exists. A hook nobody defined is dropped without a word, as the editor's
// own notifications must not show errors for functions a script may choose not
// to have.
bool hookIsDefined(std::string_view commandText);

// A holder without a window, for tests and batch runs. It records repaint
// requests (when asked to) and queues the script commands views ask it to run;
// runPending carries them out, in order, through the executor it was given, as
// a command queue would after the current command. The commands are the views'
// notification hooks: one whose function no module defines is dropped. Any
// thread may call it.
class HeadlessHolder : public ViewWindowHolder {
public:
    struct Repaint {
        enum class Kind { range, from, refresh };
        Kind kind;
        Position from;
        Position to;
        bool operator==(const Repaint&) const = default;
    };

    explicit HeadlessHolder(bool recordRepaints = false) : recordRepaints_(recordRepaints) {}

    void setCurrentView(View* view);
    // Commands queued by views run through this executor (null: they are dropped).
    void setExecutor(ZCommandExecutor* executor);
    void setActive(bool active) { active_.store(active); }

    void repaintRange(View& view, int slot, Position from, Position to) override;
    void repaintFrom(View& view, int slot, Position from, Position to) override;
    void refresh(bool flag) override;
    bool isActive() const override { return active_.load(); }
    View* currentView() const override;
    void executeCommand(std::string_view text) override;
    void setScreenUpdate(bool active) override;
    int getScreenUpdate() const override;
    bool isScreenUpdateOn() const override;

    // The repaints recorded since the last call.
    std::vector<Repaint> takeRepaints();
    // The queued command strings, without running them.
    std::vector<std::string> takePending();
    // Runs the queued commands, also those they queue in turn (at most
    // kMaxPendingRuns, so hooks that keep queueing cannot loop for ever).
    void runPending();

    static constexpr std::size_t kMaxPendingRuns = 10000;

private:
    const bool recordRepaints_;
    mutable std::mutex mutex_;
    View* current_ = nullptr;
    ZCommandExecutor* executor_ = nullptr;
    std::atomic<bool> active_{true};
    int suspended_ = 0;
    std::vector<Repaint> repaints_;
    std::deque<std::string> pending_;
};

}  // namespace zav
