#include "search/LastSearch.h"

#include <mutex>

namespace zav {

namespace {

// Commands of several edit controls run on their own threads.
std::mutex mutex;

LastSearch& last()
{
    static LastSearch search;
    return search;
}

}  // namespace

LastSearch lastSearch()
{
    const std::lock_guard lock(mutex);
    return last();
}

void rememberSearch(LastSearch search)
{
    const std::lock_guard lock(mutex);
    last() = std::move(search);
}

}  // namespace zav
