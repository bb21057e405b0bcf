#include "syntax/Syntax.h"

#include "syntax/TextCompare.h"

#include <algorithm>

namespace zav {

namespace {

void sortWords(std::vector<SyntaxWord>& words, bool ignoreCase)
{
    std::stable_sort(words.begin(), words.end(), [ignoreCase](const SyntaxWord& a, const SyntaxWord& b) {
        return text::compare(a.text, b.text, ignoreCase) < 0;
    });
}

void sortPairs(std::vector<SyntaxPair>& pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const SyntaxPair& a, const SyntaxPair& b) {
        return text::compare(a.open, b.open, false) < 0;
    });
}

int length(const std::string& text)
{
    return static_cast<int>(text.size());
}

// Binary search for a whole word: lo and mid walk towards the word; a step that
// would leave mid where it is ends the search.
const SyntaxWord* findExact(const std::vector<SyntaxWord>& table, std::string_view word, bool ignoreCase)
{
    if (table.empty())
        return nullptr;
    std::size_t lo = 0;
    std::size_t hi = table.size();
    std::size_t mid = table.size() / 2;
    for (;;) {
        const int order = text::compare(word, table[mid].text, ignoreCase);
        if (order == 0)
            return &table[mid];
        if (lo == hi)
            return nullptr;
        std::size_t next = 0;
        if (order < 0) {
            hi = mid;
            next = lo + (mid - lo) / 2;
        } else {
            lo = mid;
            next = mid + (hi - mid) / 2;
        }
        if (next == mid)
            return nullptr;
        mid = next;
    }
}

}  // namespace

Syntax::Syntax(SyntaxDefinition definition, std::string_view standardDelimitors) : d_(std::move(definition))
{
    const bool ignoreCase = d_.caseInsensitive;
    for (auto* words : {&d_.keywords, &d_.eolwords, &d_.previouswords, &d_.prefixKeywords, &d_.greps})
        sortWords(*words, ignoreCase);
    sortWords(d_.eolcomments, false);
    for (auto* pairs : {&d_.pairs, &d_.multilinepairs, &d_.multilinecomments})
        sortPairs(*pairs);

    for (const SyntaxWord& word : d_.eolwords)
        maxEolwordLength_ = std::max(maxEolwordLength_, word.length());
    for (const SyntaxPair& pair : d_.multilinecomments)
        maxMultilineLength_ = std::max({maxMultilineLength_, length(pair.open), length(pair.close)});

    delimitors_ = d_.delimitors.value_or(std::string(standardDelimitors));
    for (const char ch : delimitors_)
        delimitorSet_[static_cast<unsigned char>(ch)] = true;

    // Empty openers never match (see RegionScanner), so they start nothing.
    const auto noteOpener = [this](const std::string& open) {
        if (!open.empty())
            tokenStarts_[static_cast<unsigned char>(open.front())] = true;
        maxTokenLength_ = std::max(maxTokenLength_, length(open));
    };
    for (const SyntaxPair& pair : d_.pairs) {
        noteOpener(pair.open);
        maxTokenLength_ = std::max(maxTokenLength_, length(pair.close));
        if (pair.open.find('\n') != std::string::npos || pair.close.find('\n') != std::string::npos)
            lineSafe_ = false;
    }
    for (const SyntaxWord& comment : d_.eolcomments)
        noteOpener(comment.text);
    for (const SyntaxPair& pair : d_.multilinecomments) {
        noteOpener(pair.open);
        maxTokenLength_ = std::max(maxTokenLength_, length(pair.close));
    }
}

const SyntaxWord* Syntax::findKeyword(std::string_view word) const
{
    return findExact(d_.keywords, word, d_.caseInsensitive);
}

const SyntaxWord* Syntax::findEolword(std::string_view word) const
{
    return findExact(d_.eolwords, word, d_.caseInsensitive);
}

// The table's entries that are prefixes of the text are not a contiguous run of the
// sorted table, so a plain binary search for the text can miss them ("a" before
// "aa" and "ab", looked for in "a~"). Instead: the last entry that sorts at or
// before the key is, if a prefix of the key at all, the longest one; if it is not,
// no prefix is longer than what it shares with the key, so the key is cut to that
// and searched again.
const SyntaxWord* Syntax::findPrefixKeyword(std::string_view line) const
{
    const auto& table = d_.prefixKeywords;
    const bool ignoreCase = d_.caseInsensitive;
    const auto less = [ignoreCase](std::string_view key, const SyntaxWord& entry) {
        return text::compare(key, entry.text, ignoreCase) < 0;
    };
    const auto acceptable = [&](const SyntaxWord& entry) {
        const std::size_t after = entry.text.size();
        return !entry.requiresDelim || after >= line.size() || isDelimitor(line[after]);
    };

    std::string_view key = line;
    while (!key.empty()) {
        auto it = std::upper_bound(table.begin(), table.end(), key, less);
        if (it == table.begin())
            return nullptr;
        const SyntaxWord& candidate = *std::prev(it);
        std::size_t shared = 0;
        const std::size_t common = std::min(candidate.text.size(), key.size());
        while (shared < common &&
               (ignoreCase ? text::foldCase(candidate.text[shared]) == text::foldCase(key[shared])
                           : candidate.text[shared] == key[shared]))
            ++shared;
        if (shared < candidate.text.size()) {
            key = key.substr(0, shared);
            continue;
        }
        if (candidate.text.empty())
            return nullptr;
        // Entries with the same text may differ in their delimiter demand.
        for (auto equal = std::prev(it);; --equal) {
            if (acceptable(*equal))
                return &*equal;
            if (equal == table.begin() || text::compare(std::prev(equal)->text, candidate.text, ignoreCase) != 0)
                break;
        }
        key = key.substr(0, candidate.text.size() - 1);
    }
    return nullptr;
}

}  // namespace zav
