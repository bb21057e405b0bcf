/*
 * Holds the one running toolkit in an atomic pointer. The pointer is published only after the
 * constructor has built the request queue, user interface and caret and wired Qt's font and screen
 * signals. instance and running read that pointer from any thread, and onUserInterfaceThread asks
 * the request queue.
 */
#include "toolkit/Toolkit.h"

#include "toolkit/Caret.h"
#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"
#include "toolkit/QtUserInterface.h"
#include "toolkit/RequestQueue.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <stdexcept>

namespace zav {

namespace {

std::atomic<Toolkit*> current{nullptr};

}  // namespace

Toolkit::Toolkit()
{
    // Checked first, before anything is built, so a second toolkit or one made on another thread
    // throws without side effects.
    if (!qApp || QThread::currentThread() != qApp->thread())
        throw std::logic_error("the toolkit must start on the thread of the QApplication");
    if (current.load())
        throw std::logic_error("the toolkit is already running");
    // This object is the context of every connection below, so they end with it.
    context_ = std::make_unique<QObject>();
    requests_ = std::make_unique<RequestQueue>();
    // The user interface is made after the request queue, which it takes by reference.
    userInterface_ = std::make_unique<QtUserInterface>(*requests_);
    caret_ = std::make_unique<Caret>();

    // The editor decides when it ends: closing windows never quits by itself.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // A change of installed fonts empties the cached font families.
    QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, context_.get(), [] { Graphics::forgetFontFamilies(); });
    // Every screen present now, and each one added later, refreshes the screen size when its
    // geometry changes.
    const auto watchScreen = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context_.get(), [this] { userInterface_->refreshScreenSize(); });
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, context_.get(), watchScreen);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, context_.get(), [this] { userInterface_->refreshScreenSize(); });
    Palette::refresh();

    // The release pairs with the acquire loads, so another thread that sees the pointer also sees
    // the built members.
    current.store(this, std::memory_order_release);
    setUserInterface(userInterface_.get());
}

Toolkit::~Toolkit()
{
    // The interface is taken out before the pointer is cleared.
    setUserInterface(nullptr);
    current.store(nullptr, std::memory_order_release);
}

Toolkit& Toolkit::instance()
{
    Toolkit* toolkit = current.load(std::memory_order_acquire);
    if (!toolkit)
        throw std::logic_error("the toolkit is not running");
    return *toolkit;
}

bool Toolkit::running()
{
    return current.load(std::memory_order_acquire) != nullptr;
}

bool onUserInterfaceThread()
{
    const Toolkit* toolkit = current.load(std::memory_order_acquire);
    // This is false while no toolkit runs.
    return toolkit && toolkit->requests().onOwnerThread();
}

}  // namespace zav
