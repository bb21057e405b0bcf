#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zav {

// Message box types and answers, as scripts see them through `messageBox`.
namespace MessageBox {
inline constexpr int kWarning = 1;
inline constexpr int kWarningOk = 2;
inline constexpr int kInformation = 3;
inline constexpr int kQuestion = 4;          // yes / no / cancel
inline constexpr int kWarningYesNoCancel = 9;
inline constexpr int kWarningYesNo = 10;

inline constexpr int kAnswerOther = 0;
inline constexpr int kAnswerOk = 5;
inline constexpr int kAnswerCancel = 6;
inline constexpr int kAnswerYes = 7;
inline constexpr int kAnswerNo = 8;

// True for the types that offer only OK.
bool isOkOnly(int type);
}  // namespace MessageBox

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The only way the core reaches the user: message boxes and questions, the system
// clipboard, and work that must run on the user-interface thread. The window
// toolkit implements it; the headless mode and the tests use other implementations.
// Every operation may be called from any thread.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows a message box of the given type and returns the answer number.
    virtual int showMessage(std::string_view title, std::string_view text, int type) = 0;

    // Text in the editor's byte encoding; it may contain zero bytes.
    virtual void copyToClipboard(std::string_view bytes) = 0;
    // The clipboard's text, or nothing when it holds none.
    virtual std::optional<std::string> pasteFromClipboard() = 0;
    // The same with the number of characters the editor's encoding cannot hold,
    // which came as '?', so that a paste can tell the user.
    struct PastedText {
        std::string bytes;
        int replaced = 0;
    };
    virtual std::optional<PastedText> pasteTextFromClipboard()
    {
        std::optional<std::string> bytes = pasteFromClipboard();
        if (!bytes)
            return std::nullopt;
        return PastedText{std::move(*bytes), 0};
    }

    // Runs the request on the user-interface thread and waits for it; a call made
    // on that thread runs it at once.
    virtual void sendRequest(const std::function<void()>& request) = 0;
    // Queues the request for the user-interface thread and returns at once.
    virtual void postRequest(std::function<void()> request) = 0;

    virtual ScreenSize screenSize() const = 0;
};

// The process's user interface; the headless one until a toolkit installs its own.
UserInterface& userInterface();
// Installs an implementation (nullptr: back to the headless one). The caller keeps
// ownership and must restore the previous one before destroying it.
void setUserInterface(UserInterface* implementation);

}  // namespace zav
