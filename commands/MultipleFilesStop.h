#pragma once

namespace zav {

// The stop flag of a find or replace over many files: the run clears it when it
// starts and checks it before each file and directory entry; the Escape key in
// any edit control sets it. Any thread.
void requestMultipleFilesStop();
void clearMultipleFilesStop();
bool multipleFilesStopRequested();

}  // namespace zav
