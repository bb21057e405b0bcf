/*
 * Filters the Qt events of a window's outer and client widgets and turns them into the Window's
 * hooks and listener events, converting Qt's top-down coordinates to the bottom-up ones the window
 * uses. Geometry events update the window's stored position and size. Paint events either redraw
 * the invalid part of a retained picture and copy it to the screen, or paint straight into Qt's
 * backing store. Keys pass through dialog navigation, listeners, notebooks, focus order and access
 * keys in turn. Mouse handling counts drag-timer ticks to tell clicks from drags, and
 * WindowSurface lets drawing outside paints go into the same picture.
 */
#include "toolkit/WindowProcedure.h"

#include "toolkit/AccessKeys.h"
#include "toolkit/Caret.h"
#include "toolkit/FocusOrder.h"
#include "toolkit/Notebook.h"
#include "toolkit/Palette.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>

namespace zav {

namespace {

constexpr int kWheelStep = 120;  // one notch of a wheel

bool isArrow(int key)
{
    return key == KeyCode::kUp || key == KeyCode::kDown || key == KeyCode::kLeft || key == KeyCode::kRight;
}

// The top-level window a window sits in.
Window* topWindow(Window& window)
{
    Window* top = &window;
    // Climbs until a top-level window is reached, or until a parent is not a Window; the climb
    // then ends at the last Window found.
    while (!top->isTopLevel()) {
        auto* parent = dynamic_cast<Window*>(top->parent());
        if (!parent)
            break;
        top = parent;
    }
    return top;
}

}  // namespace

// One record shared by all windows: a key's result from ShortcutOverride, waiting for the KeyPress
// of the same stroke.
std::optional<WindowProcedure::HandledKey> WindowProcedure::handledKey_;

WindowProcedure::WindowProcedure(Window& window, QWidget* outer, QWidget* client)
    : window_(window), outer_(outer), client_(client)
{
    // Filters go on both widgets when a frame window has a separate client area, and only once
    // when the two are the same widget.
    outer->installEventFilter(this);
    if (client != outer)
        client->installEventFilter(this);
    dragTimer_.setInterval(kDragTimerMs);
    connect(&dragTimer_, &QTimer::timeout, this, [this] { dragTick(); });
    // Everything starts out waiting for the paint hook, so the first retained paint draws the
    // whole client area.
    invalid_ = QRegion(0, 0, client->width(), client->height());
}

WindowProcedure::~WindowProcedure() = default;

void WindowProcedure::watch(QObject* object)
{
    object->installEventFilter(this);
}

int WindowProcedure::clientHeight() const
{
    return client_ ? client_->height() : 0;
}

Point WindowProcedure::toWindow(const QPoint& device) const
{
    // Flips the vertical axis within the client area: with a height of 200, device row 0 becomes y
    // 199 and row 199 becomes y 0; toDevice flips back the same way.
    return {device.x(), clientHeight() - device.y() - 1};
}

QPoint WindowProcedure::toDevice(Point point) const
{
    return {point.x, clientHeight() - point.y - 1};
}

QPixmap* WindowProcedure::picture()
{
    // Native controls and empty client areas have no picture, and callers treat null as nothing to
    // draw into.
    if (!client_ || window_.isNativeControl())
        return nullptr;
    const QSize size = client_->size();
    if (size.isEmpty())
        return nullptr;
    const qreal ratio = client_->devicePixelRatioF();
    // The picture is made again whenever the client size or the device pixel ratio changed; the
    // old content is lost, so the new one is filled with the background and marked wholly invalid.
    if (picture_.isNull() || picture_.deviceIndependentSize().toSize() != size ||
        picture_.devicePixelRatio() != ratio) {
        picture_ = QPixmap(size * ratio);
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(client_->palette().color(QPalette::Window));
        invalid_ = QRegion(0, 0, size.width(), size.height());
    }
    return &picture_;
}

void WindowProcedure::setRetained(bool retained)
{
    retained_ = retained;
    // Dropping the picture and the pending region makes picture() build a fresh, wholly invalid
    // one on its next use, and the update repaints everything.
    picture_ = QPixmap();
    invalid_ = QRegion();
    if (client_)
        client_->update();
}

void WindowProcedure::invalidate(const QRect& area)
{
    if (!client_ || window_.isNativeControl())
        return;
    // Only the part inside the client area counts; an area wholly outside it does nothing.
    const QRect clipped = area & client_->rect();
    if (clipped.isEmpty())
        return;
    // Without a picture there is nothing to track: the paint event's own region tells what to
    // redraw.
    if (retained_)
        invalid_ |= clipped;
    client_->update(clipped);
}

void WindowProcedure::invalidateAll()
{
    if (client_)
        invalidate(client_->rect());
}

void WindowProcedure::scroll(int dx, int dy, const QRect& area)
{
    if (!client_)
        return;
    // The band is clipped to the client area; an empty band moves neither children nor pixels.
    const QRect band = area & client_->rect();
    if (band.isEmpty())
        return;
    // Child windows in the band move along.
    for (QObject* object : client_->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Only direct child widgets that are not separate windows and touch the band move, by the
        // same offset as the pixels.
        if (child && !child->isWindow() && child->geometry().intersects(band))
            child->move(child->pos() + QPoint(dx, dy));
    }
    if (!retained_) {
        // Qt moves the backing store's pixels and what waited for painting; the
        // caret drawn into them must not move along.
        const Caret& caret = Toolkit::instance().caret();
        if (caret.owner() == &window_)
            client_->update(caret.area());
        client_->scroll(dx, dy, band);
        if (caret.owner() == &window_)
            client_->update(caret.area());
        return;
    }
    QPixmap* pixels = picture();
    if (!pixels)
        return;
    // The picture may have more device pixels than the widget has pixels.
    const qreal ratio = pixels->devicePixelRatio();
    // Example: with a ratio of 2, a band at (10, 20) of 100 by 50 becomes (20, 40) of 200 by 100
    // device pixels, and a dy of -10 moves them by -20.
    const QRect deviceBand(band.topLeft() * ratio, band.size() * ratio);
    QRegion exposed;
    pixels->scroll(qRound(dx * ratio), qRound(dy * ratio), deviceBand, &exposed);
    QRegion uncovered;
    // Exposed device rectangles are turned back into widget coordinates, rounded outwards so no
    // uncovered pixel is left out.
    for (const QRect& rect : exposed)
        uncovered |= QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio).toAlignedRect();
    // What still waited for painting moves with the pixels.
    const QRegion waiting = (invalid_ & band).translated(dx, dy) & band;
    // Pending areas outside the band stay; inside it only the moved pending part and the newly
    // uncovered strip remain for the paint hook.
    invalid_ = (invalid_ - band) | waiting | (uncovered & band);
    // The whole band is updated so the moved pixels of the picture reach the screen.
    client_->update(band);
}

bool WindowProcedure::eventFilter(QObject* watched, QEvent* event)
{
    // The window's controlEvent sees each event first; true stops it before the toolkit's own
    // handling.
    if (window_.controlEvent(watched, event))
        return true;
    return dispatch(watched, event);
}

bool WindowProcedure::dispatch(QObject* watched, QEvent* event)
{
    const bool own = !window_.isNativeControl();
    // Returning true stops the event; false lets the widget and Qt handle it as usual.
    switch (event->type()) {
    case QEvent::Move:
        if (watched == outer_)
            outerMoved();
        return false;
    case QEvent::Resize:
        if (watched == outer_)
            outerResized();
        return false;
    case QEvent::Paint:
        if (watched == client_ && own) {
            // Own windows take the paint so the widget's own painting does not run over what the
            // hook drew.
            paint(static_cast<QPaintEvent&>(*event));
            return true;
        }
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (watched == client_)
            focus(static_cast<QFocusEvent&>(*event));
        return false;
    case QEvent::WindowActivate:
        // A frame window takes the focus whenever it is activated, and passes it on.
        if (watched == outer_ && window_.isFrame()) {
            window_.focusChanged(true);
            window_.focusNotify(true);
        }
        return false;
    case QEvent::EnabledChange:
        if (watched == outer_)
            window_.enabled_ = outer_->isEnabled();
        return false;
    case QEvent::Close:
        if (watched != outer_)
            return false;
        // The window never goes by itself: when it may close, it is destroyed later.
        event->ignore();
        if (window_.closeRequested())
            destroyLater(window_);
        return true;
    case QEvent::ShortcutOverride:
        return shortcutOverride(watched, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease:
        // A release ends the pairing, so a stale ShortcutOverride record cannot match a later
        // press.
        handledKey_.reset();
        return false;
    case QEvent::InputMethod:
        return inputMethod(watched, static_cast<QInputMethodEvent&>(*event));
    case QEvent::InputMethodQuery:
        if (watched == client_ && own) {
            auto& query = static_cast<QInputMethodQueryEvent&>(*event);
            // The input method is enabled only for windows with key listeners, and gets the caret
            // rectangle only while this window owns the caret.
            query.setValue(Qt::ImEnabled, window_.hasKeyListeners());
            const Caret& caret = Toolkit::instance().caret();
            query.setValue(Qt::ImCursorRectangle, caret.owner() == &window_ ? caret.area() : QRect());
            query.accept();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return watched == client_ && mouse(static_cast<QMouseEvent&>(*event));
    case QEvent::Wheel:
        return watched == client_ && wheel(static_cast<QWheelEvent&>(*event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return watched == client_ && drag(*event);
    default:
        return false;
    }
}

void WindowProcedure::outerMoved()
{
    // Combo boxes are left out: Qt's moves and resizes of their widget do not change the stored
    // geometry.
    if (window_.kind() == WindowKind::kComboBox || !outer_)
        return;
    const QRect geometry = outer_->geometry();
    const int x = geometry.x();
    // Qt gives the top edge; the stored y is the bottom edge above the parent's bottom. Example: a
    // parent 600 high and a geometry at y 100, 50 high, give y 450.
    const int y = window_.parentClientHeight() - geometry.y() - geometry.height();
    // moved is called only on a real change.
    if (x == window_.x_ && y == window_.y_)
        return;
    window_.x_ = x;
    window_.y_ = y;
    window_.moved();
}

void WindowProcedure::outerResized()
{
    if (window_.kind() == WindowKind::kComboBox || !outer_)
        return;
    const QSize size = outer_->size();
    if (size.width() == window_.width_ && size.height() == window_.height_)
        return;
    // The old size is read before the fields change so sizeChanged gets both.
    const int oldWidth = window_.width();
    const int oldHeight = window_.height();
    window_.width_ = size.width();
    window_.height_ = size.height();
    // The frame's client area is laid out before the surface takes the new size and before the
    // subclass hears of the change.
    window_.layoutFrame();
    window_.surface().setSize(window_.width(), window_.height());
    invalidateAll();
    window_.sizeChanged(oldWidth, oldHeight);
}

void WindowProcedure::paint(QPaintEvent& event)
{
    if (!retained_) {
        paintDirectly(event);
        return;
    }
    QPixmap* pixels = picture();
    if (!pixels)
        return;
    // Only what is both invalid and asked for by Qt is drawn again; the rest of the exposed region
    // is served from the picture as it stands.
    const QRegion due = invalid_ & event.region();
    if (!due.isEmpty()) {
        invalid_ -= due;
        QPainter painter(pixels);
        painter.setClipRegion(due);
        const int width = client_->width();
        const int height = client_->height();
        Graphics surface(painter, width, height);
        auto& own = static_cast<WindowSurface&>(window_.surface());
        // While the hook runs, drawing through the window's own surface uses the same painter and
        // clip; it is detached right after.
        own.attach(&painter);
        const QRect area = due.boundingRect();
        // The bounding rectangle goes to the hook bottom-up: with a height of 200, a top of 10 and
        // a height of 30 give a bottom of 160.
        window_.paint(Rect{area.x(), height - area.y() - area.height(), area.width(), area.height()}, surface);
        own.attach(nullptr);
    }
    QPainter screen(client_);
    screen.setClipRegion(event.region());
    // The caret is drawn on the screen copy only, so the picture never holds it.
    screen.drawPixmap(0, 0, *pixels);
    drawCaret(screen);
}

void WindowProcedure::paintDirectly(QPaintEvent& event)
{
    // The hook draws straight into the backing store, clipped to the region Qt asked for, though
    // it is handed that region's bounding rectangle.
    QPainter painter(client_);
    painter.setClipRegion(event.region());
    const int width = client_->width();
    const int height = client_->height();
    {
        Graphics surface(painter, width, height);
        auto& own = static_cast<WindowSurface&>(window_.surface());
        own.attach(&painter);
        const QRect area = event.region().boundingRect();
        window_.paint(Rect{area.x(), height - area.y() - area.height(), area.width(), area.height()}, surface);
        own.attach(nullptr);
    }
    // The caret comes last, after the block holding the surface has ended.
    drawCaret(painter);
}

void WindowProcedure::drawCaret(QPainter& screen)
{
    const Caret& caret = Toolkit::instance().caret();
    if (caret.showsIn(window_)) {
        // XOR with white inverts the pixels under the caret area rather than covering them.
        screen.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        screen.fillRect(caret.area(), Qt::white);
    }
}

void WindowProcedure::focus(QFocusEvent& event)
{
    // Opening a menu or a tooltip does not move the focus away from the window.
    if (event.reason() == Qt::PopupFocusReason)
        return;
    const bool gained = event.gotFocus();
    // A list box reports the focus through its own events.
    if (gained && window_.kind() == WindowKind::kListBox)
        return;
    // focusNotify always follows focusChanged, whatever that answered.
    window_.focusChanged(gained);
    window_.focusNotify(gained);
}

bool WindowProcedure::receivesKeys(QObject* watched) const
{
    if (watched != client_)
        return false;
    // A key a child widget left alone travels up to its parents; only the window
    // that has the focus handles it.
    const QWidget* focus = QApplication::focusWidget();
    // Keys are handled when the focus is on the client itself, outside it or nowhere, but not when
    // a descendant of the client has it.
    return !(focus && focus != client_ && client_->isAncestorOf(focus));
}

bool WindowProcedure::shortcutOverride(QObject* watched, QKeyEvent& event)
{
    if (!receivesKeys(watched))
        return false;
    // Qt asks before it lets a shortcut (a menu's access key, say) take the key: the
    // window's own key handling comes first, as it would without shortcuts.
    const bool consumed = dispatchKey(event);
    // The result is kept with the key, modifiers and timestamp so the KeyPress of the same stroke
    // reuses it instead of running the listeners twice.
    handledKey_ = HandledKey{event.key(), event.modifiers(), event.timestamp(), consumed};
    if (!consumed)
        return false;
    event.accept();
    return true;
}

bool WindowProcedure::keyPress(QObject* watched, QKeyEvent& event)
{
    const bool own = !window_.isNativeControl();
    if (!receivesKeys(watched)) {
        // Own windows keep keys that travel up from their children.
        if (own)
            event.accept();
        // Native controls let such keys go on to Qt.
        return own;
    }
    bool consumed = false;
    // A press matching the recorded stroke takes its stored result, and the record is cleared.
    if (handledKey_ && handledKey_->key == event.key() && handledKey_->modifiers == event.modifiers() &&
        handledKey_->timestamp == event.timestamp()) {
        consumed = handledKey_->consumed;
        handledKey_.reset();
    } else {
        consumed = dispatchKey(event);
    }
    // Own windows have no default key handling (Tab does not move the focus).
    if (!own && !consumed)
        return false;
    event.accept();
    return true;
}

bool WindowProcedure::dispatchKey(const QKeyEvent& event)
{
    Window& window = window_;
    // A stroke may give a special key, a character or both; the special stage runs first, and its
    // result carries into the character stage.
    const TranslatedKey key = translateKey(event.key(), event.modifiers(), event.text());
    const int modifiers = modifierBits(event.modifiers());
    const bool combo = window.kind() == WindowKind::kComboBox;
    const bool own = !window.isNativeControl();
    // Keys typed on a dialog itself (one without controls) navigate it too.
    Window* const dialog = window.kind() == WindowKind::kDialog ? &window : window.enclosingDialog();
    bool consumed = false;

    // Key down: the special keys (a combo box leaves Tab to the character stage).
    if (key.special && !(combo && key.special->key == KeyCode::kTab)) {
        // With key flag 1, arrows skip dialog navigation but still reach the window's listeners.
        const bool bypass = isArrow(key.special->key) && (window.keyFlags() & KeyFlag::kArrowsBypassNavigation);
        // A key the dialog navigation consumed ends the handling at once.
        if (dialog && !bypass && dialog->navigationKeyDown(window, key.special->modifiers, key.special->key))
            return true;
        if (window.fireKey(&window, key.special->modifiers, key.special->key) == EventResult::consumed)
            consumed = true;
        // Outside dialogs a notebook turns its pages by the keys its listeners left.
        if (!consumed && !dialog) {
            if (Notebook* notebook = Notebook::enclosing(window);
                notebook && notebook->turnPageByKey(key.special->modifiers, key.special->key))
                return true;
        }
    }

    // Character.
    if (key.character) {
        if (dialog && dialog->navigationCharacter(window, modifiers, *key.character))
            return true;
        // Tab is settled here: if the special stage already consumed it, the focus does not move;
        // Shift moves backwards, and Control-Tab is left alone.
        if (*key.character == '\t' && !combo) {
            // Own windows have no Tab of their own: one that nobody took moves the
            // focus through the controls of the window, as it would in a native one.
            if (!consumed && own && !(modifiers & Modifier::kControl))
                consumed = FocusOrder(*topWindow(window)).move((modifiers & Modifier::kShift) == 0);
            return consumed;
        }
        auto* parent = dynamic_cast<Window*>(window.parent());
        // Characters go to the parent's access keys only when the window sits directly in a
        // dialog; combo boxes keep theirs.
        if (!combo && parent && parent->kind() == WindowKind::kDialog && parent->accessKey(window, modifiers, *key.character))
            return true;
        if (window.fireKey(&window, key.characterStroke->modifiers, key.characterStroke->key) == EventResult::consumed)
            consumed = true;
        // Outside dialogs, an access key nobody took still reaches its control.
        if (!consumed && !dialog && (modifiers & Modifier::kAlt) && !(modifiers & Modifier::kControl))
            consumed = triggerAccessKey(*topWindow(window), *key.character);
    }
    return consumed;
}

bool WindowProcedure::inputMethod(QObject* watched, QInputMethodEvent& event)
{
    if (!receivesKeys(watched) || window_.isNativeControl())
        return false;
    // Each committed code point becomes a key event without modifiers; code points for which
    // composedCharacter gives nothing are skipped.
    for (const char32_t codePoint : event.commitString().toUcs4()) {
        if (const auto key = composedCharacter(codePoint))
            window_.fireKey(&window_, 0, *key);
    }
    event.accept();
    return true;
}

bool WindowProcedure::mouse(QMouseEvent& event)
{
    const bool own = !window_.isNativeControl();
    const auto now = std::chrono::steady_clock::now();
    // The double-click time is noted even without listeners, so the next press can still be seen
    // as a third click.
    if (event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton)
        lastDoubleClick_ = now;
    // Own windows swallow mouse events nobody listens to; native controls keep their default
    // handling.
    if (!window_.hasMouseListeners())
        return own;

    const Point at = toWindow(event.position().toPoint());
    const int modifiers = modifierBits(event.modifiers());
    const auto fire = [&](int button, int type) { return window_.fireMouse(at, button, type, modifiers); };
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    EventResult result = EventResult::notConsumed;

    switch (event.type()) {
    case QEvent::MouseMove:
        result = fire(MouseButton::kNone, MouseEventType::kMove);
        break;
    case QEvent::MouseButtonPress:
        if (left) {
            if (window_.kind() == WindowKind::kScrollbar)
                window_.setFocus();
            const auto sinceDoubleClick = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastDoubleClick_);
            // A left press more than the system double-click interval after the last double click
            // is an ordinary press and starts the drag timer; a sooner one reports a triple click
            // without starting it.
            if (sinceDoubleClick.count() > QApplication::doubleClickInterval()) {
                startDragging();
                result = fire(MouseButton::kLeft, MouseEventType::kDown);
            } else {
                // A third click right after a double click.
                result = fire(MouseButton::kLeft, MouseEventType::kTripleClick);
                // ticks_ is set to 4 here and on a double click; the release compares it with
                // kClickTicks to decide whether a click is reported too.
                ticks_ = 4;
            }
        } else if (right) {
            startDragging();
            result = fire(MouseButton::kRight, MouseEventType::kDown);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (left) {
            stopDragging();
            // A click is reported only when ticks_ is at most kClickTicks; the release counts as
            // consumed if either the click or the up was.
            if (ticks_ <= kClickTicks && fire(MouseButton::kLeft, MouseEventType::kClick) == EventResult::consumed)
                result = EventResult::consumed;
            if (fire(MouseButton::kLeft, MouseEventType::kUp) == EventResult::consumed)
                result = EventResult::consumed;
        } else if (right) {
            // The right button reports its release before its click.
            stopDragging();
            // Only the click's result decides whether a right-button release is consumed.
            fire(MouseButton::kRight, MouseEventType::kUp);
            if (ticks_ <= kClickTicks)
                result = fire(MouseButton::kRight, MouseEventType::kClick);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (left) {
            ticks_ = 4;
            result = fire(MouseButton::kLeft, MouseEventType::kDoubleClick);
        } else if (right) {
            fire(MouseButton::kRight, MouseEventType::kDoubleClick);
        }
        break;
    default:
        break;
    }
    // Own windows always stop the event; native controls only when a listener consumed it.
    return own || result == EventResult::consumed;
}

void WindowProcedure::startDragging()
{
    // Ticks count timer intervals since the press; the release reads them to tell a click from a
    // drag.
    ticks_ = 0;
    dragTimer_.start();
}

void WindowProcedure::stopDragging()
{
    dragTimer_.stop();
}

void WindowProcedure::dragTick()
{
    ++ticks_;
    if (!client_)
        return;
    // While the pointer stays above or below the window, keep reporting it, so that
    // a drag selection goes on scrolling.
    const QPoint pointer = client_->mapFromGlobal(QCursor::pos());
    if (pointer.y() < 0 || pointer.y() >= client_->height())
        window_.fireMouse(toWindow(pointer), MouseButton::kNone, MouseEventType::kMove,
                          modifierBits(QApplication::keyboardModifiers()));
}

bool WindowProcedure::wheel(QWheelEvent& event)
{
    const bool own = !window_.isNativeControl();
    if (!window_.hasMouseListeners())
        return own;
    // Fine-grained wheels and touchpads send fractions of a notch: they add up.
    wheelRemainder_ += event.angleDelta().y();
    // Integer division truncates towards zero, so the remainder keeps its sign: two deltas of 60
    // make one notch with nothing left, and -200 makes -1 notch with -80 left.
    const int notches = wheelRemainder_ / kWheelStep;
    wheelRemainder_ -= notches * kWheelStep;
    if (notches == 0)
        return own;
    // Notches become lines by the system setting: two notches at 3 lines each give 6, passed as
    // the y of the event point.
    const int amount = notches * QApplication::wheelScrollLines();
    const EventResult result =
        window_.fireMouse({0, amount}, MouseButton::kNone, MouseEventType::kWheel, modifierBits(event.modifiers()));
    return own || result == EventResult::consumed;
}

bool WindowProcedure::drag(QEvent& event)
{
    auto& drop = static_cast<QDropEvent&>(event);
    // Only URL drags onto a client that accepts drops are taken; the rest go on to Qt.
    if (!client_->acceptDrops() || !drop.mimeData()->hasUrls())
        return false;
    if (event.type() == QEvent::Drop)
        this->drop(drop);
    else
        drop.acceptProposedAction();
    return true;
}

void WindowProcedure::drop(QDropEvent& event)
{
    std::vector<std::string> names;
    for (const QUrl& url : event.mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir())
            continue;
        // Non-local URLs and directories are skipped; paths are kept in Qt's local file-name
        // encoding.
        names.push_back(QFile::encodeName(path).toStdString());
    }
    // The drop is accepted even when no name remains, but filesDropped is called only with at
    // least one.
    event.acceptProposedAction();
    if (!names.empty())
        window_.filesDropped(names);
}

WindowSurface::WindowSurface(WindowProcedure& procedure, int width, int height)
    : Graphics(width, height), procedure_(procedure)
{
    selectDefaultFont();
}

QPaintDevice* WindowSurface::device()
{
    // Drawing outside a paint goes into the picture; native controls and an empty client area have
    // none.
    return procedure_.picture();
}

void WindowSurface::drawn(const QRect& area)
{
    // Asks Qt to show the area without marking it invalid, so the next paint copies it from the
    // picture instead of calling the paint hook.
    if (QWidget* client = procedure_.client())
        client->update(area);
}

}  // namespace zav
