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

// The answers to the question whether to replace one occurrence of a search.
namespace ReplaceAnswer {
inline constexpr int kCancel = 0;
inline constexpr int kReplace = 1;
inline constexpr int kReplaceAll = 2;         // this one and every further one, without asking
inline constexpr int kReplaceInAllFiles = 3;  // multi-file replacing only
inline constexpr int kSkip = 4;
inline constexpr int kSkipFile = 5;           // multi-file replacing only
// Nobody can be asked (no window system, as in a batch run): the replace stops
// at the occurrence without replacing it.
inline constexpr int kNobodyToAsk = -1;
}  // namespace ReplaceAnswer

// One occurrence a replace asks about: the text found (already marked in its
// view) and the text that would replace it.
struct ReplaceQuestion {
    std::string_view found;
    std::string_view replacement;
    bool multiFile = false;  // offer "replace in all files" and "skip file"
};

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

    // Asks whether to replace an occurrence and returns a ReplaceAnswer. Waits for
    // the user where there is one; without a window system nobody can be asked,
    // and the answer comes at once.
    virtual int askReplace(const ReplaceQuestion& question)
    {
        (void)question;
        return ReplaceAnswer::kNobodyToAsk;
    }
};

// The process's user interface; the headless one until a toolkit installs its own.
UserInterface& userInterface();
// Installs an implementation (nullptr: back to the headless one). The caller keeps
// ownership and must restore the previous one before destroying it.
void setUserInterface(UserInterface* implementation);

}  // namespace zav
