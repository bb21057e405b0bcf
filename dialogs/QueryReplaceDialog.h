#pragma once

#include "base/UserInterface.h"
#include "toolkit/Button.h"
#include "toolkit/Dialog.h"
#include "toolkit/Label.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zav {

// "Confirm Replace": the found text and its replacement, and a button for each
// answer (Replace is the default). Escape or closing cancels. It stands 10 pixels
// above the match's line, or below it when there is no room above; the geometry
// is remembered apart for the single- and the multi-file form.
class QueryReplaceDialog : public Dialog, private AButtonListener {
public:
    // What the replace asks about: the text found and what would replace it (the
    // editor's bytes), whether the replace runs over many files, and where the match's
    // line is on the screen (bottom-up), so that the question does not cover it.
    struct Question {
        std::string found;
        std::string replacement;
        bool multiFile = false;
        std::optional<Rect> matchLine;
    };

    static constexpr int kWidth = 500;
    static constexpr int kSingleHeight = 150;
    static constexpr int kMultiHeight = 200;
    static constexpr int kLineGap = 10;
    // Texts longer than this are shown cut, with an ellipsis.
    static constexpr std::size_t kShownLength = 200;

    QueryReplaceDialog(AWindow* owner, const Question& question);
    ~QueryReplaceDialog() override;

    // The geometry key: " QueryReplaceDialog" with 'S' or 'M' for its first character.
    static std::string geometryKeyFor(bool multiFile);
    // Where the dialog of a size stands for a match line, on a screen of a height.
    static int placeY(const Rect& matchLine, int dialogHeight, int screenHeight);
    // How a text is shown: line breaks and tabs as blanks, cut when too long.
    static std::string shownText(std::string_view text);

    // The button that gives an answer (nullptr when the form has none).
    Button* buttonFor(int answer) const;

    // Asks and answers one of ReplaceAnswer. User-interface thread.
    static int ask(AWindow* owner, const Question& question);

private:
    struct Choice {
        std::unique_ptr<Button> button;
        int answer;
    };

    void addButton(int stringNumber, int answer, int style, int x, int y, int width);
    void buttonEvent(const ButtonEvent& event) override;

    Label foundLabel_;
    Label found_;
    Label replacementLabel_;
    Label replacement_;
    std::vector<Choice> choices_;
};

}  // namespace zav
