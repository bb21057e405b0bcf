#pragma once

#include "base/UserInterface.h"

namespace zav {

// The editor's user interface for the core: the toolkit's, plus the question
// whether to replace an occurrence, which needs the dialogs above the toolkit.
// Installs itself over the toolkit's for its lifetime (made and destroyed on the
// user-interface thread while the toolkit runs).
class EditorUserInterface final : public UserInterface {
public:
    EditorUserInterface();
    EditorUserInterface(const EditorUserInterface&) = delete;
    EditorUserInterface& operator=(const EditorUserInterface&) = delete;
    ~EditorUserInterface() override;

    int showMessage(std::string_view title, std::string_view text, int type) override;
    void copyToClipboard(std::string_view bytes) override;
    std::optional<std::string> pasteFromClipboard() override;
    std::optional<PastedText> pasteTextFromClipboard() override;
    void sendRequest(const std::function<void()>& request) override;
    void postRequest(std::function<void()> request) override;
    ScreenSize screenSize() const override;
    // Asks over the active main window.
    int askReplace(const ReplaceQuestion& question) override;

private:
    UserInterface& toolkit_;
};

}  // namespace zav
