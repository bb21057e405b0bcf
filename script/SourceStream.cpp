#include "script/SourceStream.h"

namespace zav {

namespace {

constexpr int kTabWidth = 8;

}  // namespace

SourceStream SourceStream::fromString(std::string_view text)
{
    SourceStream stream(Kind::String, {});
    stream.text_ = text;
    return stream;
}

SourceStream SourceStream::fromFile(std::string path)
{
    SourceStream stream(Kind::File, std::move(path));
    platform::SourceContents contents = platform::readSourceContents(stream.path_, kMaximumFileSize, kReadTimeout);
    // A directory, a read error or a source without end is treated like a file that
    // could not be opened rather than compiling half of it.
    stream.readResult_ = contents.result;
    stream.contents_.assign(contents.bytes.begin(), contents.bytes.end());
    stream.text_ = std::string_view(stream.contents_.data(), stream.contents_.size());
    return stream;
}

int SourceStream::readChar()
{
    if (position_ >= text_.size())
        return kEnd;
    const int ch = static_cast<unsigned char>(text_[position_++]);
    previousColumn_ = column_;
    if (ch == '\n') {
        ++line_;
        column_ = 1;
    } else if (ch == '\t') {
        column_ = (column_ - 1) / kTabWidth * kTabWidth + kTabWidth + 1;
    } else {
        ++column_;
    }
    return ch;
}

void SourceStream::unreadChar(int ch)
{
    if (ch == kEnd || position_ == 0)
        return;
    --position_;
    if (ch == '\n') {
        --line_;
        column_ = previousColumn_;
    } else if (ch == '\t') {
        column_ = previousColumn_;
    } else {
        --column_;
    }
}

}  // namespace zav
