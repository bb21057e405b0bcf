#pragma once

#include "base/AObject.h"
#include "base/Vector.h"
#include "toolkit/Listeners.h"

namespace zav {

// Kind tags: where the dispatcher must tell windows apart.
namespace WindowKind {
inline constexpr int kPlain = 1;
inline constexpr int kEntryField = 3;
inline constexpr int kListBox = 4;
inline constexpr int kButton = 5;
inline constexpr int kRadioButton = 6;
inline constexpr int kDialog = 7;
inline constexpr int kGroupBox = 8;
inline constexpr int kCheckBox = 9;
inline constexpr int kLabel = 10;
inline constexpr int kScrollbar = 11;
inline constexpr int kNotebook = 13;
inline constexpr int kEntryEdit = 14;  // the edit field inside an EntryField
inline constexpr int kComboBox = 15;
}  // namespace WindowKind

// How a window follows its dialog's size when the dialog is resized (used by the
// dialog framework). Each mode is 0, 1 or 2.
struct LayoutModes {
    int horizontal = 0;
    int vertical = 0;
    int width = 0;
    int height = 0;
};

// The root of the window tree: geometry in bottom-up coordinates, identity, the
// listener lists of every event family and the hooks that the event framework calls.
// Windows, not their listeners or children, are owned by whoever created them: the
// lists here never own what they hold.
//
// Everything here belongs to the user-interface thread.
class AWindow : public AObject {
public:
    AWindow(const AWindow&) = delete;
    AWindow& operator=(const AWindow&) = delete;
    ~AWindow() override;

    // Calls every listener of the family in order. Mouse and key events count as
    // consumed when any listener consumed them; all listeners are called regardless.
    EventResult fireMouse(Point position, int button, int type, int modifiers = 0);
    void fireMenu(int id);
    void fireButton(AWindow* source, int id);
    void fireScrollbar(int id, int code, int position);
    void fireFocus(int value);
    EventResult fireKey(AWindow* source, int modifiers, int key);
    void fireWinMove(int width, int height, int x, int y);
    void fireSelection(int index);

    // The stored position of the bottom-left corner in the parent's client area.
    virtual int getX() const { return x_; }
    virtual int getY() const { return y_; }
    // The outer size, asked from the window system (and stored).
    virtual int getWidth() { return width_; }
    virtual int getHeight() { return height_; }
    // The stored size without asking; windows with a separate client area answer
    // the size of that area.
    virtual int width() const { return width_; }
    virtual int height() const { return height_; }

    // Sets the anchored flag here and on every descendant; answers the old value.
    virtual int setAnchored(int value);
    int anchored() const { return anchored_; }
    LayoutModes& layoutModes() { return layoutModes_; }
    const LayoutModes& layoutModes() const { return layoutModes_; }
    bool included() const { return included_; }
    void setIncluded(bool included) { included_ = included; }

    // Shows (activating) or hides the window.
    virtual void setVisible(bool show) = 0;

    // A listener added twice is called twice.
    virtual void addMouseListener(AMouseListener* listener) { mouseListeners_.append(listener); }
    virtual void addSelectionListener(ASelectionListener* listener) { selectionListeners_.append(listener); }
    virtual void addMenuListener(AMenuListener* listener) { menuListeners_.append(listener); }
    virtual void addButtonListener(AButtonListener* listener) { buttonListeners_.append(listener); }
    virtual void addScrollbarListener(AScrollbarListener* listener) { scrollbarListeners_.append(listener); }
    virtual void removeMenuListener(AMenuListener* listener) { menuListeners_.remove(listener); }
    virtual void addKeyListener(AKeyListener* listener) { keyListeners_.append(listener); }
    virtual void addFocusListener(AFocusListener* listener) { focusListeners_.append(listener); }
    virtual void addWinMoveListener(AWinMoveListener* listener) { winMoveListeners_.append(listener); }
    virtual void removeWinMoveListener(AWinMoveListener* listener) { winMoveListeners_.remove(listener); }
    bool hasMouseListeners() const { return !mouseListeners_.empty(); }
    bool hasKeyListeners() const { return !keyListeners_.empty(); }

    // Child windows in creation order. A child window adds itself when it is made
    // and leaves the list when it is destroyed.
    virtual void addChild(AWindow* window);
    void removeChild(const AWindow* window);
    const Vector<AWindow>& children() const { return children_; }
    virtual void showChildren();

    // Hooks.
    // After the size changed (layout code lives in overrides).
    virtual void sizeChanged(int oldWidth, int oldHeight);
    // After the window moved; tells the window-move listeners the new position.
    virtual void moved();
    // The user asked to close the window; answer whether it may go.
    virtual bool closeRequested() { return true; }

    int id() const { return id_; }
    int kind() const { return kind_; }
    AWindow* parent() const { return parent_; }

protected:
    AWindow(AWindow* parent, int kind) : parent_(parent), kind_(kind) {}

    void setKind(int kind) { kind_ = kind; }

    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int id_ = -1;

private:
    AWindow* parent_;
    int kind_;
    LayoutModes layoutModes_;
    int anchored_ = 0;
    bool included_ = true;

    Vector<AMouseListener> mouseListeners_;
    Vector<AMenuListener> menuListeners_;
    Vector<AButtonListener> buttonListeners_;
    Vector<ASelectionListener> selectionListeners_;
    Vector<AScrollbarListener> scrollbarListeners_;
    Vector<AFocusListener> focusListeners_;
    Vector<AKeyListener> keyListeners_;
    Vector<AWinMoveListener> winMoveListeners_;
    Vector<AWindow> children_;
};

}  // namespace zav
