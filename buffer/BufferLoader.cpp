#include "buffer/BufferLoader.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "buffer/ByteScan.h"
#include "buffer/FileError.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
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

}  // namespace

// One load under way.
struct BufferLoader::Run {
    int slot = -1;  // the writer's
    EditOptions options;
    long long bytesRead = 0;
    long long accepted = 0;  // bytes of the file that went in
    int shown = -1;          // the percentage in the progress bar
    LongLineFinder lines{static_cast<std::size_t>(TextBuffer::kLongLine)};
};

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

std::size_t BufferLoader::readInto(char* data, std::size_t size)
{
    std::size_t filled = 0;
    while (file_.valid() && filled < size) {
        const ssize_t got = ::read(file_.get(), data + filled, size - filled);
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
    std::string_view piece(chunk.get(), readInto(chunk.get(), kChunkSize));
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
    Run run{.options = insertion};
    {
        WriteAccess access(buffer_);
        run.slot = access.slot();
        if (kind_ == Kind::reload)
            buffer_.removeText(run.slot, 0, buffer_.size(), kSilentEdit);
        showProgress(run);
        run.bytesRead = bytesRead;
        buffer_.prepareAppend(static_cast<std::size_t>(std::max(fileSize_, bytesRead)));
        if (converter) {
            convertRest(run, *converter, piece, chunk.get());
            replaced_ = converter->replaced();
        } else if (append(run, piece)) {
            run.accepted = run.bytesRead;
            readRest(run);
        }
        buffer_.finishAppend();

        if (progress_ && kind_ != Kind::visit)
            progress_->clearMessage();
        buffer_.clearUndoHistory();
        buffer_.setModified(false);
        buffer_.setEncoding(encoding);
        buffer_.setFileTime(readFileTime(fileName_));
        buffer_.setPartlyLoaded(errorCode_ == FileError::kCannotRead, std::max(0LL, fileSize_ - run.accepted));
    }
    file_.close();
    buffer_.notifyLoaded(run.lines.found(), kind_ == Kind::reload);
    tellUser();
}

bool BufferLoader::append(Run& run, std::string_view text)
{
    run.lines.add(text);
    while (!text.empty()) {
        const std::span<char> room = buffer_.appendRoom(run.slot, text.size());
        const std::size_t length = std::min(room.size(), text.size());
        std::memcpy(room.data(), text.data(), length);
        if (!buffer_.appendFromRoom(run.slot, static_cast<Position>(length), run.options)) {
            errorCode_ = FileError::kCannotRead;  // more text than a buffer holds
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

void BufferLoader::convertRest(Run& run, AnsiConverter& converter, std::string_view piece, char* chunk)
{
    std::string converted;
    while (!piece.empty()) {
        converted.clear();
        converter.toAnsi(piece, converted);
        if (!append(run, converted))
            return;
        run.accepted = run.bytesRead;
        showProgress(run);
        piece = std::string_view(chunk, readInto(chunk, kChunkSize));
        run.bytesRead += static_cast<long long>(piece.size());
    }
    converted.clear();
    converter.finish(converted);
    append(run, converted);
}

void BufferLoader::readRest(Run& run)
{
    // Pieces of a tenth of the file at most, so that progress passes every step.
    const auto pieceLimit = static_cast<std::size_t>(std::max<long long>(kChunkSize, fileSize_ / 10));
    for (;;) {
        showProgress(run);
        const std::span<char> room = buffer_.appendRoom(run.slot, pieceLimit);
        const std::size_t length = readInto(room.data(), room.size());
        if (length == 0)
            return;
        run.bytesRead += static_cast<long long>(length);
        run.lines.add(std::string_view(room.data(), length));
        if (!buffer_.appendFromRoom(run.slot, static_cast<Position>(length), run.options)) {
            errorCode_ = FileError::kCannotRead;  // more text than a buffer holds
            return;
        }
        run.accepted = run.bytesRead;
    }
}

void BufferLoader::showProgress(Run& run)
{
    if (!progress_ || kind_ == Kind::visit)
        return;
    long long percent = 0;
    if (fileSize_ > 0)
        percent = fileSize_ < 20000001 ? run.bytesRead * 100 / fileSize_ : run.bytesRead / (fileSize_ / 100);
    percent = std::min(percent, 100LL);
    // Pieces are at most a tenth of the file, so every step of ten is passed.
    percent -= percent % 10;
    if (percent != run.shown) {
        run.shown = static_cast<int>(percent);
        progress_->setMessage(formatString(kProgressString, {run.shown}));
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
