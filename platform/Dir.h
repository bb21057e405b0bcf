#pragma once

#include "platform/DirEntry.h"
#include "base/Vector.h"

#include <string_view>

namespace zav {

// A directory listing: the entries of the pattern's directory whose names match
// the pattern's last component ('*' any run, '?' any one character, case-sensitive),
// kept when every attribute an entry has is in `include` and it has every attribute
// of `required` (of directory, file and hidden). Entries are sorted by name, so a
// listing is the same from run to run. A directory that cannot be read lists nothing.
class Dir : public AObject {
public:
    Dir(std::string_view pattern, unsigned include, unsigned required = 0);

    std::size_t count() const { return entries_.count(); }
    const DirEntry* at(std::size_t index) const { return entries_.at(index); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The attributes of one named file system entry (0 when it does not exist).
    static unsigned attributesOf(const std::string& path, std::string_view name);

private:
    Vector<DirEntry> entries_{true};
};

// Does name match the pattern with '*' and '?'?
bool wildcardMatch(std::string_view pattern, std::string_view name);
bool hasWildcard(std::string_view text);

}  // namespace zav
