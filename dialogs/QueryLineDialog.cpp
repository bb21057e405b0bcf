/*
 * Builds the one-line question dialog, with the question, the entry field and OK stacked in fixed
 * rows. ask() runs it modally and turns the run's result into the typed text or nothing.
 */
#include "dialogs/QueryLineDialog.h"

#include "state/StringTable.h"

namespace zav {

namespace {

constexpr int kOkString = 8;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kLabelHeight = 20;
constexpr int kFieldHeight = 26;

}  // namespace

// Rows count up from the bottom: OK sits at 10, the field at 130 - 20 - 20 - 26 = 64, and the
// question at 130 - 10 - 20 = 100.
QueryLineDialog::QueryLineDialog(AWindow* owner, std::string_view title, std::string_view query, std::string_view preset)
    : Dialog(owner, title, DialogStyle::kClientSize | DialogStyle::kModal | DialogStyle::kCentred, 0, 0, kWidth, kHeight),
      query_(this, query, LabelStyle::kNoAccessKey, kMargin, kHeight - kMargin - kLabelHeight, kWidth - 2 * kMargin, kLabelHeight),
      field_(this, EntryFieldStyle::kBorder, kMargin, kHeight - 2 * kMargin - kLabelHeight - kFieldHeight,
             kWidth - 2 * kMargin, kFieldHeight),
      ok_(this, lookupString(kOkString), ButtonStyle::kDefault, (kWidth - kButtonWidth) / 2, kMargin, kButtonWidth,
          kButtonHeight)
{
    query_.layoutModes() = {0, 0, 2, 0};
    field_.layoutModes() = {0, 0, 2, 0};
    ok_.layoutModes() = {1, 2, 0, 0};
    field_.setTextLimit(kTextLimit);
    field_.setText(preset);
    // Selecting after setText makes the whole preset the selection, so typing replaces it.
    field_.selectAll();
    ok_.addButtonListener(this);
    showChildren();
    fitToFont();
    setAnchored(1);
    const Point centre = centreOverOwner();
    setPosition(centre.x, centre.y);
    // Restored after centring, so a saved geometry overrides the centred place.
    restoreGeometry(kGeometryKey);
    setInitialFocus(&field_);
}

void QueryLineDialog::buttonEvent(const ButtonEvent&)
{
    // The text is copied before endDialog(1), because ask() reads answer() only after run()
    // returns 1.
    answer_ = field_.text();
    endDialog(1);
}

std::optional<std::string> QueryLineDialog::ask(AWindow* owner, std::string_view title, std::string_view query,
                                                std::string_view preset)
{
    QueryLineDialog dialog(owner, title, query, preset);
    if (dialog.run() != 1)
        return std::nullopt;
    return dialog.answer();
}

}  // namespace zav
