#pragma once

namespace zav {

// Makes every view answer launchProcess(exefile, arguments, capture, controlId):
// the program runs with "%f" in its arguments standing for the view's file name,
// and the command waits until it has ended. With capture non-zero, the program's
// standard output and error go, as they arrive, into the control with that
// identifier (see CaptureTargetRegistration), and an unknown identifier (string
// 245) starts nothing. A program that cannot be started is reported (string 257);
// aborting the command (Escape) tells the program to end and stops the wait.
// Called once at start-up.
void registerLaunchCommand();

}  // namespace zav
