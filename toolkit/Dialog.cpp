/*
 * Gives dialogs their behaviour on top of Window: a nested event loop for modal and looping
 * dialogs that endDialog leaves, keyboard navigation through FocusOrder, notebooks and access
 * keys, and re-layout on resize. Each control's geometry and the dialog's size at that moment are
 * recorded in original_ when the control is added or recordGeometry is called. sizeChanged places
 * every included control from that record, not from where it stands, so repeated resizing does not
 * pile up rounding. fitToFont resizes from the design metrics, then records the geometry and the
 * minimum size afresh.
 */
#include "toolkit/Dialog.h"

#include "base/UserInterface.h"
#include "state/WindowGeometry.h"
#include "toolkit/AccessKeys.h"
#include "toolkit/Button.h"
#include "toolkit/FocusOrder.h"
#include "toolkit/Graphics.h"
#include "toolkit/Notebook.h"
#include "toolkit/Palette.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <algorithm>

namespace zav {

namespace {

int scaled(int value, int to, int from)
{
    // Scales value by to/from through a 64-bit product so it cannot overflow; a zero "from" leaves
    // the value as it is. For example, scaled(120, 7, 6) is 140.
    return from > 0 ? static_cast<int>(static_cast<long long>(value) * to / from) : value;
}

Button* findDefaultButton(const AWindow& window)
{
    // Depth first in child order, so a default button nested in a child window (a notebook page,
    // say) is found too.
    for (AWindow* child : window.children()) {
        if (!child)
            continue;
        if (child->kind() == WindowKind::kButton) {
            auto* button = static_cast<Button*>(child);
            if (button->isDefault())
                return button;
        }
        if (Button* inner = findDefaultButton(*child))
            return inner;
    }
    return nullptr;
}

}  // namespace

Dialog::Dialog(AWindow* owner, std::string_view title, int style, int x, int y, int width, int height)
    : Window(DialogTag{}, owner, title, style, x, y, width, height), owner_(owner)
{
    setKind(WindowKind::kDialog);
    // Only kModal dialogs block anything: just the owner's window when there is a parent widget,
    // otherwise the whole application.
    outerHandle()->setWindowModality(
        !isModal() ? Qt::NonModal : (outerHandle()->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal));
    // The size given at creation becomes the smallest the user can shrink the dialog to.
    keepMinimumSize();
    if (style & DialogStyle::kCentred) {
        const Point centre = centreOverOwner();
        setPosition(centre.x, centre.y);
    }
}

Dialog::~Dialog()
{
    if (!geometryKey_.empty())
        windowGeometry().store(geometryKey_, getX(), getY(), width(), height());
}

void Dialog::keepMinimumSize()
{
    outerHandle()->setMinimumSize(width(), height());
}

void Dialog::setVisible(bool show)
{
    if (!show) {
        this->show(false, true);
        return;
    }
    // Cleared so that an endDialog already called while showing or focusing can skip the loop
    // below.
    ended_ = false;
    // Taken before the dialog shows and takes the focus itself.
    focusBefore_ = QApplication::focusWidget();
    this->show(true, true);
    giveInitialFocus();
    if (!(style() & (DialogStyle::kModal | DialogStyle::kLooping)))
        return;
    QEventLoop loop;
    // Points at a loop on this stack frame; it is cleared when the loop returns, so a later
    // endDialog never reaches a dead loop.
    loop_ = &loop;
    if (!ended_)
        loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
}

int Dialog::run()
{
    setVisible(true);
    // A modeless dialog returns at once, so this is the result of any earlier endDialog.
    return result_;
}

void Dialog::endDialog(int result)
{
    result_ = result;
    // Set before exiting, for an end that comes before the loop has started.
    ended_ = true;
    this->show(false, true);
    if (focusBefore_) {
        focusBefore_->activateWindow();
        focusBefore_->setFocus(Qt::OtherFocusReason);
        focusBefore_.clear();
    }
    // A modeless dialog, or one whose loop has already returned, is only hidden.
    if (loop_)
        loop_->exit(0);
}

bool Dialog::closeRequested()
{
    endDialog(0);
    return false;
}

void Dialog::giveInitialFocus()
{
    // The chosen control is used only while its widget would be visible within the dialog, for
    // example not while it sits on a hidden notebook page.
    if (initialFocus_ && initialFocus_->clientHandle() && initialFocus_->clientHandle()->isVisibleTo(outerHandle())) {
        initialFocus_->setFocus();
        return;
    }
    // When no control takes the focus, the dialog's client widget takes it so that keys still
    // reach the navigation.
    if (!FocusOrder(*this).focusFirst())
        clientHandle()->setFocus(Qt::OtherFocusReason);
}

void Dialog::fitToFont()
{
    Graphics& metrics = surface();
    metrics.selectDefaultFont();
    fitToFont(metrics.fontHeight(), metrics.averageCharWidth());
}

void Dialog::fitToFont(int fontHeight, int charWidth)
{
    // Unknown metrics and the exact design metrics leave the dialog unchanged.
    if (fontHeight <= 0 || charWidth <= 0 || (fontHeight == kDesignFontHeight && charWidth == kDesignCharWidth))
        return;
    // The designed size stops being the smallest one.
    outerHandle()->setMinimumSize(0, 0);
    // Example: a character width of 7 turns a width of 300 into 350, and a font height of 20 turns
    // a height of 170 into 200.
    setSize(scaled(width(), charWidth, kDesignCharWidth), scaled(height(), fontHeight, kDesignFontHeight));
    // The controls just laid out at the fitted size become the start of later re-layouts.
    recordGeometry();
    keepMinimumSize();
}

Point Dialog::centreOverOwner()
{
    const ScreenSize screen = userInterface().screenSize();
    QRect area(0, 0, screen.width, screen.height);
    const auto* owner = dynamic_cast<const Window*>(owner_);
    if (owner && owner->outerHandle()) {
        const QRect frame = owner->outerHandle()->window()->geometry();
        // Converts the owner's top-down frame to bottom-up screen coordinates: on a 1080-high
        // screen, a frame at y 100 and 400 high starts at y 580.
        area = QRect(frame.x(), screen.height - frame.y() - frame.height(), frame.width(), frame.height());
    }
    int x = area.x() + (area.width() - width()) / 2;
    int y = area.y() + (area.height() - height()) / 2;
    // Never off the screen.
    x = std::max(0, std::min(x, screen.width - width()));
    y = std::max(0, std::min(y, screen.height - height()));
    return {x, y};
}

void Dialog::recordGeometry(const AWindow* child)
{
    for (AWindow* window : children()) {
        // nullptr records every child; otherwise only the one given, and nothing when it is not a
        // child.
        if (window && (!child || window == child))
            original_[window] = OrgPos{{window->getX(), window->getY(), window->width(), window->height()}, width(), height()};
    }
}

void Dialog::restoreGeometry(std::string_view key)
{
    geometryKey_ = std::string(key);
    int x = getX();
    int y = getY();
    int width = this->width();
    int height = this->height();
    // Without a saved entry the dialog keeps its geometry, but the key is still kept, so the
    // destructor stores it.
    if (!windowGeometry().query(geometryKey_, x, y, width, height))
        return;
    const QSize minimum = outerHandle()->minimumSize();
    // A saved size is never allowed below the current minimum size.
    setSize(std::max(width, minimum.width()), std::max(height, minimum.height()));
    setPosition(x, y);
}

Button* Dialog::defaultButton() const
{
    return findDefaultButton(*this);
}

void Dialog::addChild(AWindow* window)
{
    Window::addChild(window);
    // Recorded against the dialog's size at the moment the control is added.
    original_[window] = OrgPos{{window->getX(), window->getY(), window->width(), window->height()}, width(), height()};
}

void Dialog::sizeChanged(int, int)
{
    // Every control is placed from the geometry it was recorded with, so that
    // shrinking and growing again brings it back where it was.
    for (AWindow* child : children()) {
        auto* window = dynamic_cast<Window*>(child);
        const auto original = original_.find(child);
        // Children that are excluded, or have no record, are left where they are.
        if (window && window->included() && original != original_.end())
            layoutChild(*window, original->second);
    }
}

void Dialog::layoutChild(Window& child, const OrgPos& original)
{
    const Rect& o = original.geometry;
    const int fromWidth = original.dialogWidth;
    const int fromHeight = original.dialogHeight;
    const int toWidth = width();
    const int toHeight = height();
    const int grownWidth = toWidth - fromWidth;
    const int grownHeight = toHeight - fromHeight;
    Rect r;
    bool heightFollows = true;
    if (!child.anchored()) {
        // Without anchoring, position and size all scale with the dialog's growth.
        r = {scaled(o.x, toWidth, fromWidth), scaled(o.y, toHeight, fromHeight), scaled(o.width, toWidth, fromWidth),
             scaled(o.height, toHeight, fromHeight)};
    } else {
        const LayoutModes& modes = child.layoutModes();
        // Horizontal mode 1 scales x, mode 2 keeps the distance to the right edge, and any other
        // mode keeps x.
        r.x = modes.horizontal == 1 ? scaled(o.x, toWidth, fromWidth) : modes.horizontal == 2 ? o.x + grownWidth : o.x;
        // Y is measured bottom-up: mode 1 scales it, mode 2 keeps the distance to the bottom edge,
        // and any other mode keeps the distance to the top edge.
        r.y = modes.vertical == 1 ? scaled(o.y, toHeight, fromHeight) : modes.vertical == 2 ? o.y : o.y + grownHeight;
        r.width = modes.width == 1 ? scaled(o.width, toWidth, fromWidth) : modes.width == 2 ? o.width + grownWidth : o.width;
        r.height = o.height;
        if (modes.height == 1) {
            r.height = scaled(o.height, toHeight, fromHeight);
        } else if (modes.height == 2) {
            // Growing the height while lowering y by the same amount keeps the top edge where the
            // vertical mode put it. For example, a dialog grown by 50 turns y 100, height 30 into
            // y 50, height 80.
            r.height = std::max(1, o.height + grownHeight);
            r.y -= grownHeight;
        } else {
            heightFollows = false;
        }
        r.width = std::max(1, r.width);
    }
    // A control never reaches over the top edge (a combo box's height includes its list).
    if (heightFollows && child.kind() != WindowKind::kComboBox && r.y + r.height > toHeight)
        r.height = std::max(1, toHeight - r.y);
    // Resizes only on a real change; the position is set either way.
    if (r.width != child.width() || r.height != child.height())
        child.setSize(r.width, r.height);
    child.setPosition(r.x, r.y);
}

bool Dialog::navigationKeyDown(Window& source, int modifiers, int key)
{
    // Escape closes the dialog before any other key handling.
    if (key == KeyCode::kEscape) {
        closeRequested();
        return true;
    }
    if (Notebook* notebook = Notebook::enclosing(source); notebook && notebook->turnPageByKey(modifiers, key))
        return true;
    const bool arrow = key == KeyCode::kLeft || key == KeyCode::kUp || key == KeyCode::kRight || key == KeyCode::kDown;
    // Modified arrows, other keys and arrows typed in a combo box are left for the control.
    if (!arrow || modifiers != 0 || source.kind() == WindowKind::kComboBox)
        return false;
    // Right and Down move forward through the controls, Left and Up move back.
    return FocusOrder(*this).move(key == KeyCode::kRight || key == KeyCode::kDown);
}

bool Dialog::navigationCharacter(Window&, int modifiers, int character)
{
    switch (character) {
    // Return presses the default button only when it is enabled; otherwise the key is left
    // unhandled.
    case '\r':
        if (Button* button = defaultButton(); button && button->isEnabled()) {
            button->press();
            return true;
        }
        return false;
    case '\t':
        FocusOrder(*this).move((modifiers & Modifier::kShift) == 0);
        return true;
    // The Escape character is swallowed, because its key-down has already closed the dialog.
    case 27:
        return true;
    default:
        break;
    }
    if ((modifiers & Modifier::kAlt) && !(modifiers & Modifier::kControl)) {
        // The key counts as handled even when no control has that access key.
        triggerAccessKey(*this, character);
        return true;
    }
    return false;
}

void Dialog::paint(const Rect& area, Graphics& surface)
{
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(area.x, area.y, area.width, area.height);
}

}  // namespace zav
