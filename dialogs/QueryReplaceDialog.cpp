/*
 * Builds the replace question. Two label rows show the found text and its replacement, each cut to
 * one line by shownText, above a row of answer buttons; the multi-file form adds a second row for
 * the whole-file answers. Each button is stored in choices_ with its ReplaceAnswer, so buttonEvent
 * ends the modal run with that answer and ask() returns it. Single-file and multi-file dialogs
 * keep separate remembered geometry, and a match line, when given, moves the dialog off that line.
 */
#include "dialogs/QueryReplaceDialog.h"

#include "base/UserInterface.h"
#include "state/StringTable.h"

namespace zav {

namespace {

constexpr int kTitleString = 105;
constexpr int kFoundString = 106;
constexpr int kReplaceWithString = 107;
constexpr int kReplaceString = 108;
constexpr int kSkipString = 109;
constexpr int kReplaceAllString = 110;
constexpr int kReplaceInAllFilesString = 111;
constexpr int kSkipFileString = 112;
constexpr int kCancelString = 9;

constexpr int kMargin = 10;
constexpr int kRowHeight = 20;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 10;
constexpr int kTextIndent = 20;

int heightOf(bool multiFile)
{
    return multiFile ? QueryReplaceDialog::kMultiHeight : QueryReplaceDialog::kSingleHeight;
}

// The top of row n (0 the topmost) of the text part.
int rowY(bool multiFile, int row)
{
    // Rows go down from the top with 2 pixels between them: row 0 starts at H - 30 and row 1 at H
    // - 52, where H is the dialog's height.
    return heightOf(multiFile) - kMargin - (row + 1) * kRowHeight - row * 2;
}

int buttonX(int column)
{
    // Columns are 120 apart, starting at 10, so column 3 starts at 370.
    return kMargin + column * (kButtonWidth + kButtonGap);
}

}  // namespace

QueryReplaceDialog::QueryReplaceDialog(AWindow* owner, const Question& question)
    : Dialog(owner, lookupString(kTitleString), DialogStyle::kClientSize | DialogStyle::kModal | DialogStyle::kCentred, 0,
             0, kWidth, heightOf(question.multiFile)),
      foundLabel_(this, lookupString(kFoundString), 0, kMargin, rowY(question.multiFile, 0), kWidth - 2 * kMargin,
                  kRowHeight),
      found_(this, shownText(question.found), LabelStyle::kNoAccessKey, kMargin + kTextIndent,
             rowY(question.multiFile, 1), kWidth - 2 * kMargin - kTextIndent, kRowHeight),
      replacementLabel_(this, lookupString(kReplaceWithString), 0, kMargin, rowY(question.multiFile, 2),
                        kWidth - 2 * kMargin, kRowHeight),
      replacement_(this, shownText(question.replacement), LabelStyle::kNoAccessKey, kMargin + kTextIndent,
                   rowY(question.multiFile, 3), kWidth - 2 * kMargin - kTextIndent, kRowHeight)
{
    for (Label* label : {&foundLabel_, &found_, &replacementLabel_, &replacement_})
        label->layoutModes() = {0, 0, 2, 0};
    // In the multi-file form the main buttons move up to 10 + 30 + 10 = 50. That leaves the bottom
    // row for "replace in all files" (two columns wide, 230), "skip file" and Cancel; in the
    // single-file form Cancel joins the main row.
    const int firstRow = question.multiFile ? kMargin + kButtonHeight + kButtonGap : kMargin;
    addButton(kReplaceString, ReplaceAnswer::kReplace, ButtonStyle::kDefault, buttonX(0), firstRow, kButtonWidth);
    addButton(kSkipString, ReplaceAnswer::kSkip, 0, buttonX(1), firstRow, kButtonWidth);
    addButton(kReplaceAllString, ReplaceAnswer::kReplaceAll, 0, buttonX(2), firstRow, kButtonWidth);
    if (question.multiFile) {
        addButton(kReplaceInAllFilesString, ReplaceAnswer::kReplaceInAllFiles, 0, buttonX(0), kMargin,
                  2 * kButtonWidth + kButtonGap);
        addButton(kSkipFileString, ReplaceAnswer::kSkipFile, 0, buttonX(2), kMargin, kButtonWidth);
    }
    addButton(kCancelString, ReplaceAnswer::kCancel, 0, buttonX(3), kMargin, kButtonWidth);
    showChildren();
    fitToFont();
    setAnchored(1);
    restoreGeometry(geometryKeyFor(question.multiFile));
    if (question.matchLine)
        setPosition(getX(), placeY(*question.matchLine, height(), userInterface().screenSize().height));
}

QueryReplaceDialog::~QueryReplaceDialog() = default;

void QueryReplaceDialog::addButton(int stringNumber, int answer, int style, int x, int y, int width)
{
    auto button = std::make_unique<Button>(this, lookupString(stringNumber), style, x, y, width, kButtonHeight);
    // The buttons keep to the bottom and spread with the width.
    button->layoutModes() = {1, 2, 1, 0};
    button->addButtonListener(this);
    choices_.push_back({std::move(button), answer});
}

std::string QueryReplaceDialog::geometryKeyFor(bool multiFile)
{
    std::string key = " QueryReplaceDialog";
    // The first character marks the form: "MQueryReplaceDialog" for multi-file,
    // "SQueryReplaceDialog" for single-file.
    key[0] = multiFile ? 'M' : 'S';
    return key;
}

int QueryReplaceDialog::placeY(const Rect& matchLine, int dialogHeight, int screenHeight)
{
    // The dialog goes past the line's far edge with a gap of kLineGap; if it would then pass
    // screenHeight, it goes on the other side, ending kLineGap before matchLine.y. Example: with
    // the line at 700, height 20, a dialog of 150 and a screen of 800, 720 + kLineGap + 150
    // exceeds 800, so the result is 550 - kLineGap.
    const int above = matchLine.y + matchLine.height + kLineGap;
    if (above + dialogHeight <= screenHeight)
        return above;
    return matchLine.y - kLineGap - dialogHeight;
}

std::string QueryReplaceDialog::shownText(std::string_view text)
{
    // Carriage returns, line feeds and tabs become blanks so the text stays on its single label
    // row. A text longer than kShownLength is cut and gets the byte 0x85 appended.
    std::string shown(text.substr(0, kShownLength));
    for (char& c : shown) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    if (text.size() > kShownLength)
        shown += '\x85';
    return shown;
}

Button* QueryReplaceDialog::buttonFor(int answer) const
{
    for (const Choice& choice : choices_) {
        if (choice.answer == answer)
            return choice.button.get();
    }
    // Null when no button carries that answer, as for the whole-file answers in a single-file
    // dialog.
    return nullptr;
}

void QueryReplaceDialog::buttonEvent(const ButtonEvent& event)
{
    for (const Choice& choice : choices_) {
        if (choice.button.get() == event.source)
            endDialog(choice.answer);
    }
}

int QueryReplaceDialog::ask(AWindow* owner, const Question& question)
{
    QueryReplaceDialog dialog(owner, question);
    return dialog.run();
}

}  // namespace zav
