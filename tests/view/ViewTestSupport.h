#pragma once

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "state/EditorSettings.h"
#include "tests/script/ZTestSupport.h"
#include "view/AsciiView.h"
#include "view/FixedCellMetrics.h"
#include "view/HeadlessHolder.h"
#include "view/HexView.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zav::test {

// Sets editor settings for one scope and puts the old values back.
class ScopedSettings {
public:
    ScopedSettings() = default;
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;
    ~ScopedSettings()
    {
        for (auto it = old_.rbegin(); it != old_.rend(); ++it)
            it->first->store(it->second);
    }

    void set(std::atomic<int>& setting, int value) { old_.emplace_back(&setting, setting.exchange(value)); }

private:
    std::vector<std::pair<std::atomic<int>*, int>> old_;
};

// The whole text of a buffer.
inline std::string wholeText(TextBuffer& buffer)
{
    ReadAccess access(buffer);
    return buffer.copyText(access.slot(), 0, buffer.size());
}

// A text view over a buffer, with a recording headless holder and one-cell
// metrics (x is the display column - 1). The settings start as a plain editor
// has them, virtual space off; a test changes what it needs through `settings`.
class ViewTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        enterBuiltinCommands();
        auto& s = zav::settings();
        pinned.set(s.virtualSpace, 0);
        pinned.set(s.tabsize, 8);
        pinned.set(s.insertmode, 1);
        pinned.set(s.persistentblocks, 0);
        pinned.set(s.columnblock, 0);
        pinned.set(s.crlf, 0);
        pinned.set(s.optimalfill, 0);
        pinned.set(s.showLeftMarginInfo, 0);
    }

    void TearDown() override
    {
        hex.reset();
        view.reset();
        ZTest::TearDown();
    }

    // Puts text into the buffer (no undo) and makes the views on it.
    void open(std::string_view text)
    {
        hex.reset();
        view.reset();
        {
            WriteAccess access(*buffer);
            buffer->removeText(access.slot(), 0, buffer->size(), kSilentEdit);
            buffer->insertText(access.slot(), 0, text, kSilentEdit);
        }
        buffer->clearUndoHistory();
        buffer->setModified(false);
        view = std::make_unique<AsciiView>(&holder, *buffer, nullptr, metrics);
        hex = std::make_unique<HexView>(&holder, *buffer, nullptr);
        holder.setCurrentView(view.get());
        holder.setExecutor(view.get());
        holder.takeRepaints();
        holder.takePending();
    }

    std::string text() { return wholeText(*buffer); }

    // Runs Z statements against the text view; what they print comes back.
    std::vector<std::string> z(std::string_view source) { return run(*view, source).lines; }
    // The printed value of one expression.
    std::string eval(std::string_view expression)
    {
        const std::vector<std::string> lines = z("print(" + std::string(expression) + ");");
        return lines.empty() ? "<nothing>" : lines.back();
    }

    ScopedSettings pinned;
    std::unique_ptr<TextBuffer> buffer = std::make_unique<TextBuffer>("*test*");
    HeadlessHolder holder{true};
    FixedCellMetrics metrics;
    std::unique_ptr<AsciiView> view;
    std::unique_ptr<HexView> hex;
};

}  // namespace zav::test
