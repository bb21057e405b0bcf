/*
 * Holds the installed MenuHost in an atomic pointer, so any thread can replace it or fetch it.
 */
#include "menu/MenuHost.h"

#include <atomic>

namespace zav {

namespace {
std::atomic<MenuHost*> installed{nullptr};
}

MenuHost* menuHost()
{
    return installed.load();
}

void setMenuHost(MenuHost* host)
{
    installed.store(host);
}

}  // namespace zav
