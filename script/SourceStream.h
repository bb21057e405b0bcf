#pragma once

#include "platform/FileContents.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// Delivers the characters of one piece of Z source one at a time, counting lines and
// columns as it goes, so that tokens and errors carry their position. A string
// source reads a text the caller keeps alive; a file source reads a file (all at
// once, when the stream is made) and keeps its path, so that included files can be
// found relative to it and loaders can name the file in messages.
//
// Positions: line and column of the next character, both from 1. A line feed starts
// a new line at column 1; a tab moves to the next tab stop (columns 1, 9, 17, ...);
// every other character advances the column by one. Only the character read last
// can be unread exactly.
//
// A file source may also be a pipe (a script given as `<(command)`), but never one
// without end: it is read up to kMaximumFileSize bytes, and a source that is not a
// regular file must have ended within kReadTimeout.
class SourceStream {
public:
    enum class Kind { String = 1, File = 2 };

    // readChar's value at the end of the source.
    static constexpr int kEnd = -1;
    // Scripts are written by people; a larger source is refused rather than read.
    static constexpr std::size_t kMaximumFileSize = 1024 * 1024;
    static constexpr std::chrono::milliseconds kReadTimeout{2000};

    static SourceStream fromString(std::string_view text);
    static SourceStream fromFile(std::string path);

    SourceStream(SourceStream&&) = default;
    SourceStream& operator=(SourceStream&&) = default;
    SourceStream(const SourceStream&) = delete;
    SourceStream& operator=(const SourceStream&) = delete;

    // The next byte (0 to 255), or kEnd at the end; the end leaves the position alone.
    int readChar();
    // Steps back over ch, the character read last; kEnd is ignored, and so is an
    // unread at the start of the source.
    void unreadChar(int ch);
    bool atEnd() const { return position_ >= text_.size(); }

    int line() const { return line_; }
    int column() const { return column_; }

    Kind kind() const { return kind_; }
    // The path of a file source ("" for a string source).
    const std::string& path() const { return path_; }
    // False for a file source whose file could not be opened or read: it has no
    // characters.
    bool isOpen() const { return readResult_ == platform::ReadResult::Read; }
    // Why a file source has no characters.
    platform::ReadResult readResult() const { return readResult_; }

private:
    SourceStream(Kind kind, std::string path) : kind_(kind), path_(std::move(path)) {}

    Kind kind_;
    std::string path_;
    platform::ReadResult readResult_ = platform::ReadResult::Read;
    // A file's bytes live in contents_; its buffer survives a move, so text_ stays valid.
    std::vector<char> contents_;
    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
    int column_ = 1;
    int previousColumn_ = 1;
};

}  // namespace zav
