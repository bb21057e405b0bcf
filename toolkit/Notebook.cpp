/*
 * Draws and runs a tab strip along the top of a window whose pages are child Windows sharing the
 * area below it. Each Tab holds a label, its page, a colour, a measured width and how many leading
 * characters are elided; measureTab fills these in. stripLayout places the visible tabs from
 * firstVisible_, adding scroll arrows when they do not fit, and both paint and tabAt work from
 * that layout. select shows one page and hides the previous one. Mouse, key and menu handling turn
 * clicks, wheel turns, keys and the tab list menu into select calls, or into button events
 * carrying a tab index. There is no strip with fewer than two pages.
 */
#include "toolkit/Notebook.h"

#include "state/StringTable.h"
#include "toolkit/FocusOrder.h"
#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"
#include "toolkit/TextConversion.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace zav {

namespace {

// Rects here count y from the bottom, while Qt counts from the top, so y is flipped along with the
// height: a rect 20 high at y 280 in a window 300 high lands at Qt's y 0.
QRect deviceRect(const Rect& rect, int height)
{
    return {rect.x, height - rect.y - rect.height, rect.width, rect.height};
}

// The horizontal ellipsis in the editor's encoding.
constexpr std::string_view kEllipsis = "\x85";

int toColour(const QColor& colour)
{
    // Drops the alpha byte, leaving the 0xRRGGBB value.
    return static_cast<int>(colour.rgb() & 0xFFFFFF);
}

}  // namespace

Notebook::Notebook(AWindow* parent, int style, int x, int y, int width, int height)
    : Window(parent, "", style, x, y, width, height)
{
    setKind(WindowKind::kNotebook);
    surface().selectDefaultFont();
    // Cached so that stripHeight needs no font selection; measureTabs refreshes it.
    fontHeight_ = surface().fontHeight();
    addMouseListener(this);
    addMenuListener(this);
}

int Notebook::stripHeight() const
{
    // With zero or one page there is no strip. With two pages and font height 16, the strip is 16
    // + kTabPadding high.
    return tabs_.size() < 2 ? 0 : fontHeight_ + kTabPadding;
}

int Notebook::labelLimit() const
{
    // The room for one label: the width less the close box space, both arrows and a margin of 24.
    return width() - (hasCloseBox() ? kCloseBoxSpace : 0) - 2 * kArrowWidth - 24;
}

void Notebook::measureTab(Tab& tab)
{
    // Measured in bold, as the current tab shows its label.
    Graphics& metrics = surface();
    metrics.selectDefaultFont();
    metrics.selectBold();
    const int limit = labelLimit();
    const std::string_view label = tab.label;
    tab.firstShown = 0;
    // A label that is too wide loses leading characters one at a time behind the ellipsis until it
    // fits. firstShown can reach the label's length, leaving only the ellipsis.
    if (metrics.textWidth(label) > limit) {
        tab.firstShown = 1;
        while (tab.firstShown < label.size() &&
               metrics.textWidth(std::string(kEllipsis).append(label.substr(tab.firstShown))) > limit)
            ++tab.firstShown;
    }
    // The width is measured on the shown text, so the tab shrinks with the elision.
    tab.width = metrics.textWidth(labelShown(tab)) + kTabPadding;
    // Restores the regular font so that later drawing does not inherit bold.
    metrics.selectDefaultFont();
}

std::string Notebook::labelShown(const Tab& tab)
{
    const std::string_view rest = std::string_view(tab.label).substr(tab.firstShown);
    return tab.firstShown > 0 ? std::string(kEllipsis).append(rest) : std::string(rest);
}

std::string Notebook::shownLabel(int index) const
{
    return index >= 0 && index < count() ? labelShown(tabs_[static_cast<std::size_t>(index)]) : std::string();
}

void Notebook::measureTabs()
{
    surface().selectDefaultFont();
    fontHeight_ = surface().fontHeight();
    for (Tab& tab : tabs_)
        measureTab(tab);
}

Notebook::StripLayout Notebook::stripLayout() const
{
    StripLayout layout;
    const int count = this->count();
    // A left arrow appears whenever some tabs are scrolled off to the left.
    layout.leftArrow = firstVisible_ > 0;
    const int left = layout.leftArrow ? kArrowWidth : 0;
    const int end = width() - (hasCloseBox() ? kCloseBoxSpace : 0);
    const auto place = [&](int limit) {
        layout.x.clear();
        layout.lastVisible = firstVisible_ - 1;
        int x = left;
        for (int index = firstVisible_; index < count; ++index) {
            const int tabWidth = tabs_[static_cast<std::size_t>(index)].width;
            // The first visible tab is always placed, even when wider than the room, so
            // lastVisible reaches at least firstVisible_ whenever that tab exists.
            if (index > firstVisible_ && x + tabWidth > limit)
                break;
            layout.x.push_back(x);
            layout.lastVisible = index;
            // Neighbours overlap by kOverlap, so each tab starts that much before the previous one
            // ends.
            x += tabWidth - kOverlap;
        }
    };
    layout.right = end;
    place(end);
    // A second pass, leaving room for the right arrow, runs only when tabs are left over. It may
    // fit fewer tabs than the first pass.
    if (layout.lastVisible < count - 1) {
        layout.rightArrow = true;
        layout.right = end - kArrowWidth;
        place(layout.right);
    }
    return layout;
}

Rect Notebook::tabRect(const StripLayout& layout, int index) const
{
    const int strip = stripHeight();
    // Only indexes from firstVisible_ to lastVisible have an entry in layout.x.
    return {layout.x[static_cast<std::size_t>(index - firstVisible_)], height() - strip,
            tabs_[static_cast<std::size_t>(index)].width, strip};
}

Rect Notebook::closeBoxRect() const
{
    const int strip = stripHeight();
    // The close box is centred both ways in the kCloseBoxSpace column at the strip's right end.
    return {width() - kCloseBoxSpace + (kCloseBoxSpace - kCloseBoxSize) / 2,
            height() - strip + (strip - kCloseBoxSize) / 2, kCloseBoxSize, kCloseBoxSize};
}

Rect Notebook::arrowRect(bool left, const StripLayout& layout) const
{
    const int strip = stripHeight();
    return {left ? 0 : layout.right, height() - strip, kArrowWidth, strip};
}

int Notebook::tabAt(Point point) const
{
    if (stripHeight() == 0)
        return -1;
    const StripLayout layout = stripLayout();
    const auto inside = [&](int index) {
        return index >= firstVisible_ && index <= layout.lastVisible && tabRect(layout, index).contains(point);
    };
    // The current tab lies on top, then each tab over the one to its right.
    if (current_ >= 0 && inside(current_))
        return current_;
    for (int index = firstVisible_; index <= layout.lastVisible; ++index) {
        if (inside(index))
            return index;
    }
    return -1;
}

void Notebook::scrollIntoView(int index)
{
    if (index < 0)
        return;
    if (index < firstVisible_)
        firstVisible_ = index;
    // Scrolls right one tab at a time, recomputing the layout each step, until the index is laid
    // out. A target left of the view simply becomes the first visible tab.
    while (firstVisible_ < index && stripLayout().lastVisible < index)
        ++firstVisible_;
}

void Notebook::layoutPages()
{
    const int pageHeight = std::max(0, height() - stripHeight());
    for (const Tab& tab : tabs_) {
        Window& page = *tab.page;
        // Pages are moved and resized only on a change, so each fills the notebook below the
        // strip.
        if (page.getX() != 0 || page.getY() != 0)
            page.setPosition(0, 0);
        if (page.width() != width() || page.height() != pageHeight)
            page.setSize(width(), pageHeight);
    }
}

void Notebook::repaintStrip()
{
    const int strip = stripHeight();
    if (strip > 0)
        repaint(Rect{0, height() - strip, width(), strip});
}

void Notebook::addPage(Window& page, std::string_view label)
{
    // kStyleColour makes the label use the style's text colour. The width and firstShown are
    // filled in by measureTab.
    tabs_.push_back(Tab{std::string(label), &page, kStyleColour, 0, 0});
    measureTab(tabs_.back());
    layoutPages();
    repaint();
    // The new page becomes current, hiding the one shown before.
    select(count() - 1, true);
}

void Notebook::removePage(Window& page)
{
    const int index = indexOf(page);
    if (index < 0)
        return;
    tabs_.erase(tabs_.begin() + index);
    // Keeps firstVisible_ within the remaining tabs, or at 0 when none remain.
    firstVisible_ = std::clamp(firstVisible_, 0, std::max(count() - 1, 0));
    layoutPages();
    repaint();
    // Removing the current page resets current_ first, so select hides nothing, then selects the
    // left neighbour (or the new first page). Removing a page left of the current one moves
    // current_ down by one.
    if (index == current_) {
        current_ = -1;
        if (!tabs_.empty())
            select(std::max(index - 1, 0), false);
    } else if (index < current_) {
        --current_;
    }
}

void Notebook::select(int index, bool hidePrevious)
{
    if (index < 0 || index >= count())
        return;
    const int previous = current_;
    // If the focus sits in the old page, it is cleared before the page is hidden, so no hidden
    // widget keeps it.
    if (hidePrevious && previous >= 0 && previous != index && previous < count()) {
        Window& old = *tabs_[static_cast<std::size_t>(previous)].page;
        if (QWidget* focus = QApplication::focusWidget(); focus && old.clientHandle() &&
                                                            (focus == old.clientHandle() || old.clientHandle()->isAncestorOf(focus)))
            focus->clearFocus();
        old.show(false, false);
    }
    current_ = index;
    Window& page = *tabs_[static_cast<std::size_t>(index)].page;
    page.show(true, false);
    // The page's first control takes the focus; a page without any takes it itself.
    if (!FocusOrder(page).focusFirst())
        page.setFocus();
    scrollIntoView(index);
    repaintStrip();
    // Listeners are told on every call, even when the index was already current.
    fireSelection(index);
}

void Notebook::next()
{
    // Wraps around from the last page to the first. With current_ at -1 it goes to page 0.
    if (!tabs_.empty())
        select((current_ + 1) % count());
}

void Notebook::previous()
{
    // Adding count() keeps the remainder non-negative, so page 0 wraps to the last page.
    if (!tabs_.empty())
        select((current_ + count() - 1) % count());
}

void Notebook::setLabel(int index, std::string_view label)
{
    if (index < 0 || index >= count())
        return;
    Tab& tab = tabs_[static_cast<std::size_t>(index)];
    tab.label = std::string(label);
    measureTab(tab);
    // The new width may have pushed the current tab out of view.
    scrollIntoView(current_);
    repaintStrip();
}

void Notebook::setLabelColour(int index, int colour)
{
    if (index < 0 || index >= count())
        return;
    tabs_[static_cast<std::size_t>(index)].colour = colour;
    repaintStrip();
}

bool Notebook::turnPageByKey(int modifiers, int key)
{
    constexpr int kCtrl = Modifier::kControl;
    constexpr int kAlt = Modifier::kAlt;
    constexpr int kShift = Modifier::kShift;
    int step = 0;
    // Ctrl+Tab, Ctrl+PageDown and Alt+PageDown go forward; Ctrl+Shift+Tab, Ctrl+PageUp and
    // Alt+PageUp go back. The modifiers must match exactly, so Ctrl+Alt+Tab does nothing.
    if (key == KeyCode::kTab && modifiers == kCtrl)
        step = 1;
    else if (key == KeyCode::kTab && modifiers == (kCtrl | kShift))
        step = -1;
    else if (key == KeyCode::kPageDown && (modifiers == kCtrl || modifiers == kAlt))
        step = 1;
    else if (key == KeyCode::kPageUp && (modifiers == kCtrl || modifiers == kAlt))
        step = -1;
    // With fewer than two pages nothing turns, and the key is left for others.
    if (step == 0 || count() < 2)
        return false;
    if (step > 0)
        next();
    else
        previous();
    return true;
}

Notebook* Notebook::enclosing(AWindow& window)
{
    for (AWindow* at = &window; at; at = at->parent()) {
        // The search starts at the window itself, so a notebook is its own enclosing notebook.
        if (at->kind() == WindowKind::kNotebook)
            return dynamic_cast<Notebook*>(at);
        // Not past the window's own top-level window (a dialog's owner has its own).
        if (const auto* top = dynamic_cast<const Window*>(at); top && top->isTopLevel())
            break;
    }
    return nullptr;
}

int Notebook::indexOf(const Window& page) const
{
    for (std::size_t index = 0; index < tabs_.size(); ++index) {
        if (tabs_[index].page == &page)
            return static_cast<int>(index);
    }
    return -1;
}

std::vector<std::pair<int, std::string>> Notebook::tabList() const
{
    std::vector<std::pair<int, std::string>> entries;
    // Ids start at kTabListFirstId in tab order and stay with their tabs after sorting.
    // stable_sort keeps labels that compare equal in tab order.
    for (int index = 0; index < count(); ++index)
        entries.emplace_back(kTabListFirstId + index, tabs_[static_cast<std::size_t>(index)].label);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return toQString(a.second).compare(toQString(b.second), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// A new width changes labelLimit, so every label is measured and elided anew before the pages are
// laid out.
void Notebook::sizeChanged(int, int)
{
    measureTabs();
    scrollIntoView(current_);
    layoutPages();
    repaint();
}

void Notebook::paint(const Rect& area, Graphics& surface)
{
    // The whole area is filled first; without a strip nothing more is drawn.
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(area.x, area.y, area.width, area.height);
    const int strip = stripHeight();
    if (strip == 0)
        return;
    const StripLayout layout = stripLayout();
    QWidget* widget = clientHandle();
    QStyle* style = widget->style();
    const int height = this->height();

    surface.drawNative(Rect{0, height - strip, width(), strip}, [&](QPainter& painter) {
        QStyleOptionTabBarBase base;
        base.initFrom(widget);
        base.shape = QTabBar::RoundedNorth;
        base.rect = QRect(0, strip - 2, width(), 2);
        base.tabBarRect = base.rect;
        style->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, widget);
    });

    const auto drawTab = [&](int index) {
        const Tab& tab = tabs_[static_cast<std::size_t>(index)];
        const bool selected = index == current_;
        const Rect rect = tabRect(layout, index);
        surface.drawNative(rect, [&](QPainter& painter) {
            QStyleOptionTab option;
            option.initFrom(widget);
            option.shape = QTabBar::RoundedNorth;
            option.rect = deviceRect(rect, height);
            option.position = QStyleOptionTab::Middle;
            option.state = QStyle::State_Enabled;
            if (selected)
                option.state |= QStyle::State_Selected;
            style->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, widget);
        });
        surface.selectDefaultFont();
        if (selected)
            surface.selectBold();
        surface.setForeground(tab.colour == kStyleColour ? toColour(widget->palette().color(QPalette::WindowText))
                                                         : tab.colour);
        // Centred in the tab, in the font it is drawn in.
        const std::string text = labelShown(tab);
        // The baseline counts from the bottom: the font's height is centred in the strip and
        // raised by the descent. With strip 24, font 16 and descent 4 it is rect.y + 4 + 4 - 1 =
        // rect.y + 7.
        const int baseline = rect.y + (strip - surface.fontHeight()) / 2 + surface.descent() - 1;
        surface.drawTextOver(rect.x + (rect.width - surface.textWidth(text)) / 2, baseline, text);
    };
    // Right to left, so that each tab lies over its right neighbour; the current
    // tab over all.
    for (int index = layout.lastVisible; index >= firstVisible_; --index) {
        if (index != current_)
            drawTab(index);
    }
    if (current_ >= firstVisible_ && current_ <= layout.lastVisible)
        drawTab(current_);

    const auto drawArrow = [&](bool left) {
        const Rect rect = arrowRect(left, layout);
        surface.setBackground(Palette::buttonFace());
        surface.fillRect(rect.x, rect.y, rect.width, rect.height);
        surface.drawNative(rect, [&](QPainter& painter) {
            QStyleOption option;
            option.initFrom(widget);
            // Inset by 4 pixels on each side so that the arrow glyph sits inside its cell.
            option.rect = deviceRect(rect, height).adjusted(4, 4, -4, -4);
            option.state = QStyle::State_Enabled;
            style->drawPrimitive(left ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &option,
                                 &painter, widget);
        });
    };
    if (layout.leftArrow)
        drawArrow(true);
    if (layout.rightArrow)
        drawArrow(false);

    if (hasCloseBox()) {
        const Rect box = closeBoxRect();
        surface.setBackground(Palette::buttonFace());
        surface.fillRect(width() - kCloseBoxSpace, height - strip, kCloseBoxSpace, strip - 2);
        surface.drawNative(box, [&](QPainter& painter) {
            QStyleOption option;
            option.initFrom(widget);
            option.rect = deviceRect(box, height);
            option.state = QStyle::State_Enabled | QStyle::State_AutoRaise;
            // While the close box is pressed and the pointer is over it, the box is drawn pressed.
            if (closeHighlighted_)
                option.state |= QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_Raised;
            style->drawPrimitive(QStyle::PE_IndicatorTabClose, &option, &painter, widget);
        });
    }
}

EventResult Notebook::mouseEvent(const MouseEvent& event)
{
    const int strip = stripHeight();
    // y counts from the bottom, so the strip takes the top stripHeight() rows.
    const bool inStrip = strip > 0 && event.position.y >= height() - strip;
    switch (event.type) {
    case MouseEventType::kDown:
    case MouseEventType::kDoubleClick: {
        if (!inStrip)
            return EventResult::notConsumed;
        // A press on the close box only arms it; the close comes on a release over the box.
        if (hasCloseBox() && closeBoxRect().contains(event.position)) {
            closePressed_ = closeHighlighted_ = true;
            repaintStrip();
            return EventResult::consumed;
        }
        const StripLayout layout = stripLayout();
        if (layout.leftArrow && arrowRect(true, layout).contains(event.position)) {
            // Each arrow click scrolls by one tab. An arrow exists only when there is room to
            // scroll that way.
            --firstVisible_;
            repaintStrip();
            return EventResult::consumed;
        }
        if (layout.rightArrow && arrowRect(false, layout).contains(event.position)) {
            ++firstVisible_;
            repaintStrip();
            return EventResult::consumed;
        }
        const int index = tabAt(event.position);
        if (index < 0)
            return EventResult::notConsumed;
        // A click on the current tab is consumed without selecting again, so listeners hear
        // nothing.
        if (index != current_)
            select(index);
        return EventResult::consumed;
    }
    case MouseEventType::kMove:
        // The pointer is tracked only while a close box press is held, so the box looks pressed
        // only while the pointer is over it.
        if (closePressed_) {
            const bool over = closeBoxRect().contains(event.position);
            if (over != closeHighlighted_) {
                closeHighlighted_ = over;
                repaintStrip();
            }
        }
        return EventResult::notConsumed;
    case MouseEventType::kUp:
        if (!closePressed_)
            return EventResult::notConsumed;
        closePressed_ = closeHighlighted_ = false;
        repaintStrip();
        // A release away from the box cancels the press. A release over it sends a button event
        // with the current tab's index.
        if (closeBoxRect().contains(event.position) && current_ >= 0)
            fireButton(this, current_);
        return EventResult::consumed;
    case MouseEventType::kWheel:
        // The pages below take the wheel themselves: what reaches the notebook came
        // over its strip. Turning away from the user goes back.
        if (strip == 0 || event.position.y == 0)
            return EventResult::notConsumed;
        if (event.position.y > 0)
            previous();
        else
            next();
        return EventResult::consumed;
    case MouseEventType::kClick:
        if (event.button != MouseButton::kRight)
            return EventResult::notConsumed;
        // The tab under the pointer, or -1, decides whether the menu offers to close a tab.
        showTabList(event.position, tabAt(event.position));
        return EventResult::consumed;
    default:
        return EventResult::notConsumed;
    }
}

void Notebook::showTabList(Point at, int tabUnderPointer)
{
    QMenu menu(clientHandle());
    for (const auto& [id, label] : tabList()) {
        QString text = toQString(label);
        // Doubling '&' stops Qt from taking a label's ampersand as an access key mark.
        text.replace(u'&', QStringLiteral("&&"));
        menu.addAction(text)->setData(id);
    }
    if (tabUnderPointer >= 0) {
        menu.addSeparator();
        menu.addAction(toQString(lookupString(kCloseTabString)))->setData(kCloseTabId);
    }
    // Kept so that the close item acts on the tab under the pointer rather than on the current
    // one.
    menuTab_ = tabUnderPointer;
    // Flips y into Qt's top-down coordinates: a y of height() - 1 becomes row 0.
    const QPoint position = clientHandle()->mapToGlobal(QPoint(at.x, height() - at.y - 1));
    // The choice goes out as a menu event. menuEvent, registered in the constructor, acts on those
    // coming from this notebook.
    if (const QAction* chosen = menu.exec(position))
        fireMenu(chosen->data().toInt());
}

void Notebook::menuEvent(const MenuEvent& event)
{
    // Menu events from other sources are ignored.
    if (event.source != this)
        return;
    if (event.id == kCloseTabId) {
        if (menuTab_ >= 0 && menuTab_ < count())
            fireButton(this, menuTab_);
        return;
    }
    // A tab list id maps back to its tab by subtracting kTabListFirstId. Ids outside the current
    // tabs are ignored.
    const int index = event.id - kTabListFirstId;
    if (index >= 0 && index < count())
        select(index);
}

}  // namespace zav
