#pragma once

#include "base/HeadlessUserInterface.h"

#include <sstream>
#include <string>
#include <vector>

namespace zav::test {

// A headless user interface that records the message boxes it is asked to show,
// installed for the lifetime of the object.
class RecordingUserInterface : public HeadlessUserInterface {
public:
    struct Message {
        std::string title;
        std::string text;
        int type = 0;
    };

    RecordingUserInterface() : HeadlessUserInterface(errors_) { setUserInterface(this); }
    RecordingUserInterface(const RecordingUserInterface&) = delete;
    RecordingUserInterface& operator=(const RecordingUserInterface&) = delete;
    ~RecordingUserInterface() override { setUserInterface(nullptr); }

    int showMessage(std::string_view title, std::string_view text, int type) override
    {
        messages.push_back({std::string(title), std::string(text), type});
        return HeadlessUserInterface::showMessage(title, text, type);
    }

    std::vector<Message> messages;

private:
    std::ostringstream errors_;
};

}  // namespace zav::test
