/*
 * Creates one QApplication and one Toolkit for the whole test program through a gtest global
 * environment, and provides the helpers the tests use to pump events and grab pictures. The
 * environment is registered during static initialization, so SetUp runs before any test. TearDown
 * drains pending messages, then destroys the toolkit and the application, in reverse order of
 * their creation.
 */
#include "tests/toolkit/ToolkitEnvironment.h"

#include "toolkit/MessageLoop.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace zav::test {

namespace {

// The offscreen platform says so whenever a window is raised or sized to its
// contents; nothing to learn.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Messages with this start are dropped; all others go on to Qt's usual output.
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qt_message_output(type, context, message);
}

class ToolkitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        qInstallMessageHandler(quietMessages);
        // Static because QApplication keeps references to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "test_toolkit";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
        toolkit_ = std::make_unique<Toolkit>();
    }

    void TearDown() override
    {
        drainMessages();
        toolkit_.reset();
        application_.reset();
    }

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<Toolkit> toolkit_;
};

[[maybe_unused]] const ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

void pump(int ms)
{
    // Draining both before and after the wait handles messages already queued as well as those
    // that arrive during it.
    drainMessages();
    if (ms > 0)
        QTest::qWait(ms);
    drainMessages();
}

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Waits 5 ms between checks so Qt can handle its events and timers.
        QTest::qWait(5);
        drainMessages();
    }
    return true;
}

QImage grab(const Window& window)
{
    return window.clientHandle()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int pixelAt(const QImage& image, int x, int y)
{
    // Flips the bottom-up y to the image's top-down row, so y 0 reads the last row, and drops the
    // alpha byte.
    return static_cast<int>(image.pixel(x, image.height() - y - 1) & 0xFFFFFF);
}

}  // namespace zav::test
