/*
 * Runs closures on the thread that built the queue. Other threads push entries under a mutex and
 * add to an eventfd counter; a QSocketNotifier on that descriptor calls runPending in the owner's
 * event loop, which takes the entries out one at a time. A sent entry points to a Completion on
 * the sender's stack, and the sender blocks until finish marks it done and hands back any
 * exception. Destruction releases every waiting sender.
 */
#include "toolkit/RequestQueue.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace zav {

RequestQueue::RequestQueue() : owner_(std::this_thread::get_id())
{
    // The descriptor is nonblocking, so runPending's read returns at once instead of stalling when
    // the counter is already 0.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::runtime_error("cannot create the wake-up descriptor of the user-interface thread");
    notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    // Using the notifier as the context object ends the connection when the notifier is destroyed.
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { runPending(); });
}

RequestQueue::~RequestQueue()
{
    // The notifier is reset first, so no runPending can start while the queue is being emptied.
    notifier_.reset();
    std::deque<Entry> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(entries_);
    }
    for (Entry& entry : left) {
        // Posted entries are simply dropped, while sent ones are finished without an error, so
        // their senders return as if the request had run.
        if (entry.completion)
            finish(*entry.completion, nullptr);
    }
    ::close(wakeFd_);
}

void RequestQueue::send(const std::function<void()>& request)
{
    // On the owner thread the request runs directly; queueing it would block forever, because only
    // this thread empties the queue.
    if (onOwnerThread()) {
        request();
        return;
    }
    // The completion can live on this stack because the sender does not return until finished is
    // set.
    Completion completion;
    enqueue({request, &completion});
    std::unique_lock lock(completion.mutex);
    // The predicate covers spurious wake-ups and the case where finish ran before the wait began.
    completion.done.wait(lock, [&] { return completion.finished; });
    if (completion.error)
        std::rethrow_exception(completion.error);
}

void RequestQueue::post(std::function<void()> request)
{
    enqueue({std::move(request), nullptr});
}

void RequestQueue::enqueue(Entry entry)
{
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    const std::uint64_t one = 1;
    // A full counter (never reached in practice) still leaves the descriptor readable.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void RequestQueue::runPending()
{
    std::uint64_t count = 0;
    // The read resets the counter, so three enqueues before the notifier fires give a count of 3,
    // yet one pass of the loop serves all of them.
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
    // One entry at a time: a request may run a nested loop (a modal dialog) in which
    // further requests arrive and are served.
    for (;;) {
        Entry entry;
        {
            std::lock_guard lock(mutex_);
            if (entries_.empty())
                return;
            entry = std::move(entries_.front());
            entries_.pop_front();
        }
        // Only sent requests have their exceptions caught and carried back to the sender.
        if (!entry.completion) {
            entry.request();
            continue;
        }
        std::exception_ptr error;
        try {
            entry.request();
        } catch (...) {
            error = std::current_exception();
        }
        finish(*entry.completion, error);
    }
}

void RequestQueue::finish(Completion& completion, std::exception_ptr error)
{
    std::lock_guard lock(completion.mutex);
    // Notifying while the lock is held keeps the sender, which must take the lock again to leave
    // wait, from destroying the completion before notify_one returns.
    completion.error = std::move(error);
    completion.finished = true;
    completion.done.notify_one();
}

}  // namespace zav
