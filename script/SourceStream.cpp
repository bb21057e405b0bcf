#include "script/SourceStream.h"

#include <cstdio>
#include <memory>

namespace zav {

namespace {

constexpr int kTabWidth = 8;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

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
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(stream.path_.c_str(), "rb"));
    if (!file) {
        stream.open_ = false;
        return stream;
    }
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        stream.contents_.insert(stream.contents_.end(), chunk, chunk + got);
    if (std::ferror(file.get())) {
        // A directory, or a read error: treat it like a file that could not be opened
        // rather than compiling half of it.
        stream.open_ = false;
        stream.contents_.clear();
    }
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
