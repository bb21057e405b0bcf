#pragma once

#include "search/SearchTarget.h"

namespace zav {

class Evaluator;
class View;

// Find and replace in a view: its buffer, cursor and block, the message line of
// its frame (when it has one), and the abort flag of the command's evaluation.
class ViewSearchTarget final : public SearchTarget {
public:
    ViewSearchTarget(View& view, const Evaluator& evaluator) : view_(view), evaluator_(evaluator) {}

    TextBuffer& buffer() override;
    Position cursor() override;
    void setCursor(Position position) override;
    std::optional<TextRange> block() override;
    // A text view marks the range as its block; a hex view, which has no block
    // of its own to set, marks it as its marked range.
    void markBlock(TextRange range) override;
    void showMessage(const std::string& text) override;
    bool aborted() override;

private:
    View& view_;
    const Evaluator& evaluator_;
};

// Makes every view answer findString, findStringGrep, replaceString and
// repeatFind; called once at start-up.
void registerSearchCommands();

}  // namespace zav
