/*
 * Draws a grid of cells inside a 3-pixel inset, with y counted from the bottom, and keeps one
 * value per cell and one selected index. cellRect and cellAt convert between cell indexes and
 * window coordinates in both directions; painting, repainting, mouse hits and key moves all go
 * through them. Every change of the selection goes through select, which repaints and notifies.
 */
#include "toolkit/ValueSet.h"

#include "toolkit/Graphics.h"
#include "toolkit/Palette.h"

#include <algorithm>

namespace zav {

// Columns and rows are at least 1, so the divisions below never divide by zero; every cell value
// starts at 0.
ValueSet::ValueSet(AWindow* parent, int style, int x, int y, int width, int height, int columns, int rows,
                   bool colourMode)
    : Window(parent, "", style, x, y, width, height),
      columns_(std::max(columns, 1)),
      rows_(std::max(rows, 1)),
      colourMode_(colourMode),
      values_(static_cast<std::size_t>(columns_ * rows_), 0)
{
    addMouseListener(this);
    addKeyListener(this);
}

void ValueSet::setValue(int index, int value)
{
    // Out-of-range indexes are ignored, and value answers 0 for them.
    if (index < 0 || index >= columns_ * rows_)
        return;
    values_[static_cast<std::size_t>(index)] = value;
    repaint(cellRect(index));
}

int ValueSet::value(int index) const
{
    return index >= 0 && index < columns_ * rows_ ? values_[static_cast<std::size_t>(index)] : 0;
}

void ValueSet::select(int index)
{
    if (index < 0 || index >= columns_ * rows_)
        return;
    // The notification fires even when the index is already selected.
    repaint(cellRect(selected_));
    selected_ = index;
    repaint(cellRect(selected_));
    fireSelection(index);
}

Point ValueSet::selectedCell() const
{
    return {selected_ % columns_, selected_ / columns_};
}

int ValueSet::cellWidth() const
{
    // Seven pixels go to the frame: a width of 107 with 4 columns gives cells 25 wide.
    return std::max(1, (width() - 7) / columns_);
}

int ValueSet::cellHeight() const
{
    return std::max(1, (height() - 7) / rows_);
}

Rect ValueSet::cellRect(int index) const
{
    const int column = index % columns_;
    const int row = index / columns_;
    // Row 0 is at the top, but y grows upward: a height of 57 with 2 rows gives cells 25 high,
    // with row 0 from y 29 to 53 and row 1 from 4 to 28.
    const int top = height() - kInset - row * cellHeight();
    return {kInset + column * cellWidth(), top - cellHeight(), cellWidth(), cellHeight()};
}

int ValueSet::cellAt(Point point) const
{
    const int column = (point.x - kInset) / cellWidth();
    // This is the inverse of cellRect: with height 57, y 53 and y 29 give row 0 and y 28 gives row
    // 1; points in the left or top inset, or past the last column or row, give -1.
    const int row = (height() - kInset - 1 - point.y) / cellHeight();
    if (point.x < kInset || point.y >= height() - kInset || column >= columns_ || row >= rows_ || row < 0)
        return -1;
    return column + row * columns_;
}

void ValueSet::paint(const Rect&, Graphics& surface)
{
    surface.setBackground(Palette::buttonFace());
    surface.fillRect(0, 0, width(), height());
    surface.drawBevelFrame(0, 0, width(), height(), false);
    surface.drawFrame(1, 1, width() - 2, height() - 2, Palette::textColour(), Palette::buttonFace());
    for (int index = 0; index < columns_ * rows_; ++index) {
        const Rect cell = cellRect(index);
        // Unselected cells are framed in the face colour, which hides the frame; the selected one
        // is framed in text colour with focus, shadow without.
        int frame = Palette::buttonFace();
        if (index == selected_)
            frame = hasFocus() ? Palette::textColour() : Palette::buttonShadow();
        surface.drawFrame(cell.x, cell.y, cell.width, cell.height, frame, frame);
        if (colourMode_) {
            surface.setBackground(values_[static_cast<std::size_t>(index)]);
            // The colour fills the cell inside a 2-pixel margin, leaving the frame visible.
            surface.fillRect(cell.x + 2, cell.y + 2, cell.width - 4, cell.height - 4);
        }
    }
}

bool ValueSet::focusChanged(bool)
{
    // Only the selected cell's frame depends on focus.
    repaint(cellRect(selected_));
    return false;
}

EventResult ValueSet::mouseEvent(const MouseEvent& event)
{
    switch (event.type) {
    // buttonHeld_ tracks the press, so moves select only while dragging.
    case MouseEventType::kUp:
        buttonHeld_ = false;
        return EventResult::notConsumed;
    case MouseEventType::kDown:
    case MouseEventType::kDoubleClick:
        buttonHeld_ = true;
        break;
    case MouseEventType::kMove:
        if (!buttonHeld_)
            return EventResult::notConsumed;
        break;
    default:
        return EventResult::notConsumed;
    }
    const int index = cellAt(event.position);
    if (index < 0)
        return EventResult::notConsumed;
    setFocus();
    // Dragging within the same cell does not notify again; a press on the selected cell does.
    if (index != selected_ || event.type != MouseEventType::kMove)
        select(index);
    return EventResult::consumed;
}

EventResult ValueSet::keyEvent(const KeyEvent& event)
{
    Point cell = selectedCell();
    switch (event.key) {
    // At an edge the cell stays put, but it is still selected again and the key is consumed.
    case KeyCode::kLeft: cell.x = std::max(cell.x - 1, 0); break;
    case KeyCode::kRight: cell.x = std::min(cell.x + 1, columns_ - 1); break;
    case KeyCode::kUp: cell.y = std::max(cell.y - 1, 0); break;
    case KeyCode::kDown: cell.y = std::min(cell.y + 1, rows_ - 1); break;
    default: return EventResult::notConsumed;
    }
    select(cell.x + cell.y * columns_);
    return EventResult::consumed;
}

}  // namespace zav
