#include "search/GrepSyntax.h"

#include <algorithm>
#include <cstddef>

namespace zav {

namespace {

// A failure found after a stretch of variable width carries no skip hint.
Position withoutHint(Position result)
{
    return result < GrepSyntax::kFail ? GrepSyntax::kFail : result;
}

}  // namespace

void GrepSyntax::dump(std::ostream& out) const
{
    for (const GrepSyntax* element = this; element && element->dumpSelf(out); element = element->next()) {
    }
}

GrepSyntax::~GrepSyntax()
{
    std::unique_ptr<GrepSyntax> link = std::move(next_);
    while (link) {
        std::unique_ptr<GrepSyntax> after = std::move(link->next_);
        link = std::move(after);
    }
}

// --- GrepString ----------------------------------------------------------------

GrepString::GrepString(std::string text) : text_(std::move(text))
{
    lastOccurrence_.fill(-1);
    for (std::size_t i = 0; i < text_.size(); ++i)
        lastOccurrence_[static_cast<unsigned char>(text_[i])] = static_cast<Position>(i + 1);
}

Position GrepString::matchAt(GrepMatch& match, Position p)
{
    const auto length = static_cast<Position>(text_.size());
    if (length > match.end() - p)
        return kFail;
    for (Position i = 0; i < length; ++i) {
        const Position index = length - 1 - i;
        const unsigned char byte = match.at(p + index);
        if (byte != static_cast<unsigned char>(text_[static_cast<std::size_t>(index)])) {
            const Position last = lastOccurrence_[byte];
            const Position shift = last < 0 ? length - i : (length - i) - last;
            return ~std::max<Position>(shift, 1);
        }
    }
    return continueAt(match, p + length);
}

bool GrepString::dumpSelf(std::ostream& out) const
{
    out << "GrepString: '" << text_ << "'\n";
    return true;
}

// --- Single bytes and line anchors ------------------------------------------------

Position GrepChar::matchAt(GrepMatch& match, Position p)
{
    if (p >= match.end() || match.at(p) != value_)
        return kFail;
    return continueAt(match, p + 1);
}

Position GrepAnyChar::matchAt(GrepMatch& match, Position p)
{
    if (p >= match.end())
        return kFail;
    return continueAt(match, p + 1);
}

Position GrepGroup::matchAt(GrepMatch& match, Position p)
{
    if (p >= match.end() || !members_.test(match.at(p)))
        return kFail;
    return continueAt(match, p + 1);
}

bool GrepGroup::dumpSelf(std::ostream& out) const
{
    out << "GrepGroup: \n";
    return true;
}

Position GrepBOL::matchAt(GrepMatch& match, Position p)
{
    if (p >= match.end() || (p > 0 && match.at(p - 1) != '\n'))
        return kFail;
    return continueAt(match, p);
}

Position GrepEOL::matchAt(GrepMatch& match, Position p)
{
    if (p >= match.end())
        return kFail;
    const unsigned char byte = match.at(p);
    if (byte == '\n')
        return withoutHint(continueAt(match, p + 1));
    if (byte == '\r' && p + 1 < match.end() && match.at(p + 1) == '\n')
        return withoutHint(continueAt(match, p + 2));
    return kFail;
}

// --- GrepParen -------------------------------------------------------------------

Position GrepParen::matchAt(GrepMatch& match, Position p)
{
    // The flag is taken whether or not the group matches, so a repetition that
    // ended with a failed try leaves the next one a fresh start.
    const bool extend = !fresh_;
    fresh_ = true;
    const Position innerEnd = inner_->run(match, p);
    if (innerEnd < 0)
        return kFail;
    const auto index = static_cast<std::size_t>(index_);
    const SubMatch before = match.subMatches()[index];
    SubMatch range = extend ? before : SubMatch{};
    if (range.start < 0)
        range.start = p;
    range.end = innerEnd;
    match.subMatches()[index] = range;
    const Position result = continueAt(match, innerEnd);
    if (result < 0) {
        // The group took no part after all: its range goes back to what it was.
        match.subMatches()[index] = before;
        return kFail;
    }
    return result;
}

bool GrepParen::dumpSelf(std::ostream& out) const
{
    out << "GrepParen: {\n";
    inner_->dump(out);
    out << "}\n";
    return true;
}

// --- Repetitions -------------------------------------------------------------------

Position GrepZeroOrMore::matchAt(GrepMatch& match, Position p)
{
    return repeat(match, p, false);
}

Position GrepOneOrMore::matchAt(GrepMatch& match, Position p)
{
    return repeat(match, p, true);
}

// Greedy with backtracking into the continuation: after every repetition the
// continuation is tried, and the last boundary at which it matched gives the
// result. The group ranges are copied aside at that success (later tries may
// overwrite them) and at entry (to put back when nothing matched).
Position GrepZeroOrMore::repeat(GrepMatch& match, Position p, bool atLeastOne)
{
    const int minimum = atLeastOne ? 1 : 0;
    std::vector<SubMatch>& saved = match.saved();
    const std::size_t groups = match.subMatches().size();
    const std::size_t base = saved.size();
    const auto keep = [&](std::size_t region) {
        std::copy(match.subMatches().begin(), match.subMatches().end(),
                  saved.begin() + static_cast<std::ptrdiff_t>(base + region * groups));
    };
    const auto restore = [&](std::size_t region) {
        const auto from = saved.begin() + static_cast<std::ptrdiff_t>(base + region * groups);
        std::copy(from, from + static_cast<std::ptrdiff_t>(groups), match.subMatches().begin());
        saved.resize(base);
    };
    saved.resize(base + 2 * groups);
    keep(0);

    GrepSyntax* const continuation = next();
    Position position = p;
    Position best = kFail;
    Position skipUntil = p;  // a continuation's skip hint rules out tries below this
    Position firstFailure = kFail;
    int repetitions = 0;
    bool last = false;
    for (;;) {
        if (continuation && repetitions >= minimum && position >= skipUntil) {
            const Position result = continuation->run(match, position);
            if (result >= 0) {
                best = result;
                keep(1);
            } else if (result < kFail) {
                skipUntil = position + ~result;
            }
        }
        if (last || match.stopped() || position >= match.end())
            break;
        if (repetitions > 0)
            element_->resetGroup();
        const Position after = element_->run(match, position);
        if (after < 0) {
            if (repetitions == 0)
                firstFailure = after;
            break;
        }
        ++repetitions;
        if (after == position) {
            // A repetition that consumed nothing would repeat for ever: the
            // continuation gets one try here unless it has had it already.
            if (repetitions > minimum)
                break;
            last = true;
        }
        position = after;
    }

    if (!continuation) {
        if (repetitions < minimum) {
            restore(0);
            return firstFailure;
        }
        saved.resize(base);
        return position;
    }
    if (best < 0) {
        restore(0);
        return repetitions < minimum ? firstFailure : kFail;
    }
    restore(1);
    return best;
}

void GrepZeroOrMore::dumpAs(std::ostream& out, const char* name) const
{
    out << name << ": {\n";
    element_->dump(out);
    out << "}\n";
}

bool GrepZeroOrMore::dumpSelf(std::ostream& out) const
{
    dumpAs(out, "GrepZeroOrMore");
    return true;
}

bool GrepOneOrMore::dumpSelf(std::ostream& out) const
{
    dumpAs(out, "GrepOneOrMore");
    return true;
}

// --- GrepOr ----------------------------------------------------------------------

Position GrepOr::matchAt(GrepMatch& match, Position p)
{
    if (!left_)
        return right_->run(match, p);
    const Position left = left_->run(match, p);
    if (left >= 0)
        return left;
    const Position right = right_->run(match, p);
    if (right >= 0)
        return right;
    // Neither matches here: the shorter of the two skips holds for both.
    return std::max(left, right);
}

bool GrepOr::dumpSelf(std::ostream& out) const
{
    out << "GrepOr: {\n";
    if (left_)
        left_->dump(out);
    out << "|||\n";
    right_->dump(out);
    out << "}\n";
    return false;
}

}  // namespace zav
