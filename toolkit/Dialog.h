#pragma once

#include "toolkit/Window.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <unordered_map>

class QEventLoop;

namespace zav {

class Button;

// Creation flags of dialogs (their style word).
namespace DialogStyle {
// The size given is the client area's. Always so here: the window manager adds the
// frame; kept for the dialogs that say so.
inline constexpr int kClientSize = 1;
inline constexpr int kModal = 128;     // setVisible(true) runs a loop and blocks the owner
inline constexpr int kLooping = 8192;  // setVisible(true) runs a loop, the owner stays usable
inline constexpr int kCentred = 512;   // centred over the owner
}  // namespace DialogStyle

// A resizable captioned window whose controls are made in code. It gives them:
// - a loop with a result: a modal or looping dialog's setVisible(true) (or run())
//   returns when endDialog(result) is called; closing it ends it with 0;
// - keyboard navigation: Escape closes, Return presses the default button (from any
//   control), Tab / Shift+Tab and the arrows move through the controls, Alt with a
//   control's access key acts on it, Alt+PageUp / PageDown (and Ctrl+Tab,
//   Ctrl+PageUp / PageDown) turn the pages of a notebook;
// - re-layout when resized, by each control's layout modes when it is anchored and
//   by scaling otherwise, from the geometry it had when it was made;
// - scaling to the desktop font (fitToFont), centring and a minimum size;
// - a position remembered in the window-geometry file under its key.
//
// Positions are screen positions (bottom-up) and sizes are those of the client
// area: the desktop's window manager adds the frame. User-interface thread only;
// other threads reach a dialog through a request (see base/UserInterface.h).
class Dialog : public Window {
public:
    // The layout the controls of every dialog are designed for.
    static constexpr int kDesignFontHeight = 17;
    static constexpr int kDesignCharWidth = 6;

    // owner: the window the dialog belongs to (nullptr or the desktop: none); it is
    // blocked while a modal dialog runs and the dialog centres over it.
    Dialog(AWindow* owner, std::string_view title, int style, int x, int y, int width, int height);
    // Stores the geometry under the key, when the dialog has one.
    ~Dialog() override;

    // Shows the dialog; a modal or looping one runs its loop until it ends (its
    // result is then result()). Hiding a dialog does not end it.
    void setVisible(bool show) override;
    // setVisible(true) and the result.
    int run();
    // Ends the dialog with the result: a looping or modal one leaves its loop, a
    // modeless one hides. The dialog is hidden either way.
    virtual void endDialog(int result);
    int result() const { return result_; }
    bool isModal() const { return (style() & DialogStyle::kModal) != 0; }

    // Closing the window ends the dialog with 0.
    bool closeRequested() override;

    // Scales the dialog (and, by re-layout, its controls) from the design font to the
    // desktop's default font, or to the metrics given.
    void fitToFont();
    void fitToFont(int fontHeight, int charWidth);
    // The position that centres the dialog over its owner (over the screen without
    // one).
    Point centreOverOwner();
    // Takes the current geometry of a control (or of all: nullptr) as the one its
    // re-layout starts from.
    void recordGeometry(const AWindow* child = nullptr);
    // Remembers the dialog's geometry under the key from now on, and takes the one
    // saved under it, if any (fitted to the screen).
    void restoreGeometry(std::string_view key);
    const std::string& geometryKey() const { return geometryKey_; }

    // The control that gets the focus when the dialog shows (else the first one).
    void setInitialFocus(Window* control) { initialFocus_ = control; }
    // The first push button made with ButtonStyle::kDefault, or nullptr.
    Button* defaultButton() const;

    void addChild(AWindow* window) override;
    void sizeChanged(int oldWidth, int oldHeight) override;

    bool navigationKeyDown(Window& source, int modifiers, int key) override;
    bool navigationCharacter(Window& source, int modifiers, int character) override;
    void paint(const Rect& area, Graphics& surface) override;

private:
    // A control's geometry when it was recorded, with the dialog's size then.
    struct OrgPos {
        Rect geometry;
        int dialogWidth = 0;
        int dialogHeight = 0;
    };

    void layoutChild(Window& child, const OrgPos& original);
    void giveInitialFocus();
    // The size the dialog may not be shrunk below: its size as designed (and fitted).
    void keepMinimumSize();

    AWindow* owner_;
    int result_ = 0;
    bool ended_ = false;
    QEventLoop* loop_ = nullptr;
    // The widget that had the keyboard focus when the dialog opened: it gets it
    // back when the dialog ends (without a window manager nothing else would).
    QPointer<QWidget> focusBefore_;
    std::string geometryKey_;
    Window* initialFocus_ = nullptr;
    std::unordered_map<const AWindow*, OrgPos> original_;
};

}  // namespace zav
