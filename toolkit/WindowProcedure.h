#pragma once

#include "toolkit/Graphics.h"
#include "toolkit/KeyTranslation.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

namespace zav {

class Window;

// The window's side of Qt: it owns the widgets' event filter, the picture the window
// draws into, the mouse state and the drag timer, and turns Qt's events into the
// window's hooks and listener events. One per Window; internal to the toolkit.
class WindowProcedure : public QObject {
public:
    static constexpr int kDragTimerMs = 50;
    static constexpr int kClickTicks = 2;  // a release after more ticks is no click

    WindowProcedure(Window& window, QWidget* outer, QWidget* client);
    ~WindowProcedure() override;

    QWidget* outer() const { return outer_; }
    QWidget* client() const { return client_; }
    void watch(QObject* object);

    // The window's retained picture (own windows), made at the client's size.
    QPixmap* picture();
    // Without the retained picture, paint events draw straight into Qt's backing
    // store and scrolling moves the widget's pixels (QWidget::scroll).
    void setRetained(bool retained);
    bool retained() const { return retained_; }
    void invalidate(const QRect& area);
    void invalidateAll();
    // Scrolls the picture's band by (dx, dy) device pixels and moves children in it.
    void scroll(int dx, int dy, const QRect& band);
    // The client's height, for turning device y into bottom-up y.
    int clientHeight() const;
    Point toWindow(const QPoint& device) const;
    QPoint toDevice(Point point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dispatch(QObject* watched, QEvent* event);
    void outerMoved();
    void outerResized();
    void paint(QPaintEvent& event);
    void paintDirectly(QPaintEvent& event);
    void drawCaret(QPainter& screen);
    void focus(QFocusEvent& event);
    bool shortcutOverride(QObject* watched, QKeyEvent& event);
    bool keyPress(QObject* watched, QKeyEvent& event);
    bool inputMethod(QObject* watched, QInputMethodEvent& event);
    bool dispatchKey(const QKeyEvent& event);
    bool receivesKeys(QObject* watched) const;
    bool mouse(QMouseEvent& event);
    bool wheel(QWheelEvent& event);
    bool drag(QEvent& event);
    void drop(QDropEvent& event);
    void startDragging();
    void stopDragging();
    void dragTick();

    Window& window_;
    QPointer<QWidget> outer_;
    QPointer<QWidget> client_;

    QPixmap picture_;
    QRegion invalid_;
    bool retained_ = true;

    QTimer dragTimer_;
    int ticks_ = 0;
    std::chrono::steady_clock::time_point lastDoubleClick_{};
    int wheelRemainder_ = 0;

    // A key already handled when Qt asked whether a shortcut may have it. Its press
    // follows, sent to whichever widget has the focus by then (handling the key may
    // have moved the focus), so it is one for the whole user-interface thread.
    struct HandledKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp;
        bool consumed;
    };
    static std::optional<HandledKey> handledKey_;
};

// The drawing surface of a window's client area: drawing lands in the window's
// picture and is shown at once; during a paint it goes through the paint's painter.
class WindowSurface : public Graphics {
public:
    WindowSurface(WindowProcedure& procedure, int width, int height);

    void attach(QPainter* painter) { attachPainter(painter); }

protected:
    QPaintDevice* device() override;
    void drawn(const QRect& area) override;

private:
    WindowProcedure& procedure_;
};

}  // namespace zav
