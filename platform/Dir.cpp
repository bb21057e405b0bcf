/*
 * Lists a directory for a wildcard pattern. The constructor splits the pattern into a directory
 * and a name part and reads every entry. It keeps the entries that match the name part by
 * wildcardMatch and whose attributesOf result fits the include and required sets, then stores them
 * sorted. wildcardMatch works on bare names in one pass with a single back-tracking point, and
 * hasWildcard tells callers whether a text holds '*' or '?' at all.
 */
#include "platform/Dir.h"

#include "platform/Paths.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace zav {

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

bool wildcardMatch(std::string_view pattern, std::string_view name)
{
    // Greedy matching with one back-tracking point: the last '*' seen.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remember where this '*' stood and where the name was, first letting the star match
            // nothing.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch after a '*', that star takes one more character and matching resumes
            // behind it: "*c" on "abc" fails at n=0 and n=1, then 'c' matches at n=2.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a*" matches "a" and "a**" does too.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

unsigned Dir::attributesOf(const std::string& path, std::string_view name)
{
    struct stat info {};
    unsigned attributes = 0;
    if (::stat(path.c_str(), &info) != 0) {
        // A dangling symbolic link is still something in the directory.
        if (::lstat(path.c_str(), &info) != 0)
            return 0;
        attributes = DirAttribute::kSystem;
    } else if (S_ISDIR(info.st_mode)) {
        attributes = DirAttribute::kDirectory;
    } else if (S_ISREG(info.st_mode)) {
        attributes = DirAttribute::kFile;
    } else {
        attributes = DirAttribute::kSystem;
    }
    // "." and ".." are how one moves about, not hidden files.
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= DirAttribute::kHidden;
    return attributes;
}

Dir::Dir(std::string_view pattern, unsigned include, unsigned required)
{
    const std::string directory(platform::directoryPart(pattern));
    const std::string_view namePattern = platform::fileNamePart(pattern);
    const std::string toOpen = directory.empty() ? std::string(".") : directory;

    std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(toOpen.c_str()), &::closedir);
    if (!stream)
        return;

    constexpr unsigned kRequirable =
        DirAttribute::kDirectory | DirAttribute::kFile | DirAttribute::kHidden;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream.get())) {
        const std::string_view name(entry->d_name);
        if (!wildcardMatch(namePattern, name))
            continue;
        // A result of 0 means the entry vanished between readdir and stat, or cannot be examined.
        const unsigned attributes = attributesOf(directory + std::string(name), name);
        // An entry is dropped when it has any attribute outside include, so a hidden file is
        // listed only when kHidden is in include.
        if (attributes == 0 || (attributes & ~include) != 0)
            continue;
        // kSystem is masked out of required and so can never be demanded: required = kFile |
        // kSystem asks only for regular files.
        if ((attributes & required & kRequirable) != (required & kRequirable))
            continue;
        names.emplace_back(name);
    }
    // std::sort compares bytes, so "B" sorts before "a".
    std::sort(names.begin(), names.end());
    for (auto& name : names)
        entries_.append(new DirEntry(std::move(name), include));
}

}  // namespace zav
