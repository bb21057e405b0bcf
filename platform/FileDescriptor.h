#pragma once

#include <utility>

#include <unistd.h>

namespace zav::platform {

// Owns an open file descriptor and closes it when the scope ends.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    ~FileDescriptor() { close(); }

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }

    // Takes over another descriptor, closing the one held before.
    void reset(int descriptor = -1)
    {
        close();
        descriptor_ = descriptor;
    }

    // Gives the descriptor up without closing it.
    int release() { return std::exchange(descriptor_, -1); }

    // Closes now; false when the close reported an error (it may report a late
    // write error, so writers check it).
    bool close()
    {
        if (descriptor_ < 0)
            return true;
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_ = -1;
};

}  // namespace zav::platform
