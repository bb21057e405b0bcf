/*
 * Compiles a pattern into a root chain and tries it at successive start positions over a string or
 * a buffer. Both search overloads wrap the bytes in a GrepMatch bounded by end and pass it to run.
 * Before each try run clears the group ranges, gives up at once when the walk was stopped, applies
 * the delimiter rule, and asks nextStart where to try next. The constructor records the byte set
 * when the root is a star repetition of single bytes, which lets failed starts skip whole runs.
 */
#include "search/GrepSearch.h"

#include "buffer/TextBuffer.h"
#include "search/GrepCompiler.h"
#include "search/GrepSyntax.h"

#include <algorithm>
#include <sstream>

namespace zav {

GrepSearch GrepSearch::compile(std::string_view pattern, GrepOptions options)
{
    GrepCompiler compiler(kMaxNesting);
    std::unique_ptr<GrepSyntax> root = compiler.compile(pattern);
    return GrepSearch(std::move(root), compiler.groupCount(), std::move(options));
}

GrepSearch::GrepSearch(std::unique_ptr<GrepSyntax> root, int groupCount, GrepOptions options)
    : root_(std::move(root)), subMatches_(static_cast<std::size_t>(groupCount)), options_(std::move(options))
{
    // leadingRun_ is set only when the root element is a GrepZeroOrMore and singleBytes yields a
    // set for its element.
    if (const auto* repetition = dynamic_cast<const GrepZeroOrMore*>(root_.get())) {
        leadingRun_ = repetition->element().singleBytes();
        leadingNeedsOne_ = repetition->needsOne();
    }
}

GrepSearch::GrepSearch(GrepSearch&&) noexcept = default;
GrepSearch& GrepSearch::operator=(GrepSearch&&) noexcept = default;
GrepSearch::~GrepSearch() = default;

bool GrepSearch::search(std::string_view text, Position& start, Position& end)
{
    // The length is capped at the largest 32-bit signed value, so a longer string is searched only
    // that far.
    const Position limit = std::min<Position>(end, static_cast<Position>(std::min<std::size_t>(text.size(), 0x7fffffff)));
    GrepMatch match(text.data(), limit, subMatches_, abortCheck_);
    return run(match, start, end);
}

bool GrepSearch::search(TextBuffer& buffer, int slot, Position& start, Position& end)
{
    GrepMatch match(buffer, slot, std::min(end, buffer.size()), subMatches_, abortCheck_);
    return run(match, start, end);
}

bool GrepSearch::isDelimitor(unsigned char byte) const
{
    return options_.delimitors.find(static_cast<char>(byte)) != std::string::npos;
}

bool GrepSearch::run(GrepMatch& match, Position& start, Position& end)
{
    stopped_ = false;
    if (!root_)
        return false;
    const Position limit = match.end();
    // A negative start is treated as 0.
    Position at = std::max<Position>(start, 0);
    while (at < limit) {
        if (leadingRun_ && leadingNeedsOne_) {
            // When the leading repetition needs at least one byte, every start before the next
            // byte of its set is skipped without running the chain.
            while (at < limit && !leadingRun_->test(match.at(at)))
                ++at;
            if (at == limit)
                break;
        }
        // Clearing before each try keeps group ranges from a failed try out of the result.
        std::fill(subMatches_.begin(), subMatches_.end(), SubMatch{});
        const Position result = root_->run(match, at);
        if (match.stopped()) {
            stopped_ = true;
            // A stopped walk reports no match and leaves start and end unchanged.
            return false;
        }
        if (result >= 0) {
            const bool delimited = !options_.requiresDelim ||
                                   ((at == 0 || isDelimitor(match.at(at - 1))) &&
                                    (result == limit || isDelimitor(match.at(result))));
            if (delimited) {
                start = at;
                end = result;
                return true;
            }
            // A match rejected by the delimiter rule is not a failure, so it moves on by just one
            // byte rather than through nextStart.
            ++at;
        } else {
            at = nextStart(match, at, result);
        }
    }
    return false;
}

Position GrepSearch::nextStart(GrepMatch& match, Position failed, Position result) const
{
    // A skip hint ~k rules out this start and the k - 1 after it.
    if (result < GrepSyntax::kFail)
        return failed + ~result;
    if (!leadingRun_)
        return failed + 1;
    // For a failure at 10 where bytes 10 to 12 are in the set and 13 is not, after becomes 13 and
    // the next try starts at 14.
    Position after = failed;
    while (after < match.end() && leadingRun_->test(match.at(after)))
        ++after;
    return after + 1;
}

void GrepSearch::dump(std::ostream& out) const
{
    if (root_)
        root_->dump(out);
}

std::string GrepSearch::dump() const
{
    std::ostringstream out;
    dump(out);
    return out.str();
}

}  // namespace zav
