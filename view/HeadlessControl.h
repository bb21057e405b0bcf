#pragma once

#include "commands/ZCommandExecutor.h"
#include "view/FixedCellMetrics.h"
#include "view/HeadlessHolder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace zav {

class AsciiView;
class CommandCall;
class HexView;
class TextBuffer;
class View;

// One loaded buffer edited without a window: a text view and a hex view on it,
// a headless holder, and the commands an edit control carries out itself that
// make sense without a window (saving, switching views, the control's id).
// Commands that need a window report string 257 instead of waiting for one;
// all others go to the current view. It is the first executor of the chain.
//
// After every command, as in an edit control: with persistentblocks off and no
// marking in progress, a block whose ends both differ from the cursor is
// cleared, and a highlight the cursor left goes.
class HeadlessControl : public ZCommandExecutor {
public:
    // The hex view is current when the buffer has a line too long for the text view.
    HeadlessControl(TextBuffer& buffer, bool longLines);
    ~HeadlessControl() override;
    HeadlessControl(const HeadlessControl&) = delete;
    HeadlessControl& operator=(const HeadlessControl&) = delete;

    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override;

    // Runs a command string on the control, then the hooks its commands queued.
    void run(std::string_view text);

    int controlId() const { return id_; }
    View& currentView() const { return *current_; }
    AsciiView& textView() const { return *text_; }
    HexView& hexView() const { return *hex_; }
    TextBuffer& buffer() const { return buffer_; }
    // Whether a save failed since the control was made.
    bool saveFailed() const { return saveFailed_; }

private:
    friend class HeadlessControlCommands;

    std::optional<NodePtr> answer(CommandCall& call);
    void showView(View& view);
    void afterCommand();
    bool reportSaveError(int code);

    NodePtr getCurrentControlId(CommandCall& call);
    NodePtr saveFile(CommandCall& call);
    NodePtr saveFileAs(CommandCall& call);
    NodePtr nextView(CommandCall& call);
    NodePtr setView(CommandCall& call);
    NodePtr queryView(CommandCall& call);
    NodePtr resetViewWin(CommandCall& call);
    NodePtr needsWindow(CommandCall& call);

    TextBuffer& buffer_;
    const int id_;
    HeadlessHolder holder_;
    FixedCellMetrics metrics_;
    std::unique_ptr<AsciiView> text_;
    std::unique_ptr<HexView> hex_;
    View* current_;
    bool saveFailed_ = false;
};

// The next number from the program-wide counter of control ids (from 0).
int takeControlId();

}  // namespace zav
