#pragma once

#include "buffer/Position.h"
#include "buffer/BufferReader.h"
#include "buffer/TextBuffer.h"
#include "script/StackGuard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zav {

// The range of one parenthesised group of the last match; -1 and -1 when the
// group took no part in it.
struct SubMatch {
    Position start = -1;
    Position end = -1;

    bool matched() const { return start >= 0; }
    friend bool operator==(const SubMatch&, const SubMatch&) = default;
};

// What one search walks over and what it keeps while walking: the bytes (a string
// in memory, or a buffer read through the caller's read slot), the end of the
// range, the group ranges, and the bounds that keep hostile patterns from
// overflowing the stack or running for ever.
class GrepMatch {
public:
    // Elements may call each other this deep, and never closer than
    // kStackReserve bytes to the end of the thread's stack; a deeper walk stops
    // the search.
    static constexpr int kMaxDepth = 1000;
    static constexpr std::size_t kStackReserve = 64 * 1024;
    // The abort check runs once per this many element steps.
    static constexpr std::uint32_t kStepsPerCheck = 1u << 16;

    GrepMatch(const char* text, Position end, std::vector<SubMatch>& subMatches,
              const std::function<bool()>& abortCheck)
        : text_(text), end_(end), subMatches_(subMatches), abortCheck_(abortCheck), stackFloor_(findStackFloor())
    {
    }
    GrepMatch(TextBuffer& buffer, int slot, Position end, std::vector<SubMatch>& subMatches,
              const std::function<bool()>& abortCheck)
        : reader_(std::in_place, buffer, slot), end_(end), subMatches_(subMatches), abortCheck_(abortCheck),
          stackFloor_(findStackFloor())
    {
    }

    Position end() const { return end_; }
    // The byte at p, as an unsigned value; p must lie below end().
    unsigned char at(Position p) const
    {
        return text_ ? static_cast<unsigned char>(text_[p]) : reader_->at(p);
    }

    std::vector<SubMatch>& subMatches() { return subMatches_; }
    // Room for the repetitions to keep copies of the group ranges while they
    // backtrack; used as a stack.
    std::vector<SubMatch>& saved() { return saved_; }

    // Whether the walk was stopped (aborted, or too deep) and every element must
    // fail at once.
    bool stopped() const { return stopped_; }

    // Entering and leaving one element's step. enter() is false when the walk
    // must stop; leave() is called only after a true enter().
    bool enter()
    {
        if (stopped_)
            return false;
        if (++depth_ > kMaxDepth || ((depth_ & 15) == 0 && frameAddress() < stackFloor_) ||
            (++steps_ % kStepsPerCheck == 0 && abortCheck_ && abortCheck_())) {
            stopped_ = true;
            --depth_;
            return false;
        }
        return true;
    }
    void leave() { --depth_; }

private:
    static std::uintptr_t frameAddress() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }
    // The lowest frame address the walk may reach; 0 when the stack is unknown.
    static std::uintptr_t findStackFloor()
    {
        const std::size_t room = StackGuard::room();
        if (room == SIZE_MAX)
            return 0;
        return frameAddress() - room + std::min(room, kStackReserve);
    }

    const char* text_ = nullptr;
    mutable std::optional<BufferReader> reader_;
    Position end_;
    std::vector<SubMatch>& subMatches_;
    std::vector<SubMatch> saved_;
    const std::function<bool()>& abortCheck_;
    const std::uintptr_t stackFloor_;
    int depth_ = 0;
    std::uint32_t steps_ = 0;
    bool stopped_ = false;
};

}  // namespace zav
