#pragma once

#include "base/UserInterface.h"
#include "buffer/Position.h"

#include <optional>
#include <string>

namespace zav {

class TextBuffer;

// A half-open byte range [start, end) of a buffer.
struct TextRange {
    Position start = 0;
    Position end = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// What find and replace need of the view they work in: its buffer, cursor and
// marked block, its message line, and someone to ask about each replacement. The
// text view implements it; tests use a plain one. Called on the thread that runs
// the command. showMessage may be called while the command holds the buffer's
// write lock, so it must not wait for a thread that reads the buffer; the others
// are called without any lock of the buffer held.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;

    virtual TextBuffer& buffer() = 0;
    virtual Position cursor() = 0;
    virtual void setCursor(Position position) = 0;
    // The marked block, or nothing when none is marked.
    virtual std::optional<TextRange> block() = 0;
    virtual void markBlock(TextRange range) = 0;
    // Shows a text in the view's message line.
    virtual void showMessage(const std::string& text) = 0;
    // Asks about one occurrence, which is marked and has the cursor at its start;
    // returns a ReplaceAnswer.
    virtual int askReplace(const ReplaceQuestion& question) { return userInterface().askReplace(question); }
    // True when the running command was aborted (Escape): long searches stop.
    virtual bool aborted() { return false; }
};

}  // namespace zav
