#include "base/UserInterface.h"

#include "base/HeadlessUserInterface.h"

#include <atomic>
#include <iostream>

namespace zav {

namespace {

HeadlessUserInterface& headless()
{
    static HeadlessUserInterface instance(std::cerr);
    return instance;
}

std::atomic<UserInterface*> installed{nullptr};

}  // namespace

bool MessageBox::isOkOnly(int type)
{
    switch (type) {
    case kWarning:
    case kWarningOk:
    case kInformation:
        return true;
    case kQuestion:
    case kWarningYesNoCancel:
    case kWarningYesNo:
        return false;
    default:
        // Any other number is a raw style word whose low four bits choose the
        // buttons; 0 is the plain OK box.
        return (type & 0xF) == 0;
    }
}

UserInterface& userInterface()
{
    UserInterface* current = installed.load(std::memory_order_acquire);
    return current ? *current : headless();
}

void setUserInterface(UserInterface* implementation)
{
    installed.store(implementation, std::memory_order_release);
}

}  // namespace zav
