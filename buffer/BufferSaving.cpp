#include "buffer/BufferSaving.h"

#include "base/UserInterface.h"
#include "buffer/BufferAccess.h"
#include "buffer/Encoding.h"
#include "buffer/FileError.h"
#include "platform/AtomicFile.h"
#include "platform/FileDescriptor.h"
#include "platform/InPlaceFile.h"
#include "platform/Paths.h"
#include "state/EditorSettings.h"
#include "state/StringTable.h"

#include <cerrno>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zav {

namespace {

constexpr std::size_t kCopyPiece = 256 * 1024;
constexpr int kNotSavedString = 159;           // "The file was not saved"
constexpr int kCutShortString = 223;           // "%s was loaded only in part: %d bytes ... Save all the same?"
constexpr int kCutShortUnknownString = 224;    // the same when the missing length is not known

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

// Copies the file to the backup name, replacing an older backup whole and synced;
// the copy gets the file's permission bits. The backup name is the editor's own
// choice, not a file the user opened: whatever stands there (a link planted in a
// shared directory, say) is replaced itself and never followed. False when
// anything failed.
bool copyToBackup(const std::string& fileName)
{
    const platform::FileDescriptor source(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!source.valid())
        return false;
    struct stat info {};
    bool copied = ::fstat(source.get(), &info) == 0 && S_ISREG(info.st_mode);
    if (copied) {
        platform::AtomicFile backup(backupName(fileName), {.keepExisting = false, .mode = info.st_mode & 07777},
                                    platform::LinkPolicy::replace);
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

bool sameFile(const std::string& one, const std::string& other)
{
    struct stat first {};
    struct stat second {};
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A buffer that holds only part of its file cuts the file short when it is saved
// over it: only the user's explicit yes lets that happen.
bool userAgreesToCut(const TextBuffer& buffer, const std::string& name)
{
    const long long missing = buffer.bytesLeftOut();
    const std::string question = missing > 0 ? formatString(kCutShortString, {name, missing})
                                             : formatString(kCutShortUnknownString, {name});
    return userInterface().showMessage(lookupString(kNotSavedString), question, MessageBox::kWarningYesNo) ==
           MessageBox::kAnswerYes;
}

// The way to write the file: replaced whole by a new file when that keeps all it
// is, else rewritten in place once its old bytes are safe (in keptCopy, the
// backup just made, or a copy of its own). Nothing when it cannot be written.
std::unique_ptr<platform::OutputFile> openForSaving(const std::string& name, const std::string& keptCopy)
{
    const std::string file = platform::followLinks(name);
    if (!file.empty() && platform::replacingLosesTheFile(file)) {
        auto inPlace = std::make_unique<platform::InPlaceFile>(file, keptCopy, platform::userConfigDirectory());
        if (!inPlace->open())
            return nullptr;
        return inPlace;
    }
    auto replacement = std::make_unique<platform::AtomicFile>(name);
    if (!replacement->open())
        return nullptr;
    return replacement;
}

// The whole save; askBeforeCutting: the buffer's name is the file it was partly
// loaded from.
int save(TextBuffer& buffer, bool askBeforeCutting)
{
    const std::string name = buffer.name();
    if (!isFileName(name))
        return FileError::kCannotOpen;
    if (askBeforeCutting && buffer.partlyLoaded() && !userAgreesToCut(buffer, name))
        return FileError::kCancelled;
    const bool backedUp = settings().backupfiles.load() != 0 && copyToBackup(name);

    const std::unique_ptr<platform::OutputFile> file = openForSaving(name, backedUp ? backupName(name) : "");
    if (!file)
        return FileError::kCannotOpen;
    std::uint64_t savedEdit = 0;
    {
        ReadAccess access(buffer);
        savedEdit = buffer.editCount();
        if (!writeEncodedText(buffer, *file))
            return FileError::kCannotWrite;
    }
    if (!file->commit())
        return FileError::kCannotWrite;
    buffer.setPartlyLoaded(false);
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

}  // namespace

std::string backupName(std::string_view fileName)
{
    const std::string_view file = platform::fileNamePart(fileName);
    const auto dot = file.rfind('.');
    const std::size_t stem = dot == std::string_view::npos || dot == 0 ? fileName.size()
                                                                        : fileName.size() - file.size() + dot;
    return std::string(fileName.substr(0, stem)) + ".BAK";
}

bool writeEncodedText(TextBuffer& buffer, platform::OutputFile& file)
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
    return save(buffer, true);
}

int saveBufferAs(TextBuffer& buffer, std::string_view fileName, int encoding)
{
    const std::string oldName = buffer.name();
    const int oldEncoding = buffer.encoding();
    const std::string newName = platform::fullPath(fileName);
    const bool sameName = newName == oldName || sameFile(newName, oldName);
    buffer.setName(newName);
    buffer.setEncoding(encoding);
    if (const int error = save(buffer, sameName)) {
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
