#include "buffer/BufferSaving.h"

#include "buffer/BufferAccess.h"
#include "buffer/Encoding.h"
#include "buffer/FileError.h"
#include "platform/FileDescriptor.h"
#include "platform/Paths.h"
#include "state/EditorSettings.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

constexpr std::size_t kCopyPiece = 256 * 1024;

std::mutex hookMutex;
std::function<void(TextBuffer&)>& syntaxCheckHook()
{
    static std::function<void(TextBuffer&)> hook;
    return hook;
}

void runSyntaxCheck(TextBuffer& buffer)
{
    std::function<void(TextBuffer&)> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = syntaxCheckHook();
    }
    if (hook)
        hook(buffer);
}

// Copies the file to the backup name, replacing an older backup whole; the
// copy gets the file's permission bits. False when anything failed.
bool copyToBackup(const std::string& fileName)
{
    const platform::FileDescriptor source(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!source.valid())
        return false;
    struct stat info {};
    bool copied = ::fstat(source.get(), &info) == 0 && S_ISREG(info.st_mode);
    if (copied) {
        platform::AtomicFile backup(backupName(fileName), {.keepExisting = false, .mode = info.st_mode & 07777});
        copied = backup.open();
        const auto piece = std::make_unique<char[]>(kCopyPiece);
        while (copied) {
            const ssize_t got = ::read(source.get(), piece.get(), kCopyPiece);
            if (got == 0)
                break;
            if (got < 0 && errno == EINTR)
                continue;
            copied = got > 0 && backup.write(std::string_view(piece.get(), static_cast<std::size_t>(got)));
        }
        copied = copied && backup.commit();
    }
    return copied;
}

bool isFileName(std::string_view name)
{
    return !name.empty() && name.front() != '*';
}

}  // namespace

std::string backupName(std::string_view fileName)
{
    const std::string_view file = platform::fileNamePart(fileName);
    const auto dot = file.rfind('.');
    const std::size_t stem = dot == std::string_view::npos || dot == 0 ? fileName.size()
                                                                        : fileName.size() - file.size() + dot;
    return std::string(fileName.substr(0, stem)) + ".BAK";
}

bool writeEncodedText(TextBuffer& buffer, platform::AtomicFile& file)
{
    const int encoding = buffer.encoding();
    bool written = file.write(buffer.byteOrderMark());
    std::string converted;
    BlockCursor cursor;
    for (auto block = buffer.firstBlockForWriting(cursor); written && block; block = buffer.nextBlockForWriting(cursor)) {
        if (encoding == Encoding::kAnsi) {
            written = file.write(*block);
        } else {
            converted.clear();
            fromAnsi(*block, encoding, converted);
            written = file.write(converted);
        }
    }
    return written;
}

int saveBuffer(TextBuffer& buffer)
{
    const std::string name = buffer.name();
    if (!isFileName(name))
        return FileError::kCannotOpen;
    if (settings().backupfiles.load() != 0)
        copyToBackup(name);

    platform::AtomicFile file(name);
    if (!file.open())
        return FileError::kCannotOpen;
    std::uint64_t savedEdit = 0;
    {
        ReadAccess access(buffer);
        savedEdit = buffer.editCount();
        if (!writeEncodedText(buffer, file))
            return FileError::kCannotWrite;
    }
    if (!file.commit())
        return FileError::kCannotWrite;
    {
        // The text on disk is the buffer's only if nobody edited it meanwhile;
        // the write lock keeps edits out between the test and the marking.
        WriteAccess access(buffer, false);
        if (buffer.editCount() == savedEdit)
            buffer.setModified(false, true);
    }
    buffer.setFileTime(readFileTime(name));
    runSyntaxCheck(buffer);
    return FileError::kNone;
}

int saveBufferAs(TextBuffer& buffer, std::string_view fileName, int encoding)
{
    const std::string oldName = buffer.name();
    const int oldEncoding = buffer.encoding();
    buffer.setName(platform::fullPath(fileName));
    buffer.setEncoding(encoding);
    if (const int error = saveBuffer(buffer)) {
        buffer.setName(oldName);
        buffer.setEncoding(oldEncoding);
        return error;
    }
    buffer.notifyNameChanged();
    return FileError::kNone;
}

void setSyntaxCheckHook(std::function<void(TextBuffer&)> hook)
{
    std::lock_guard lock(hookMutex);
    syntaxCheckHook() = std::move(hook);
}

}  // namespace zav
