#pragma once

#include "toolkit/Window.h"

#include <memory>

class QLineEdit;

namespace zav {

namespace EntryFieldStyle {
inline constexpr int kBorder = 1024;     // a sunken border around the edit part
inline constexpr int kDigits = 0x10000;  // only digits can be typed
}  // namespace EntryFieldStyle

// A one-line text field: an own window holding the edit part, a native edit field
// in which the arrow keys stay and from which dialog navigation is found two levels
// up. Its text is limited to a number of characters (32 unless set). Key listeners
// of the field hear the keys typed into it.
class EntryField : public Window {
public:
    static constexpr int kDefaultLimit = 32;

    EntryField(AWindow* parent, int style, int x, int y, int width, int height);
    ~EntryField() override;

    // Sets the text; all of it is selected when the field has the focus.
    void setText(std::string_view text) override;
    // The text, at most the limit long.
    std::string text() const override;
    void setTextLimit(int characters);
    int textLimit() const;
    void selectAll();

    // The focus goes to the edit part, with all its text selected.
    void setFocus() override;
    bool focusChanged(bool gained) override;
    void setEnabled(bool enabled) override;
    void sizeChanged(int oldWidth, int oldHeight) override;
    void paint(const Rect& area, Graphics& surface) override;
    void addKeyListener(AKeyListener* listener) override;

    // The native edit part.
    Window& edit() const;

private:
    class Edit;

    QLineEdit& lineEdit() const;

    std::unique_ptr<Edit> edit_;
};

}  // namespace zav
