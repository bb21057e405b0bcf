#pragma once

namespace zav {

// The process-wide window identifier counter. Identifiers start at 0 and go up by
// one per window; after 5000 the counter starts again at 100, so 0 to 99 are used
// only once per run.
int nextWindowId();

// Puts the counter back to a value (tests).
void resetWindowIds(int next);

}  // namespace zav
