#pragma once

#include "toolkit/Window.h"

#include <string>
#include <utility>
#include <vector>

namespace zav {

namespace NotebookStyle {
inline constexpr int kCloseBox = 1;  // a box at the right end of the strip closes the current tab
}  // namespace NotebookStyle

// Pages with a strip of tabs along the top, drawn by the toolkit in the desktop's
// style. The strip shows only when there are two tabs or more; pages fill the rest.
// When the tabs do not fit, the strip scrolls with arrows at its ends; a label too
// long for the strip loses its start to an ellipsis. Selecting a tab tells the
// selection listeners (notebook, index) and gives the page's first control the
// focus. The wheel over the strip and the keys of turnPageByKey turn the pages. A
// right click lists every tab (and, on a tab, offers to close it); closing a tab
// from there or with the close box tells the button listeners the tab's index.
class Notebook : public Window, public AMouseListener, public AMenuListener {
public:
    static constexpr int kTabPadding = 14;  // a tab is its label's width plus this
    static constexpr int kOverlap = 5;      // neighbouring tabs overlap
    static constexpr int kArrowWidth = 20;
    static constexpr int kCloseBoxSpace = 30;
    static constexpr int kCloseBoxSize = 15;
    static constexpr int kTabListFirstId = 101;  // menu ids of the tab list: 101 + tab index
    static constexpr int kCloseTabId = 1001;
    static constexpr int kCloseTabString = 208;
    // The label colour of a tab until one is set: the desktop style's tab text.
    static constexpr int kStyleColour = -1;

    // One tab: its label (the characters from firstShown on are shown, after an
    // ellipsis when that is not 0), its page, the label's colour and the tab's width.
    struct Tab {
        std::string label;
        Window* page = nullptr;
        int colour = 0;
        std::size_t firstShown = 0;
        int width = 0;
    };

    Notebook(AWindow* parent, int style, int x, int y, int width, int height);

    // Appends a tab for the page (a child of the notebook) and selects it.
    void addPage(Window& page, std::string_view label);
    // Removes the page's tab; when it was the current one the tab before it (or the
    // first) becomes current, without hiding anything.
    void removePage(Window& page);
    // Hides the previous page when asked (taking its focus away), shows the page,
    // gives it the focus, scrolls its tab into view and tells the listeners.
    void select(int index, bool hidePrevious = true);
    void next();
    void previous();
    void setLabel(int index, std::string_view label);
    void setLabelColour(int index, int colour);
    int indexOf(const Window& page) const;
    // Ctrl+Tab and Ctrl+PageDown or Alt+PageDown select the next tab, Ctrl+Shift+Tab
    // and Ctrl+PageUp or Alt+PageUp the previous one; answers whether the key was one
    // of them (and there was a tab to go to).
    bool turnPageByKey(int modifiers, int key);
    // The notebook a window is (or lies) in, the nearest one inside the same
    // top-level window; nullptr when none.
    static Notebook* enclosing(AWindow& window);
    // The text a tab shows.
    std::string shownLabel(int index) const;

    int count() const { return static_cast<int>(tabs_.size()); }
    int currentIndex() const { return current_; }
    const Tab& tab(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    // The strip's height, 0 while it is hidden.
    int stripHeight() const;
    // The first tab shown in the strip.
    int firstVisible() const { return firstVisible_; }
    // The tab under a point, or -1.
    int tabAt(Point point) const;
    // The tab list of the right-click menu, sorted ignoring case: (id, text).
    std::vector<std::pair<int, std::string>> tabList() const;

    void paint(const Rect& area, Graphics& surface) override;
    void sizeChanged(int oldWidth, int oldHeight) override;
    EventResult mouseEvent(const MouseEvent& event) override;
    void menuEvent(const MenuEvent& event) override;

private:
    // Where the visible tabs are: x of each from firstVisible_ on, and the strip's
    // usable ends.
    struct StripLayout {
        std::vector<int> x;  // for tabs firstVisible_ .. lastVisible
        int lastVisible = -1;
        bool leftArrow = false;
        bool rightArrow = false;
        int right = 0;  // where the tabs must end
    };

    bool hasCloseBox() const { return (style() & NotebookStyle::kCloseBox) != 0; }
    static std::string labelShown(const Tab& tab);
    int labelLimit() const;
    void measureTab(Tab& tab);
    void measureTabs();
    StripLayout stripLayout() const;
    void scrollIntoView(int index);
    void layoutPages();
    void repaintStrip();
    Rect tabRect(const StripLayout& layout, int index) const;
    Rect closeBoxRect() const;
    Rect arrowRect(bool left, const StripLayout& layout) const;
    void showTabList(Point at, int tabUnderPointer);

    std::vector<Tab> tabs_;
    int fontHeight_ = 0;  // of the default font, which the strip's height follows
    int current_ = -1;
    int firstVisible_ = 0;
    bool closePressed_ = false;
    bool closeHighlighted_ = false;
    int menuTab_ = -1;
};

}  // namespace zav
