/*
 * Implements the toolkit's windows on Qt widgets, with four ways to build one: own windows and
 * dialogs through create, native Qt controls wrapped as they are, and frames whose client widget
 * sits inside an outer top-level widget. Each window registers with WindowRegistry under a fresh
 * serial. Its WindowProcedure, made in attach before the first placement, holds the outer and
 * client widgets that every later call goes through. Window coordinates count y upward from the
 * bottom, so placing, repainting, scrolling, the caret and point mapping all flip y against the
 * height of the parent, client or screen. Caret, focus, repaint, scroll and user-request calls are
 * routed through WindowRegistry::carry, and delayed ones are checked against the registry by
 * pointer and serial before they run.
 */
#include "toolkit/Window.h"

#include "toolkit/Caret.h"
#include "toolkit/Desktop.h"
#include "toolkit/RequestQueue.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Toolkit.h"
#include "toolkit/WindowIds.h"
#include "toolkit/WindowProcedure.h"
#include "toolkit/WindowRegistry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <stdexcept>

namespace zav {

namespace {

// Only the two navigation style bits carry over into key flags.
int keyFlagsOf(int style)
{
    int flags = 0;
    if (style & WindowStyle::kArrowsBypassNavigation)
        flags |= KeyFlag::kArrowsBypassNavigation;
    if (style & WindowStyle::kNavigationFurtherUp)
        flags |= KeyFlag::kNavigationFurtherUp;
    return flags;
}

AWindow* parentOrDesktop(AWindow* parent)
{
    return parent ? parent : &Desktop::instance();
}

int screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the height is 0.
    return screen ? screen->geometry().height() : 0;
}

// What every own window's client widget is: it paints every pixel itself, keeps
// mouse events to itself and takes the focus only when asked (or by Tab with the
// tab-stop style).
void prepareOwnWidget(QWidget& widget, int style)
{
    widget.setAttribute(Qt::WA_OpaquePaintEvent);
    widget.setAttribute(Qt::WA_NoSystemBackground);
    widget.setAttribute(Qt::WA_NoMousePropagation);
    widget.setFocusPolicy(style & WindowStyle::kTabStop ? Qt::TabFocus : Qt::NoFocus);
}

void requireToolkit()
{
    // Every constructor calls this before touching Qt, so a window made without a running toolkit,
    // or off its thread, throws instead of creating widgets.
    if (!Toolkit::running() || !onUserInterfaceThread())
        throw std::logic_error("windows are made on the user-interface thread of a running toolkit");
}

}  // namespace

Window::Window(AWindow* parent, std::string_view title, int style, int x, int y, int width, int height)
    : AWindow(parentOrDesktop(parent), WindowKind::kPlain),
      serial_(WindowRegistry::newSerial()),
      style_(style),
      keyFlags_(keyFlagsOf(style))
{
    requireToolkit();
    // Plain windows pass false; the dialog constructor passes true, which always gives a top-level
    // widget.
    create(parent, title, x, y, width, height, false);
}

Window::Window(DialogTag, AWindow* owner, std::string_view title, int style, int x, int y, int width, int height)
    : AWindow(parentOrDesktop(owner), WindowKind::kPlain),
      serial_(WindowRegistry::newSerial()),
      style_(style),
      keyFlags_(keyFlagsOf(style))
{
    requireToolkit();
    create(owner, title, x, y, width, height, true);
}

Window::Window(AWindow* parent, QWidget* control, int kind, int style, int x, int y, int width, int height)
    : AWindow(parentOrDesktop(parent), kind), serial_(WindowRegistry::newSerial()), style_(style), keyFlags_(keyFlagsOf(style))
{
    requireToolkit();
    id_ = nextWindowId();
    native_ = true;
    // Mouse events stay with the control.
    control->setAttribute(Qt::WA_NoMousePropagation);
    if (style & WindowStyle::kTabStop)
        control->setFocusPolicy(Qt::StrongFocus);
    // The control is both the outer and the client widget.
    attach(control, control, x, y, width, height);
    control->setVisible(false);
    // The surface is as large as the whole control.
    surface_ = std::make_unique<WindowSurface>(*procedure_, width, height);
    WindowRegistry::add(*this);
    // Only a parent that is a Window records the child; the desktop does not.
    if (dynamic_cast<Window*>(parent))
        parent->addChild(this);
}

Window::Window(FrameTag, AWindow* parent, std::string_view title, int x, int y, int width, int height)
    : AWindow(parentOrDesktop(parent), WindowKind::kPlain), serial_(WindowRegistry::newSerial()), style_(0), keyFlags_(0)
{
    requireToolkit();
    id_ = nextWindowId();
    frame_ = true;
    // The outer widget has no parent, so a frame is always top-level.
    auto* outer = new QWidget(nullptr, Qt::Window);
    outer->setWindowTitle(toQString(title));
    auto* client = new QWidget(outer);
    prepareOwnWidget(*client, 0);
    attach(outer, client, x, y, width, height);
    layoutFrame();
    outer->setVisible(false);
    // The surface covers the client widget, not the outer one.
    surface_ = std::make_unique<WindowSurface>(*procedure_, clientWidth_, clientHeight_);
    setCursorShape(CursorShape::kArrow);
    WindowRegistry::add(*this);
}

void Window::create(AWindow* parent, std::string_view title, int x, int y, int width, int height, bool dialog)
{
    id_ = nextWindowId();
    auto* parentWindow = dynamic_cast<Window*>(parent);
    // A child widget is made only for a non-dialog, non-popup window whose parent is a Window; a
    // window without a parent gets the desktop, which is not a Window.
    const bool topLevel = dialog || !parentWindow || (style_ & WindowStyle::kPopup);
    QWidget* widget = nullptr;
    if (topLevel) {
        // A top-level window is owned by the top-level widget of its parent window, when there is
        // one.
        QWidget* owner = parentWindow && parentWindow->outerHandle() ? parentWindow->outerHandle()->window() : nullptr;
        Qt::WindowFlags flags = Qt::Window;
        if (dialog)
            flags = Qt::Dialog;
        else if (style_ & WindowStyle::kPopup)
            flags = Qt::Window | Qt::FramelessWindowHint;
        widget = new QWidget(owner, flags);
    } else {
        widget = new QWidget(parentWindow->clientHandle());
    }
    widget->setWindowTitle(toQString(title));
    prepareOwnWidget(*widget, style_);
    attach(widget, widget, x, y, width, height);
    widget->setVisible(false);
    surface_ = std::make_unique<WindowSurface>(*procedure_, width, height);
    setCursorShape(CursorShape::kArrow);
    WindowRegistry::add(*this);
    // Top-level windows are not recorded as children of their parent.
    if (!topLevel)
        parent->addChild(this);
}

void Window::attach(QWidget* outer, QWidget* client, int x, int y, int width, int height)
{
    // The procedure comes first: outerHandle reads it, and place needs outerHandle.
    procedure_ = std::make_unique<WindowProcedure>(*this, outer, client);
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    place(width, height);
}

Window::~Window()
{
    // The window leaves the registry first, so find and carry no longer reach it while it is torn
    // down.
    WindowRegistry::remove(*this);
    if (Toolkit::running())
        Toolkit::instance().caret().destroy(*this);
    surface_.reset();
    // The filter goes first, so that no event of the dying widgets reaches the half
    // destroyed window.
    QPointer<QWidget> outer = procedure_->outer();
    procedure_.reset();
    delete outer.data();
}

QWidget* Window::clientHandle() const
{
    return procedure_->client();
}

QWidget* Window::outerHandle() const
{
    return procedure_->outer();
}

QWidget* Window::nativeParent(AWindow* parent)
{
    auto* window = dynamic_cast<Window*>(parent);
    // Null for the desktop or any non-Window parent, so the Qt widget then has no parent.
    return window ? window->clientHandle() : nullptr;
}

bool Window::isTopLevel() const
{
    const QWidget* outer = outerHandle();
    return outer && outer->isWindow();
}

int Window::parentClientHeight() const
{
    const QWidget* outer = outerHandle();
    // Top-level windows are placed against the screen height; a child with no parent widget is
    // placed against 0.
    if (!outer || outer->isWindow())
        return screenHeight();
    return outer->parentWidget() ? outer->parentWidget()->height() : 0;
}

void Window::place(int width, int height)
{
    // Qt's top is the parent height minus y and height: in a parent 600 high, y 100 and height 50
    // give a top of 450.
    if (QWidget* outer = outerHandle())
        outer->setGeometry(x_, parentClientHeight() - y_ - height, width, height);
}

void Window::layoutFrame()
{
    QWidget* client = clientHandle();
    if (!frame_ || !client)
        return;
    const int top = frameTopHeight();
    // The client fills the outer widget below the top band, never with a negative height.
    client->setGeometry(0, top, width_, std::max(0, height_ - top));
    clientWidth_ = client->width();
    clientHeight_ = client->height();
}

int Window::frameTopHeight() const
{
    return 0;
}

bool Window::controlEvent(QObject*, QEvent*)
{
    return false;
}

void Window::watch(QObject* object)
{
    procedure_->watch(object);
}

void Window::setVisible(bool show)
{
    this->show(show, true);
}

void Window::show(bool show, bool activate)
{
    QWidget* outer = outerHandle();
    if (!outer)
        return;
    if (!show) {
        outer->hide();
        return;
    }
    // Without activation the widget is shown without becoming active; raising and activating apply
    // only to top-level widgets.
    outer->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    outer->show();
    if (activate && outer->isWindow()) {
        outer->raise();
        outer->activateWindow();
    }
}

bool Window::isVisible() const
{
    const QWidget* outer = outerHandle();
    return outer && outer->isVisible();
}

int Window::getWidth()
{
    // The cached size is refreshed from the widget, which may have been resized from outside.
    if (const QWidget* outer = outerHandle())
        width_ = outer->width();
    return width_;
}

int Window::getHeight()
{
    if (const QWidget* outer = outerHandle())
        height_ = outer->height();
    return height_;
}

int Window::width() const
{
    // Frames report their client area; other windows report their whole size.
    return frame_ ? clientWidth_ : width_;
}

int Window::height() const
{
    return frame_ ? clientHeight_ : height_;
}

void Window::addKeyListener(AKeyListener* listener)
{
    AWindow::addKeyListener(listener);
    // Characters composed by an input method (dead keys, other scripts) reach own
    // windows only when they ask for them.
    if (!native_ && clientHandle())
        clientHandle()->setAttribute(Qt::WA_InputMethodEnabled);
}

void Window::addMouseListener(AMouseListener* listener)
{
    AWindow::addMouseListener(listener);
    // Moves without a button held are reported too.
    if (QWidget* client = clientHandle())
        client->setMouseTracking(true);
}

void Window::filesDropped(const std::vector<std::string>&) {}

std::intptr_t Window::userRequest(int, void*)
{
    return 0;
}

bool Window::focusChanged(bool)
{
    return false;
}

void Window::focusNotify(bool) {}

void Window::paint(const Rect&, Graphics&) {}

void Window::copyDataReceived(std::string_view) {}

void Window::showCaret(int x, int y, int width, int height)
{
    // The flag is set at once on the calling thread; the caret itself is made on the
    // user-interface thread.
    caretShown_.store(true, std::memory_order_relaxed);
    WindowRegistry::carry(
        *this,
        [x, y, width, height](Window& window) {
            QWidget* client = window.clientHandle();
            if (!client)
                return;
            // y is flipped against the client height: in a client 300 high, a caret at y 10 and 16
            // high gets its top at 274.
            const QRect area(x, client->height() - y - height, width, height);
            Toolkit::instance().caret().create(window, client, area);
        },
        false);
}

void Window::hideCaret()
{
    // A second hide, or a hide with no caret shown, does nothing and carries nothing.
    if (!caretShown_.exchange(false, std::memory_order_relaxed))
        return;
    WindowRegistry::carry(*this, [](Window& window) { Toolkit::instance().caret().destroy(window); }, false);
}

void Window::setFocus()
{
    WindowRegistry::carry(
        *this,
        [](Window& window) {
            QWidget* client = window.clientHandle();
            if (!client)
                return;
            QWidget* top = client->window();
            // A visible but inactive top window is activated first, so the focus can land in it.
            if (top->isVisible() && !top->isActiveWindow())
                top->activateWindow();
            client->setFocus(Qt::OtherFocusReason);
        },
        true);
}

void Window::setFocusIf(bool flag)
{
    if (flag)
        setFocus();
}

bool Window::hasFocus() const
{
    const QWidget* client = clientHandle();
    return client && client->hasFocus();
}

void Window::bringToTop()
{
    if (QWidget* outer = outerHandle())
        outer->raise();
}

void Window::placeAfter(const Window& window)
{
    QWidget* outer = outerHandle();
    QWidget* other = window.outerHandle();
    // A window is not stacked under itself.
    if (outer && other && outer != other)
        outer->stackUnder(other);
}

void Window::setEnabled(bool enabled)
{
    if (QWidget* outer = outerHandle())
        outer->setEnabled(enabled);
    // The flag is stored even when there is no widget.
    enabled_ = enabled;
}

Graphics& Window::surface()
{
    return *surface_;
}

void Window::setRetainedPicture(bool retained)
{
    // Native controls ignore this.
    if (!native_)
        procedure_->setRetained(retained);
}

void Window::setSize(int width, int height)
{
    // For frames these are the client sizes, which sizeChanged receives as the old values.
    const int oldWidth = this->width();
    const int oldHeight = this->height();
    // Stored first: the resize events Qt sends on the way then find nothing new.
    width_ = width;
    height_ = height;
    place(width, height);
    layoutFrame();
    // The surface takes the client size, after layoutFrame has worked it out.
    surface_->setSize(this->width(), this->height());
    procedure_->invalidateAll();
    sizeChanged(oldWidth, oldHeight);
}

void Window::setPosition(int x, int y)
{
    x_ = x;
    y_ = y;
    place(width_, height_);
    moved();
}

void Window::repaint()
{
    WindowRegistry::carry(*this, [](Window& window) { window.procedure_->invalidateAll(); }, false);
}

void Window::repaint(const Rect& area)
{
    WindowRegistry::carry(
        *this,
        [area](Window& window) {
            const int height = window.procedure_->clientHeight();
            // With a client height of 200, an area at y 10 and 20 high becomes the Qt rectangle
            // from 170 to 190.
            window.procedure_->invalidate(QRect(area.x, height - area.y - area.height, area.width, area.height));
        },
        false);
}

void Window::scrollVertically(int distance, int fromY, int toY)
{
    WindowRegistry::carry(
        *this,
        [distance, fromY, toY](Window& window) {
            WindowProcedure& procedure = *window.procedure_;
            const int height = procedure.clientHeight();
            const int width = window.clientHandle() ? window.clientHandle()->width() : 0;
            // The band runs from fromY up to toY: in a client 300 high, 100 to 250 becomes Qt's 50
            // to 200; the distance is negated because Qt's y grows downward.
            const QRect band(0, height - toY, width, toY - fromY);
            procedure.scroll(0, -distance, band);
        },
        true);
}

void Window::scrollHorizontally(int distance, int fromX, int toX)
{
    WindowRegistry::carry(
        *this,
        [distance, fromX, toX](Window& window) {
            WindowProcedure& procedure = *window.procedure_;
            // The band spans the whole height, and x needs no flip.
            const QRect band(fromX, 0, toX - fromX, procedure.clientHeight());
            procedure.scroll(distance, 0, band);
        },
        true);
}

void Window::setText(std::string_view text)
{
    if (QWidget* outer = outerHandle())
        outer->setWindowTitle(toQString(text));
}

std::string Window::text() const
{
    const QWidget* outer = outerHandle();
    return outer ? fromQString(outer->windowTitle()) : std::string();
}

Window* Window::findChild(int id) const
{
    for (AWindow* child : children()) {
        // The first child with the id decides: if it is not a Window the answer is null.
        if (child && child->id() == id)
            return dynamic_cast<Window*>(child);
    }
    return nullptr;
}

void Window::setCursorShape(int shape)
{
    // The shape is kept even without a client; an unknown shape unsets the widget's cursor, which
    // then follows its parent's.
    cursorShape_ = shape;
    QWidget* client = clientHandle();
    if (!client)
        return;
    switch (shape) {
    case CursorShape::kArrow: client->setCursor(Qt::ArrowCursor); break;
    case CursorShape::kHourglass: client->setCursor(Qt::WaitCursor); break;
    case CursorShape::kText: client->setCursor(Qt::IBeamCursor); break;
    case CursorShape::kSplitter: client->setCursor(Qt::SplitVCursor); break;
    case CursorShape::kHand: client->setCursor(Qt::PointingHandCursor); break;
    default: client->unsetCursor(); break;
    }
}

Point Window::cursorPosition() const
{
    const QWidget* client = clientHandle();
    return client ? procedure_->toWindow(client->mapFromGlobal(QCursor::pos())) : Point{};
}

void Window::acceptDroppedFiles(bool accept)
{
    if (QWidget* client = clientHandle())
        client->setAcceptDrops(accept);
}

bool Window::isMinimised() const
{
    const QWidget* outer = outerHandle();
    return outer && outer->window()->isMinimized();
}

bool Window::isMaximised() const
{
    const QWidget* outer = outerHandle();
    return outer && outer->window()->isMaximized();
}

Point Window::mapPoint(Point point, const AWindow& other) const
{
    const QWidget* client = clientHandle();
    if (!client)
        return point;
    // The point goes through device and then global coordinates.
    const QPoint global = client->mapToGlobal(procedure_->toDevice(point));
    if (const auto* window = dynamic_cast<const Window*>(&other); window && window->clientHandle())
        return window->procedure_->toWindow(window->clientHandle()->mapFromGlobal(global));
    // For the desktop or any other non-Window target, the answer is in screen coordinates counted
    // from the bottom: on a screen 1080 high, global y 0 becomes 1079.
    return {global.x(), screenHeight() - global.y() - 1};
}

Window* Window::enclosingDialog() const
{
    // A dialog, or the dialog that holds the notebook a page belongs to.
    const auto dialogOf = [](AWindow* window) -> Window* {
        // The walk climbs past notebooks and their pages: a control on a page of a notebook in a
        // dialog has the page as its parent, whose parent is the notebook, so the walk jumps on to
        // the dialog. Any other parent ends the search.
        while (window) {
            if (window->kind() == WindowKind::kDialog)
                return dynamic_cast<Window*>(window);
            AWindow* parent = window->parent();
            if (window->kind() == WindowKind::kNotebook)
                window = parent;
            else if (parent && parent->kind() == WindowKind::kNotebook)
                window = parent->parent();
            else
                return nullptr;
        }
        return nullptr;
    };
    AWindow* parent = this->parent();
    if (Window* dialog = dialogOf(parent))
        return dialog;
    // Without the further-up flag only the parent's chain is tried; with it the grandparent's
    // chain too, and one level higher if the grandparent carries the flag as well.
    if (!(keyFlags_ & KeyFlag::kNavigationFurtherUp) || !parent)
        return nullptr;
    AWindow* grandparent = parent->parent();
    if (Window* dialog = dialogOf(grandparent))
        return dialog;
    const auto* grand = dynamic_cast<Window*>(grandparent);
    if (grand && (grand->keyFlags() & KeyFlag::kNavigationFurtherUp))
        return dialogOf(grand->parent());
    return nullptr;
}

bool Window::navigationKeyDown(Window&, int, int)
{
    return false;
}

bool Window::navigationCharacter(Window&, int, int)
{
    return false;
}

bool Window::accessKey(Window&, int, int)
{
    return false;
}

std::intptr_t sendUserRequest(Window& window, int kind, void* datum)
{
    std::intptr_t answer = 0;
    // The answer is captured by reference and read once carry returns.
    WindowRegistry::carry(window, [&answer, kind, datum](Window& target) { answer = target.userRequest(kind, datum); },
                          true);
    return answer;
}

void postUserRequest(Window& window, int kind, void* datum)
{
    if (onUserInterfaceThread()) {
        // Posted from the user-interface thread it still runs later, not at once.
        Toolkit::instance().requests().post([target = &window, serial = window.serial_, kind, datum] {
            if (Window* live = WindowRegistry::find(target, serial))
                live->userRequest(kind, datum);
        });
        return;
    }
    WindowRegistry::carry(window, [kind, datum](Window& target) { target.userRequest(kind, datum); }, false);
}

void destroyLater(Window& window)
{
    // Deletion runs from the request queue, not within this call, and only if the registry still
    // holds the window with this serial, so a second destroyLater for the same window does
    // nothing.
    Toolkit::instance().requests().post([target = &window, serial = window.serial_] {
        if (Window* live = WindowRegistry::find(target, serial))
            delete live;
    });
}

}  // namespace zav
