#pragma once

#include "toolkit/Window.h"

class QComboBox;

namespace zav {

namespace ComboBoxStyle {
inline constexpr int kListOnly = 32768;  // no free text: one of the list's entries
}  // namespace ComboBoxStyle

// A combo box: an edit part (or, list-only, a choice) with a drop-down list. Its
// height at creation is the edit part's and the dropped list's together, and its
// position is that of the whole; the edit part sits at the top. A choice made in the
// list tells the selection listeners (through the focus family, which the combo box
// listens to itself). Keys typed into it reach its key listeners.
class SComboBox : public Window, public AFocusListener {
public:
    SComboBox(AWindow* parent, int style, int x, int y, int width, int height);

    int addItem(std::string_view text);
    void insertItem(int index, std::string_view text);
    void removeItem(int index);
    int count() const;
    std::string itemText(int index) const;
    // Makes the entry current, without telling anybody.
    void select(int index);
    int currentIndex() const;

    // Selects the first entry that begins with the text (ignoring letter case) and
    // tells the selection listeners; then sets the edit text.
    void setText(std::string_view text) override;
    // List-only: the current entry's text; otherwise the edit text.
    std::string text() const override;
    void setTextLimit(int characters);
    // The height of the edit part.
    int editHeight() const;
    // Makes entry 0 current, then empties the list.
    void clear();

    void setPosition(int x, int y) override;
    void setSize(int width, int height) override;

    void focusEvent(const FocusEvent& event) override;

private:
    QComboBox& combo() const;
    bool listOnly() const { return (style() & ComboBoxStyle::kListOnly) != 0; }
    void placeCombo();
};

}  // namespace zav
