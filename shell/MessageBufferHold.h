#pragma once

namespace zav {

class TextBuffer;

// A hold on the message buffer "*messages*" for as long as the object lives: the
// one the message collector made, or a new one when there is none yet. It is a
// base of the docked message window placed before the edit control, so that the
// buffer is taken before the control is made and let go only after it has gone.
class MessageBufferHold {
public:
    MessageBufferHold();
    ~MessageBufferHold();
    MessageBufferHold(const MessageBufferHold&) = delete;
    MessageBufferHold& operator=(const MessageBufferHold&) = delete;

    TextBuffer& messageBuffer() const { return buffer_; }

private:
    TextBuffer& buffer_;
};

}  // namespace zav
