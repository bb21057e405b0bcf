#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QSocketNotifier;

namespace zav {

// Runs work on the user-interface thread for any thread. The queue is guarded by a
// standard mutex and the user-interface thread is woken through an eventfd watched by
// the Qt event loop (also inside nested loops of modal dialogs and menus), so that no
// Qt object is touched from another thread.
//
// Made and destroyed on the user-interface thread.
class RequestQueue {
public:
    RequestQueue();
    RequestQueue(const RequestQueue&) = delete;
    RequestQueue& operator=(const RequestQueue&) = delete;
    // Requests still queued are dropped; senders waiting for them are released.
    ~RequestQueue();

    bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }

    // Runs the request on the user-interface thread and waits for it; on that thread
    // it runs at once. An exception of the request reaches the sender.
    void send(const std::function<void()>& request);
    // Queues the request and returns at once (also on the user-interface thread).
    void post(std::function<void()> request);

    // Runs every queued request (user-interface thread).
    void runPending();

private:
    // A sender's wait for its request.
    struct Completion {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr error;
    };
    struct Entry {
        std::function<void()> request;
        Completion* completion = nullptr;  // for sent requests
    };

    void enqueue(Entry entry);
    static void finish(Completion& completion, std::exception_ptr error);

    const std::thread::id owner_;
    int wakeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace zav
