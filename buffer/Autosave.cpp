#include "buffer/Autosave.h"

#include "platform/AtomicFile.h"
#include "buffer/BufferAccess.h"
#include "buffer/BufferRegistry.h"
#include "buffer/BufferSaving.h"
#include "buffer/FileError.h"
#include "platform/Paths.h"
#include "state/EditorSettings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace zav {

namespace {

constexpr std::string_view kCopyPrefix = "Autosaved_";
constexpr std::size_t kMaximumFileName = 255;  // bytes of one name in a directory
constexpr int kLongestInterval = 2000000;      // seconds; the wait counts milliseconds in an int
constexpr mode_t kCopyMode = 0600;

// '%' and '/' escaped, so that every path gives another name.
std::string escapedPath(std::string_view path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == '%')
            escaped += "%25";
        else if (c == '/')
            escaped += "%2F";
        else
            escaped += c;
    }
    return escaped;
}

// "Autosaved_" + text, shortened to fit a directory entry: then a hash of the
// buffer's name and the end of the text.
std::string copyFileName(std::string_view text, std::string_view bufferName)
{
    std::string name = std::string(kCopyPrefix) + std::string(text);
    if (name.size() <= kMaximumFileName)
        return name;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: stable from run to run
    for (const char c : bufferName)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    static constexpr std::string_view kDigits = "0123456789abcdef";
    name = kCopyPrefix;
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kDigits[(hash >> shift) & 0xF];
    name += '_';
    name += text.substr(text.size() - (kMaximumFileName - name.size()));
    return name;
}

// The copies this run has written, each with the buffer it belongs to.
class CopyTable {
public:
    // The copy name for the buffer's file: "Autosaved_" + the file name, unless
    // another buffer's copy has that name already.
    std::string claim(const TextBuffer& buffer, const std::string& directory, const std::string& bufferName)
    {
        std::lock_guard lock(mutex_);
        std::string copy = directory + copyFileName(platform::fileNamePart(bufferName), bufferName);
        if (const auto owner = owners_.find(copy); owner != owners_.end() && owner->second != &buffer)
            copy = directory + copyFileName(escapedPath(bufferName), bufferName);
        owners_[copy] = &buffer;
        return copy;
    }

    // Forgets the buffer's copies and returns their names.
    std::vector<std::string> release(const TextBuffer& buffer)
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> copies;
        for (auto entry = owners_.begin(); entry != owners_.end();) {
            if (entry->second == &buffer) {
                copies.push_back(entry->first);
                entry = owners_.erase(entry);
            } else {
                ++entry;
            }
        }
        return copies;
    }

private:
    std::mutex mutex_;
    std::map<std::string, const TextBuffer*> owners_;
};

// Never destroyed: buffers may be destroyed during the program's exit.
CopyTable& copyTable()
{
    static CopyTable* const table = new CopyTable;
    return *table;
}

bool belongsToFile(const std::string& name)
{
    return !name.empty() && name.front() != '*' && name.find('/') != std::string::npos;
}

// The autosave directory with its final '/', created (private) when missing;
// empty when there is none.
std::string autosaveDirectory()
{
    std::string directory = settings().autosaveDirectory.get();
    if (directory.empty())
        return {};
    if (directory.back() != '/')
        directory += '/';
    return platform::makeDirectories(directory, 0700) ? directory : std::string();
}

bool writeCopy(TextBuffer& buffer, const std::string& directory)
{
    const std::string name = buffer.name();
    if (!belongsToFile(name) || !buffer.modified())
        return false;
    std::unique_ptr<platform::AtomicFile> copy;
    {
        // Asked again under the slot: a buffer that was loading is modified
        // until its load ends.
        ReadAccess access(buffer);
        if (!buffer.modified())
            return false;
        copy = std::make_unique<platform::AtomicFile>(
            copyTable().claim(buffer, directory, name),
            platform::FilePermissions{.keepExisting = false, .mode = kCopyMode});
        if (!copy->open() || !writeEncodedText(buffer, *copy))
            return false;
    }
    return copy->commit();
}

}  // namespace

void AutosaveThread::run()
{
    for (;;) {
        const int seconds = std::clamp(settings().autosaveInterval.load(), 1, kLongestInterval);
        if (stop_.wait(seconds * 1000))
            return;
        autosaveBuffers();
    }
}

void startAutosave()
{
    static std::once_flag started;
    std::call_once(started, [] {
        auto thread = std::make_unique<AutosaveThread>();
        thread->setDeleteWhenDone(true);
        if (thread->start())
            thread.release();  // it lives as long as the process
    });
}

int autosaveBuffers()
{
    if (settings().autosave.load() == 0)
        return 0;
    const std::string directory = autosaveDirectory();
    if (directory.empty())
        return 0;
    int written = 0;
    bufferRegistry().forEachBuffer([&](TextBuffer& buffer) {
        // A copy of an unchanged buffer is not rewritten: the last one stays.
        if (writeCopy(buffer, directory))
            ++written;
    });
    return written;
}

void deleteAutosaveCopies(const TextBuffer& buffer)
{
    for (const std::string& copy : copyTable().release(buffer))
        ::unlink(copy.c_str());
}

}  // namespace zav
