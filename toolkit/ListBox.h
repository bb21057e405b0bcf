#pragma once

#include "toolkit/Window.h"

class QListWidget;

namespace zav {

// A list of text items with a current item. It tells its focus listeners the current
// item after a left-button release, a key release or a typed character, and its
// selection listeners the current item on a double click or on Return. With
// WindowStyle::kMultipleSelection a click selects or deselects an item without
// touching the others. Indexes start at 0; queries on an empty list answer -1.
class ListBox : public Window, public AKeyListener {
public:
    ListBox(AWindow* parent, int style, int x, int y, int width, int height, bool sorted = false);
    ~ListBox() override;

    // Adds an item (in order when the list is sorted) and answers its index.
    int addItem(std::string_view text);
    void insertItem(int index, std::string_view text);
    void removeItem(int index);
    int count() const;
    std::string itemText(int index) const;

    // Makes the item current (and selected) and tells the selection listeners.
    void select(int index);
    int currentItem() const;
    std::string currentText() const;
    bool isSelected(int index) const;
    // The first selected item after the index (-1: from the start), or -1.
    int nextSelected(int after) const;
    // Makes item 0 current, then empties the list.
    void clear();

    EventResult keyEvent(const KeyEvent& event) override;

protected:
    bool controlEvent(QObject* watched, QEvent* event) override;

private:
    QListWidget& list() const;
    void reportCurrent();
};

}  // namespace zav
