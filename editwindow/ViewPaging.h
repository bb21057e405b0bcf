#pragma once

#include <string>

namespace zav {

class View;
class ViewWindow;

// Moving a view window a page or a line at a time with the cursor, and the
// window's snapshot. User-interface thread.

// Scrolls a page (the rows shown less one) and puts the cursor on the row it was
// on, at the x it had. A page down that reaches the end of the text puts the
// cursor on the last line, a page up that reaches the start on the first.
void pageDown(ViewWindow& window, View& view);
void pageUp(ViewWindow& window, View& view);

// Scrolls one line and keeps the cursor on screen (moving it to the first or the
// last row shown when it scrolled off).
void screenLineDown(ViewWindow& window, View& view);
void screenLineUp(ViewWindow& window, View& view);

// Appends the window's state to the file: a separator line, then the rows shown
// with their number, top edge and start position. False when the file cannot be
// written.
bool appendSnapshot(const ViewWindow& window, View& view, const std::string& fileName);

}  // namespace zav
