#pragma once

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "search/SearchTarget.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace zav::test {

// A search target over a buffer of its own: a cursor, a block, the messages shown
// and a script of answers to replace questions (nobody to ask when it runs out).
class PlainTarget : public SearchTarget {
public:
    explicit PlainTarget(std::string_view text, Position cursor = 0) : cursor_(cursor)
    {
        WriteAccess access(*buffer_);
        buffer_->insertText(access.slot(), 0, text, kSilentEdit);
    }

    TextBuffer& buffer() override { return *buffer_; }
    Position cursor() override { return cursor_; }
    void setCursor(Position position) override { cursor_ = position; }
    std::optional<TextRange> block() override { return block_; }
    void markBlock(TextRange range) override { block_ = range; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    int askReplace(const ReplaceQuestion& question) override
    {
        questions.push_back(std::string(question.found) + "->" + std::string(question.replacement));
        if (answers.empty())
            return ReplaceAnswer::kNobodyToAsk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::string text()
    {
        ReadAccess access(*buffer_);
        return buffer_->copyText(access.slot(), 0, buffer_->size());
    }
    void setBlock(std::optional<TextRange> block) { block_ = block; }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<int> answers;

private:
    // On the heap: see tests/buffer/BufferTestSupport.h on buffers and ThreadSanitizer.
    std::unique_ptr<TextBuffer> buffer_ = std::make_unique<TextBuffer>();
    Position cursor_;
    std::optional<TextRange> block_;
};

}  // namespace zav::test
