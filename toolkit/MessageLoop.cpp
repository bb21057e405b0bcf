/*
 * Keeps a stack of nested QEventLoops on the user-interface thread, so a quit ends only the
 * innermost one, and counts quits that arrive while no loop runs.
 */
#include "toolkit/MessageLoop.h"

#include "toolkit/RequestQueue.h"
#include "toolkit/Toolkit.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <vector>

namespace zav {

namespace {

// The loops running on the user-interface thread, innermost last, and quit messages
// posted while none ran.
std::vector<QEventLoop*> loops;
int pendingQuits = 0;

void quitInnermost()
{
    if (loops.empty())
        ++pendingQuits;
    else
        loops.back()->exit(0);
}

}  // namespace

void runMessageLoop()
{
    // A quit posted while no loop ran is used up here, and this loop returns at once.
    if (pendingQuits > 0) {
        --pendingQuits;
        return;
    }
    QEventLoop loop;
    loops.push_back(&loop);
    loop.exec(QEventLoop::AllEvents);
    loops.pop_back();
}

void postQuitMessage()
{
    // Other threads hand the quit to the request queue, which runs it on the user-interface
    // thread.
    if (onUserInterfaceThread())
        quitInnermost();
    else
        Toolkit::instance().requests().post(quitInnermost);
}

void drainMessages()
{
    if (!onUserInterfaceThread())
        return;
    Toolkit::instance().requests().runPending();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace zav
