#pragma once

#include <memory>

class QObject;

namespace zav {

class Caret;
class QtUserInterface;
class RequestQueue;

// The toolkit's process-wide state. Made once, on the thread that made the
// QApplication, which thereby becomes the user-interface thread; it installs the Qt
// implementation of the core's user-interface interface (message boxes, clipboard,
// requests for the user-interface thread, screen size) and takes it out again when
// it goes. Windows exist only while it does.
class Toolkit {
public:
    Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    ~Toolkit();

    // The running toolkit; it must exist.
    static Toolkit& instance();
    static bool running();

    RequestQueue& requests() { return *requests_; }
    const RequestQueue& requests() const { return *requests_; }
    Caret& caret() { return *caret_; }

private:
    std::unique_ptr<QObject> context_;  // ends the toolkit's connections with it
    std::unique_ptr<RequestQueue> requests_;
    std::unique_ptr<QtUserInterface> userInterface_;
    std::unique_ptr<Caret> caret_;
};

// True on the user-interface thread.
bool onUserInterfaceThread();

}  // namespace zav
