#pragma once

#include "toolkit/Window.h"

class QAbstractButton;

namespace zav {

namespace ButtonStyle {
inline constexpr int kDefault = 2048;  // the default push button of its dialog
}  // namespace ButtonStyle

// A push button. When clicked it tells its button listeners (source: the button,
// id: its identifier). A '~' in the text marks the access key.
class Button : public Window {
public:
    Button(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height);

    bool isDefault() const { return (style() & ButtonStyle::kDefault) != 0; }
    // Clicks the button, as the user would.
    void press();

    void setText(std::string_view text) override;
    std::string text() const override;

protected:
    // For the check box and radio button, which share everything else.
    Button(AWindow* parent, QAbstractButton* button, int kind, int style, int x, int y, int width, int height);

    QAbstractButton& button() const;
};

// A check box; clicking it toggles it and tells the button listeners.
class CheckBox : public Button {
public:
    CheckBox(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height);

    bool isChecked() const;
    void setChecked(bool checked);
};

// A radio button. Radio buttons made one after another in the same parent form a
// group in which one is checked; WindowStyle::kGroup starts a new group. Clicking
// one checks it and tells the button listeners.
class RadioButton : public Button {
public:
    RadioButton(AWindow* parent, std::string_view text, int style, int x, int y, int width, int height);

    bool isChecked() const;
    void setChecked(bool checked);
};

}  // namespace zav
