#pragma once

namespace zav::ToolStrings {

// The string-table texts of the external tools.
inline constexpr int kNoCaptureControl = 245;  // no control with the capture identifier
inline constexpr int kCannotStart = 257;       // "%s": the program and why it could not start
inline constexpr int kTargetClosed = 258;      // "%s": the program whose output lost its pane
inline constexpr int kCaption = 259;           // caption of the tools' message boxes

}  // namespace zav::ToolStrings
