#pragma once

#include <optional>
#include <string>

namespace zav {

// The program's own clipboard: one text for the whole process, apart from the
// system clipboard. It holds copied text or a recorded macro; it is unset until
// something is put there. Safe from any thread.
std::optional<std::string> zClipboard();
void setZClipboard(std::string text);

}  // namespace zav
