#pragma once

#include "view/View.h"

#include <string>
#include <string_view>

namespace zav {

// The byte view: 16 bytes a line, shown as an address, a hexadecimal field and
// a character field. The cursor is a byte position, in the character field or,
// in the hexadecimal field, on the high or low nibble of its byte; typing a hex
// digit there edits that nibble.
//
// Line model: line n (1-based) holds positions 16 (n - 1) ... 16 n - 1; the
// line count is size / 16 + 1. The hex view works on bytes: its positions may
// stand anywhere, also inside a CR LF.
class HexView : public View {
public:
    static constexpr Position kBytesPerLine = 16;
    enum class Field { hex = 0, character = 1 };

    // Cells of a line: the address takes 10, each hex column 3 from cell 10, the
    // character field starts at cell 60.
    static constexpr int kHexFieldCell = 10;
    static constexpr int kCharacterFieldCell = 60;

    HexView(ViewWindowHolder* holder, TextBuffer& buffer, InfoBar* infoBar, int cellWidth = 1);
    ~HexView() override;

    void setCellWidth(int cellWidth);
    Field field() const;
    // 0: high (first) digit, 1: low digit.
    int nibble() const;
    void switchField();

    void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void overwritten(TextBuffer& buffer, int slot, Position position, Position length) override;

    bool setCursor(int slot, Position p) override;
    bool jumpToLine(Position line) override;
    bool lineDown() override;
    bool lineUp() override;
    bool charLeft() override;
    bool charRight() override;
    void toLineEnd() override;
    void toLineStart() override;
    void setCursorColumn(Position column) override;
    void placeAtX(int x) override;
    void clampToLine() override;
    void resetCursor() override;

    Position getLineStart() const override;
    Position getLineEnd() const override;
    Position lineOffsetTo(Position p) override;
    Position lineStartOf(Position line) override;
    Position moveLines(int slot, Position lineStart, Position& count) override;

    void rememberCursor() override;
    bool cursorChanged() override;
    int cursorX() override;
    int cursorWidth() override;
    std::string statusText() const override;
    std::string currentLineText(Position maxLength) override;
    bool isHexView() const override { return true; }

    void markAtCursor() override;
    void endMark() override;

    void insertString(std::string_view text) override;
    void deleteCharacter() override;
    void deleteBlock() override;
    void copyBlockToClipboard() override;
    void cutBlockToClipboard() override;
    bool pasteBlockFromClipboard() override;

    // The address, hex and character fields of one line as text, for painting
    // and for tests: "%8.8x  " or "%8.8d  " and so on (see the .cpp).
    std::string lineText(Position line, bool hexAddress, bool dots);
    // The same for the bytes of the line that starts at `start` (at most 16).
    static std::string formatLine(Position start, std::string_view bytes, bool hexAddress, bool dots);

protected:
    std::optional<NodePtr> answer(CommandCall& call) override;

private:
    void place(Position p);
    void repaintCursorByte(int slot);

    int cellWidth_;
    Field field_ = Field::character;
    int nibble_ = 0;
    Position lastCursorMark_ = -1;
    Field rememberedField_ = Field::character;
    int rememberedNibble_ = 0;
};

}  // namespace zav
