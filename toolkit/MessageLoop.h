#pragma once

namespace zav {

// The user-interface thread's message loops. Start-up runs the outermost loop;
// modal dialogs run nested ones. User-interface thread only, except postQuitMessage.
void runMessageLoop();

// Ends the innermost running loop. Called from another thread it is carried to the
// user-interface thread; when no loop runs, the next loop to start returns at once.
void postQuitMessage();

// Handles everything already waiting for the user-interface thread (events, posted
// and sent requests) and returns when nothing is left. On other threads it does
// nothing: no window belongs to them.
void drainMessages();

}  // namespace zav
