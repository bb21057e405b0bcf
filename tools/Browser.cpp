#include "tools/Browser.h"

#include "tools/ChildProcess.h"

namespace zav {

std::vector<std::string> browseArguments(std::string_view address)
{
    return {"xdg-open", std::string(address)};
}

int browse(std::string_view address)
{
    int error = 0;
    // Going out of scope hands the opener to a waiting thread of its own.
    ChildProcess::start(browseArguments(address), ChildProcess::Output::inherited, error);
    return error;
}

}  // namespace zav
