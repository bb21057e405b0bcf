#pragma once

#include <span>
#include <string>

namespace zav {

// How handing the names to a running editor went.
enum class HandOver {
    noEditor,    // no editor of this user listens: this process becomes the editor
    done,        // every message was sent
    incomplete,  // an editor listens, but it did not take every message
};

// The client steps of start-up: when an editor of the same user is running, asks
// it to bring its main window forward, sends it one message per name (full paths,
// or "***" for a scratch buffer; see InstanceChannel.h) and asks it once more to
// come forward after the files are open. Sending waits at most kSendTimeoutMs for
// a running editor that does not read.
HandOver handOverToRunningEditor(std::span<const std::string> names);

inline constexpr int kSendTimeoutMs = 10'000;

}  // namespace zav
