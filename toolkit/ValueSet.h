#pragma once

#include "toolkit/Window.h"

#include <vector>

namespace zav {

// A grid of columns x rows cells, numbered row by row from the top (index = column +
// row x columns); in colour mode each cell shows its value as a colour. A press, or
// a move with a button held, selects the cell under the pointer; the arrow keys move
// the selection within the grid. Every selection tells the selection listeners.
class ValueSet : public Window, public AMouseListener, public AKeyListener {
public:
    ValueSet(AWindow* parent, int style, int x, int y, int width, int height, int columns, int rows,
             bool colourMode = true);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    void setValue(int index, int value);
    int value(int index) const;

    // Selects the cell (repainting the old and the new one) and tells the listeners.
    void select(int index);
    int selectedIndex() const { return selected_; }
    // The selected cell as (column, row), row 0 at the top.
    Point selectedCell() const;

    void paint(const Rect& area, Graphics& surface) override;
    bool focusChanged(bool gained) override;
    EventResult mouseEvent(const MouseEvent& event) override;
    EventResult keyEvent(const KeyEvent& event) override;

private:
    static constexpr int kInset = 3;

    int cellWidth() const;
    int cellHeight() const;
    Rect cellRect(int index) const;
    int cellAt(Point point) const;

    int columns_;
    int rows_;
    bool colourMode_;
    std::vector<int> values_;
    int selected_ = 0;
    bool buttonHeld_ = false;
};

}  // namespace zav
