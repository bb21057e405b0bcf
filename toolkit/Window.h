#pragma once

#include "toolkit/AWindow.h"
#include "toolkit/Geometry.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QEvent;
class QObject;
class QWidget;

namespace zav {

class Graphics;
class WindowProcedure;

// Creation style flags.
namespace WindowStyle {
inline constexpr int kTabStop = 4;
inline constexpr int kGroup = 8;
inline constexpr int kMultipleSelection = 16;  // list boxes
inline constexpr int kNoIntegralHeight = 64;   // list boxes
inline constexpr int kClipSiblings = 4096;
inline constexpr int kArrowsBypassNavigation = 0x20000;  // key-handling flag 1
inline constexpr int kNavigationFurtherUp = 0x80000;     // key-handling flag 4
inline constexpr int kPopup = 0x100000;                  // a top-level window
}  // namespace WindowStyle

// Key-handling flags, made from the style flags above.
namespace KeyFlag {
inline constexpr int kArrowsBypassNavigation = 1;
inline constexpr int kNavigationFurtherUp = 4;
}  // namespace KeyFlag

namespace CursorShape {
inline constexpr int kArrow = 1;
inline constexpr int kHourglass = 2;
inline constexpr int kText = 3;
inline constexpr int kSplitter = 4;  // the program's own cursor: the splitter's
inline constexpr int kHand = 5;
}  // namespace CursorShape

// A window of the editor on a Qt widget: own windows are drawn by their paint hook,
// native controls are Qt's widgets, frame windows are top-level windows with a
// separate client area. The toolkit turns Qt's events into the hooks below and into
// the listener events of AWindow, converting to bottom-up coordinates on the way:
// a child's (x, y) is its bottom-left corner in the parent's client area, a
// top-level window's on the primary screen. When a parent's height changes, its
// children keep their distance to its top edge and their stored positions are left
// as they were: parents place their children again in sizeChanged.
//
// Windows belong to the user-interface thread. Other threads may call repaint,
// showCaret, hideCaret, scrollVertically, scrollHorizontally and setFocus (they are
// carried to that thread) and sendUserRequest / postUserRequest.
class Window : public AWindow {
public:
    // An own window. With the desktop (or no parent), or with WindowStyle::kPopup, it
    // is a top-level window; otherwise a child in the parent's client area. The title
    // is shown as it stands. Windows start hidden.
    Window(AWindow* parent, std::string_view title, int style, int x, int y, int width, int height);
    ~Window() override;

    void setVisible(bool show) override;
    int getWidth() override;
    int getHeight() override;
    int width() const override;
    int height() const override;
    void addKeyListener(AKeyListener* listener) override;
    // Mouse events are reported only to windows with mouse listeners.
    void addMouseListener(AMouseListener* listener) override;

    // Hooks (the framework calls them; subclasses override).
    // Files dropped on a window that accepts them; directories are left out.
    virtual void filesDropped(const std::vector<std::string>& names);
    // A request sent or posted to the window (sendUserRequest, postUserRequest).
    virtual std::intptr_t userRequest(int kind, void* datum);
    // The keyboard focus came or went; answer whether the window handled it.
    virtual bool focusChanged(bool gained);
    // Called right after focusChanged.
    virtual void focusNotify(bool gained);
    // Draws the area (bottom-up coordinates) on the surface.
    virtual void paint(const Rect& area, Graphics& surface);
    // Data another instance of the editor sent.
    virtual void copyDataReceived(std::string_view data);

    // Creates a caret of the size blinking every 500 ms, places its bottom-left
    // corner at (x, y) and shows it. There is one caret: showing it in one window
    // takes it from another.
    virtual void showCaret(int x, int y, int width, int height);
    virtual void hideCaret();
    bool caretShown() const { return caretShown_.load(std::memory_order_relaxed); }

    // With activate: show normally (activating a top-level window) or hide; without:
    // show without activating.
    virtual void show(bool show, bool activate);
    virtual void setFocus();
    void setFocusIf(bool flag);
    bool hasFocus() const;
    virtual void bringToTop();
    // Puts the window just behind the other one in the stacking order.
    virtual void placeAfter(const Window& window);
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isVisible() const;

    // The Qt widgets: the client area (what paints, takes the focus and the mouse)
    // and the outer window; the same widget except for frame windows.
    QWidget* clientHandle() const;
    QWidget* outerHandle() const;

    // The window's own drawing surface (its client area).
    Graphics& surface();
    // Own windows keep a picture of what they drew, from which the screen is
    // served (the default). Without it, paints draw straight into Qt's backing
    // store and scrolling moves that; drawing outside a paint then reaches the
    // screen only through the next paint.
    void setRetainedPicture(bool retained);

    // Resizes keeping the bottom-left corner, then calls sizeChanged.
    virtual void setSize(int width, int height);
    // Moves the bottom-left corner without resizing or activating.
    virtual void setPosition(int x, int y);

    // Marks the client area, or a rectangle of it, to be painted again (by the paint
    // hook, soon, without erasing first).
    void repaint();
    void repaint(const Rect& area);

    // Moves the content of the band between fromY and toY up by distance pixels
    // (down when negative); the uncovered part is painted again, child windows in
    // the band move along.
    virtual void scrollVertically(int distance, int fromY, int toY);
    // Moves the content of the band between fromX and toX right by distance pixels
    // (left when negative), over the full height.
    virtual void scrollHorizontally(int distance, int fromX, int toX);

    // The window title or control text. Controls with an access key (buttons,
    // labels, group boxes) take and give it with its '~' marker.
    virtual void setText(std::string_view text);
    virtual std::string text() const;

    Window* findChild(int id) const;
    void setCursorShape(int shape);
    int cursorShape() const { return cursorShape_; }
    // The mouse pointer in the window's coordinates.
    Point cursorPosition() const;
    void acceptDroppedFiles(bool accept);
    bool isMinimised() const;
    bool isMaximised() const;
    // A point of this window's client area in the other window's coordinates (on
    // the screen for the desktop).
    Point mapPoint(Point point, const AWindow& other) const;

    int style() const { return style_; }
    int keyFlags() const { return keyFlags_; }
    bool isFrame() const { return frame_; }
    bool isNativeControl() const { return native_; }
    bool isTopLevel() const;

    // Keyboard navigation of dialogs. The enclosing dialog of a window is its parent
    // when that is a dialog; with key flag 4 also the grandparent, and when the
    // grandparent has flag 4 too, its parent. A notebook page (and the notebook)
    // counts as part of the window that holds the notebook. Keys reach it before the window's key listeners; dialogs override these
    // (a consumed key goes no further).
    Window* enclosingDialog() const;
    virtual bool navigationKeyDown(Window& source, int modifiers, int key);
    virtual bool navigationCharacter(Window& source, int modifiers, int character);
    // A character typed in a window that sits directly in this dialog.
    virtual bool accessKey(Window& source, int modifiers, int character);

protected:
    // A native control: the subclass made the widget with nativeParent(parent) as
    // its Qt parent; the window takes it over.
    Window(AWindow* parent, QWidget* control, int kind, int style, int x, int y, int width, int height);

    // A dialog: a top-level window over its owner's window.
    struct DialogTag {};
    Window(DialogTag, AWindow* owner, std::string_view title, int style, int x, int y, int width, int height);

    // A frame window: a top-level window whose client area is a separate widget.
    struct FrameTag {};
    Window(FrameTag, AWindow* parent, std::string_view title, int x, int y, int width, int height);

    // The Qt parent for a control of the given parent window.
    static QWidget* nativeParent(AWindow* parent);

    // Native controls see the Qt events of their widgets here first (and of objects
    // they asked to watch); answer true to stop an event.
    virtual bool controlEvent(QObject* watched, QEvent* event);
    void watch(QObject* object);

    // Frame windows: the height of what sits above the client area (a menu bar).
    virtual int frameTopHeight() const;
    // Lays the client area of a frame window out again.
    virtual void layoutFrame();

    // Places the outer widget from the stored position and the given size.
    void place(int width, int height);
    // The height of the parent's client area (of the screen for top-level windows).
    int parentClientHeight() const;

private:
    friend class WindowProcedure;

    void create(AWindow* parent, std::string_view title, int x, int y, int width, int height, bool dialog);
    // Hands the widgets to a new window procedure and places the window.
    void attach(QWidget* outer, QWidget* client, int x, int y, int width, int height);

    const std::uint64_t serial_;
    int style_;
    int keyFlags_;
    bool native_ = false;
    bool frame_ = false;
    bool enabled_ = true;
    int cursorShape_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::atomic<bool> caretShown_{false};
    std::unique_ptr<WindowProcedure> procedure_;
    std::unique_ptr<Graphics> surface_;

    friend void postUserRequest(Window& window, int kind, void* datum);
    friend void destroyLater(Window& window);
    friend class WindowRegistry;
};

// Runs userRequest(kind, datum) on the user-interface thread and answers its result;
// on that thread it runs at once. A window destroyed before the request runs answers
// 0.
std::intptr_t sendUserRequest(Window& window, int kind, void* datum);
// The same without waiting.
void postUserRequest(Window& window, int kind, void* datum);
// Destroys the window soon, on the user-interface thread, outside the event handling
// that asked for it (what happens to a window whose close was allowed).
void destroyLater(Window& window);

}  // namespace zav
