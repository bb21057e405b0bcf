#pragma once

#include "toolkit/Button.h"
#include "toolkit/Dialog.h"
#include "toolkit/EntryField.h"
#include "toolkit/Label.h"

#include <optional>
#include <string>

namespace zav {

// Asks for one line of text: a question above an entry field preset with a text
// (all of it selected, with the focus) and an OK button. OK (or Return) ends it with
// 1 and the field's text; closing it (or Escape) with 0. Every query line dialog
// shares one remembered geometry, whatever its title.
class QueryLineDialog : public Dialog, private AButtonListener {
public:
    static constexpr int kWidth = 510;
    static constexpr int kHeight = 130;
    static constexpr int kTextLimit = 1000;
    static constexpr std::string_view kGeometryKey = "title";

    QueryLineDialog(AWindow* owner, std::string_view title, std::string_view query, std::string_view preset);

    // The text accepted with OK.
    const std::string& answer() const { return answer_; }
    EntryField& field() { return field_; }
    Button& okButton() { return ok_; }

    // Runs the dialog; the text, or nothing when it was closed. User-interface thread.
    static std::optional<std::string> ask(AWindow* owner, std::string_view title, std::string_view query,
                                          std::string_view preset);

private:
    void buttonEvent(const ButtonEvent& event) override;

    Label query_;
    EntryField field_;
    Button ok_;
    std::string answer_;
};

}  // namespace zav
