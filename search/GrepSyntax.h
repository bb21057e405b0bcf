#pragma once

#include "buffer/Position.h"
#include "search/GrepMatch.h"

#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace zav {

// One element of a compiled pattern. A pattern is a chain of elements linked by
// their continuations: the element that must match right after this one. Matching
// is a backtracking walk in which every element, once it has matched, calls its
// continuation and returns the continuation's result.
//
// Results of run(): the end of a match of this element and its whole continuation
// (>= 0), or a failure code: kFail, or a skip hint ~k (below -1) saying that the
// element and its continuation cannot match at p or at any of the k - 1 positions
// after it. Elements of a fixed width pass their continuation's hints on; the
// others turn them into kFail, because a hint found after a stretch of variable
// width says nothing about the next start positions.
class GrepSyntax {
public:
    static constexpr Position kFail = -1;

    GrepSyntax() = default;
    GrepSyntax(const GrepSyntax&) = delete;
    GrepSyntax& operator=(const GrepSyntax&) = delete;
    // Frees the continuation chain one link after another, not recursively, so a
    // long chain cannot overflow the stack.
    virtual ~GrepSyntax();

    Position run(GrepMatch& match, Position p)
    {
        if (!match.enter())
            return kFail;
        const Position result = matchAt(match, p);
        match.leave();
        return result;
    }

    // Writes this element and its continuation in the diagnostic format, walking
    // the chain in a loop.
    void dump(std::ostream& out) const;
    // Lets a group's next match keep the start it has recorded (a repetition of a
    // group spans from its first repetition to its last); others ignore it.
    virtual void resetGroup() {}

    // The bytes this element matches when it matches exactly one byte (and
    // nothing else); none for every other kind of element.
    virtual std::optional<std::bitset<256>> singleBytes() const { return std::nullopt; }

    GrepSyntax* next() const { return next_.get(); }
    void setNext(std::unique_ptr<GrepSyntax> next) { next_ = std::move(next); }

protected:
    virtual Position matchAt(GrepMatch& match, Position p) = 0;
    // Writes this element alone; false when the dump ends here (the single-byte
    // elements and the anchors write nothing and end it).
    virtual bool dumpSelf(std::ostream& out) const = 0;
    // The continuation's result at p, or p itself at the end of the chain.
    Position continueAt(GrepMatch& match, Position p) { return next_ ? next_->run(match, p) : p; }

private:
    std::unique_ptr<GrepSyntax> next_;
};

// A literal text, compared backwards from its last byte so that a mismatch can
// tell how far the text may move on (the last-occurrence rule).
class GrepString final : public GrepSyntax {
public:
    explicit GrepString(std::string text);
    bool dumpSelf(std::ostream& out) const override;
    const std::string& text() const { return text_; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;

private:
    std::string text_;
    // One more than the highest index of each byte in the text, -1 when absent.
    std::array<Position, 256> lastOccurrence_;
};

// One given byte.
class GrepChar final : public GrepSyntax {
public:
    explicit GrepChar(unsigned char value) : value_(value) {}
    bool dumpSelf(std::ostream&) const override { return false; }
    std::optional<std::bitset<256>> singleBytes() const override { return std::bitset<256>().set(value_); }
    unsigned char value() const { return value_; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;

private:
    unsigned char value_;
};

// Any one byte, a line break included.
class GrepAnyChar final : public GrepSyntax {
public:
    bool dumpSelf(std::ostream&) const override { return false; }
    std::optional<std::bitset<256>> singleBytes() const override { return std::bitset<256>().set(); }

protected:
    Position matchAt(GrepMatch& match, Position p) override;
};

// One byte of a set.
class GrepGroup final : public GrepSyntax {
public:
    using Members = std::bitset<256>;
    explicit GrepGroup(const Members& members) : members_(members) {}
    bool dumpSelf(std::ostream& out) const override;
    std::optional<std::bitset<256>> singleBytes() const override { return members_; }
    const Members& members() const { return members_; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;

private:
    Members members_;
};

// The beginning of a line: position 0, or just after a '\n'. Consumes nothing.
class GrepBOL final : public GrepSyntax {
public:
    bool dumpSelf(std::ostream&) const override { return false; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;
};

// The end of a line, which consumes the line break: "\n" or "\r\n".
class GrepEOL final : public GrepSyntax {
public:
    bool dumpSelf(std::ostream&) const override { return false; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;
};

// A parenthesised group: matches its inner chain once (the first result of the
// inner chain is taken and never retried) and records the range as its sub-match.
class GrepParen final : public GrepSyntax {
public:
    GrepParen(std::unique_ptr<GrepSyntax> inner, int index) : inner_(std::move(inner)), index_(index) {}
    bool dumpSelf(std::ostream& out) const override;
    void resetGroup() override { fresh_ = false; }
    int index() const { return index_; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;

private:
    std::unique_ptr<GrepSyntax> inner_;
    int index_;
    // Set after every match: the next match starts a new range, unless a
    // repetition clears the flag first to extend the range it has.
    bool fresh_ = true;
};

// Zero or more repetitions of an element, greedy: the continuation is tried after
// every repetition, and the match ending after the most repetitions wins. A
// repetition that consumes nothing ends the loop, so nothing repeats for ever.
class GrepZeroOrMore : public GrepSyntax {
public:
    explicit GrepZeroOrMore(std::unique_ptr<GrepSyntax> element) : element_(std::move(element)) {}
    bool dumpSelf(std::ostream& out) const override;
    const GrepSyntax& element() const { return *element_; }
    // Whether at least one repetition is needed.
    virtual bool needsOne() const { return false; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;
    // The loop from p; with keepStart the element's group keeps the start of a
    // repetition already made.
    Position repeat(GrepMatch& match, Position p, bool keepStart);
    void dumpAs(std::ostream& out, const char* name) const;

    std::unique_ptr<GrepSyntax> element_;
};

// One or more repetitions of an element.
class GrepOneOrMore final : public GrepZeroOrMore {
public:
    using GrepZeroOrMore::GrepZeroOrMore;
    bool dumpSelf(std::ostream& out) const override;
    bool needsOne() const override { return true; }

protected:
    Position matchAt(GrepMatch& match, Position p) override;
};

// Two alternatives, each a chain: the left one if it matches, else the right one.
// The left chain may be empty. An alternative always ends its chain (it takes
// everything to the end of its pattern or group), so it has no continuation.
class GrepOr final : public GrepSyntax {
public:
    GrepOr(std::unique_ptr<GrepSyntax> left, std::unique_ptr<GrepSyntax> right)
        : left_(std::move(left)), right_(std::move(right))
    {
    }
    bool dumpSelf(std::ostream& out) const override;

protected:
    Position matchAt(GrepMatch& match, Position p) override;

private:
    std::unique_ptr<GrepSyntax> left_;
    std::unique_ptr<GrepSyntax> right_;
};

}  // namespace zav
