#include "buffer/BufferLoader.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "buffer/FileError.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

constexpr int kProgressString = 79;          // "Loading %d%%"
constexpr int kUnicodeFileString = 238;      // title of the conversion question and report
constexpr int kConvertQuestionString = 239;  // "Convert it to the editor's character set?"
constexpr int kReplacedString = 221;         // "%d characters of %s ... replaced by "?" ..."
constexpr int kReadPartlyString = 222;       // "%s could not be read to its end ..."

// Finds lines longer than TextBuffer::kLongLine in a text that arrives in
// pieces; a line counts up to and including its '\n', an unterminated last
// line counts too.
class LongLineFinder {
public:
    void add(std::string_view piece)
    {
        for (;;) {
            const auto newline = piece.find('\n');
            const std::size_t length = newline == std::string_view::npos ? piece.size() : newline + 1;
            lineLength_ += length;
            if (lineLength_ > static_cast<std::size_t>(TextBuffer::kLongLine))
                found_ = true;
            if (newline == std::string_view::npos)
                return;
            lineLength_ = 0;
            piece.remove_prefix(length);
        }
    }
    bool found() const { return found_; }

private:
    std::size_t lineLength_ = 0;
    bool found_ = false;
};

}  // namespace

BufferLoader::BufferLoader(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, Kind kind)
    : Thread(kStackSize),
      buffer_(buffer),
      fileName_(std::move(fileName)),
      progress_(progress),
      kind_(kind),
      keepsBuffer_(registerBuffer(this, buffer))
{
    // Not blocking: opening a fifo would wait for a writer. Only regular files
    // are read (a device could be endless).
    file_.reset(::open(fileName_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info {};
    if (file_.valid() && (::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
        file_.close();
        errno = EISDIR;
    }
    if (!file_.valid()) {
        openError_ = errno;
        errorCode_ = FileError::kCannotOpen;
        return;
    }
    fileSize_ = static_cast<long long>(info.st_size);
}

BufferLoader::~BufferLoader()
{
    if (keepsBuffer_)
        releaseBuffers(this);
}

std::size_t BufferLoader::readChunk(char* data)
{
    std::size_t filled = 0;
    while (file_.valid() && filled < kChunkSize) {
        const ssize_t got = ::read(file_.get(), data + filled, kChunkSize - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            errorCode_ = FileError::kCannotRead;
            file_.close();
        }
    }
    return filled;
}

std::optional<AnsiConverter> BufferLoader::chooseConversion(std::string_view firstChunk)
{
    const int encoding = detectMark(firstChunk);
    if (encoding == Encoding::kAnsi)
        return std::nullopt;
    if (settings().askBeforeConverting.load() != 0) {
        const int answer = userInterface().showMessage(lookupString(kUnicodeFileString),
                                                       lookupString(kConvertQuestionString),
                                                       MessageBox::kWarningYesNo);
        if (answer == MessageBox::kAnswerNo)
            return std::nullopt;
    }
    return AnsiConverter(encoding, markByteOrder(firstChunk));
}

void BufferLoader::load()
{
    const auto chunk = std::make_unique<char[]>(kChunkSize);
    std::string_view piece(chunk.get(), readChunk(chunk.get()));
    long long bytesRead = static_cast<long long>(piece.size());

    // Asked before the write lock is taken: the user-interface thread may want
    // to paint this buffer while the question is up.
    std::optional<AnsiConverter> converter = chooseConversion(piece);
    int encoding = Encoding::kAnsi;
    if (converter) {
        encoding = detectMark(piece);
        piece = stripMark(piece);
    }

    if (kind_ == Kind::reload && errorCode_ == FileError::kCannotOpen) {
        // The file went away or became unreadable: the text stays, modified
        // flag and all, rather than turning into an empty, unmodified buffer.
        tellUser();
        return;
    }

    const EditOptions insertion =
        kind_ == Kind::visit ? EditOptions{.notifyViews = true, .notifyWindows = false, .recordUndo = false}
                             : kSilentEdit;
    LongLineFinder lines;
    {
        WriteAccess access(buffer_);
        const int slot = access.slot();
        if (kind_ == Kind::reload)
            buffer_.removeText(slot, 0, buffer_.size(), kSilentEdit);
        int shown = -1;
        showProgress(0, fileSize_, shown);

        std::string converted;
        const auto insert = [&](std::string_view text) {
            lines.add(text);
            if (buffer_.insertText(slot, buffer_.size(), text, insertion))
                return true;
            errorCode_ = FileError::kCannotRead;  // more text than a buffer holds
            return false;
        };
        bool inserting = true;
        long long accepted = bytesRead;  // bytes of the file that went in
        while (inserting && !piece.empty()) {
            if (converter) {
                converted.clear();
                converter->toAnsi(piece, converted);
                inserting = insert(converted);
            } else {
                inserting = insert(piece);
            }
            showProgress(bytesRead, fileSize_, shown);
            if (!inserting)
                accepted -= static_cast<long long>(piece.size());
            if (inserting) {
                piece = std::string_view(chunk.get(), readChunk(chunk.get()));
                bytesRead += static_cast<long long>(piece.size());
                accepted = bytesRead;
            }
        }
        if (converter) {
            converted.clear();
            converter->finish(converted);
            if (inserting)
                insert(converted);
            replaced_ = converter->replaced();
        }

        if (progress_ && kind_ != Kind::visit)
            progress_->clearMessage();
        buffer_.clearUndoHistory();
        buffer_.setModified(false);
        buffer_.setEncoding(encoding);
        buffer_.setFileTime(readFileTime(fileName_));
        buffer_.setPartlyLoaded(errorCode_ == FileError::kCannotRead, std::max(0LL, fileSize_ - accepted));
    }
    file_.close();
    buffer_.notifyLoaded(lines.found(), kind_ == Kind::reload);
    tellUser();
}

void BufferLoader::showProgress(long long bytesRead, long long fileSize, int& shown)
{
    if (!progress_ || kind_ == Kind::visit)
        return;
    long long percent = 0;
    if (fileSize > 0)
        percent = fileSize < 20000001 ? bytesRead * 100 / fileSize : bytesRead / (fileSize / 100);
    percent = std::min(percent, 100LL);
    if (percent % 10 == 0 && percent != shown) {
        shown = static_cast<int>(percent);
        progress_->setMessage(formatString(kProgressString, {shown}));
    }
}

void BufferLoader::tellUser() const
{
    if (replaced_ > 0)
        reportReplacedCharacters(fileName_, replaced_);
    if (errorCode_ == FileError::kCannotRead) {
        userInterface().showMessage(fileErrorText(errorCode_), formatString(kReadPartlyString, {fileName_}),
                                    MessageBox::kWarning);
    } else if (errorCode_ == FileError::kCannotOpen && openError_ != ENOENT) {
        // A missing file is a new one; any other reason the user must hear of.
        userInterface().showMessage(fileErrorText(errorCode_), fileName_, MessageBox::kWarning);
    }
}

void startBufferLoader(TextBuffer& buffer, std::string fileName, ProgressDisplay* progress, bool reload)
{
    auto loader = std::make_unique<BufferLoader>(buffer, std::move(fileName), progress,
                                                 reload ? BufferLoader::Kind::reload : BufferLoader::Kind::open);
    loader->setDeleteWhenDone(true);
    if (loader->start()) {
        loader.release();  // the thread owns it now
        return;
    }
    loader->load();
}

void reportReplacedCharacters(const std::string& fileName, std::size_t count)
{
    userInterface().showMessage(lookupString(kUnicodeFileString), formatString(kReplacedString, {count, fileName}),
                                MessageBox::kWarning);
}

}  // namespace zav
