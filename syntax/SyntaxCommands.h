#pragma once

namespace zav {

// Start-up: registers the commands about languages (setSyntax and getSyntaxName
// for text views, getSyntaxCount and getSyntaxNameAtPos for everyone) and the
// check that lets a saved file take the language of its new name. Once per
// process; later calls change nothing.
void registerSyntaxCommands();

}  // namespace zav
