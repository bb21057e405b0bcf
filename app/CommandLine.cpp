/*
 * Turns command-line file arguments into full paths. expandArgument keeps a plain argument as one
 * full path, or lists a pattern's matching files through Dir. patternJoin rebuilds each match's
 * path from the pattern's directory part. namesToOpen concatenates every argument's expansion and
 * falls back to the scratch message.
 */
#include "app/CommandLine.h"

#include "platform/Dir.h"
#include "app/InstanceChannel.h"
#include "platform/Paths.h"

namespace zav {

std::string patternJoin(std::string_view pattern, std::string_view name)
{
    std::string joined(platform::directoryPart(pattern));
    joined.append(name);
    return platform::fullPath(joined);
}

std::vector<std::string> expandArgument(std::string_view argument)
{
    if (!hasWildcard(argument))
        return {platform::fullPath(argument)};
    std::vector<std::string> names;
    for (const DirEntry* entry : Dir(argument, DirAttribute::kFile))
        names.push_back(patternJoin(argument, entry->name()));
    return names;
}

std::vector<std::string> namesToOpen(std::span<const std::string> arguments)
{
    if (arguments.empty())
        return {std::string(InstanceChannel::kScratchMessage)};
    std::vector<std::string> names;
    for (const std::string& argument : arguments) {
        for (std::string& name : expandArgument(argument))
            names.push_back(std::move(name));
    }
    return names;
}

}  // namespace zav
