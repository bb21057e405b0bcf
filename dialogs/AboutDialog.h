#pragma once

#include "toolkit/Button.h"
#include "toolkit/Dialog.h"

#include <ctime>
#include <memory>

namespace zav {

// "About Zav": the program's picture, its name, version and what it is, and how long
// it has been running, above an OK button.
class AboutDialog : public Dialog, private AButtonListener {
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 300;
    static constexpr int kButtonStrip = 50;
    static constexpr std::string_view kPictureFile = "zavabout.bmp";

    // The picture comes from the program directory; without it the area stays empty.
    // startTime: when the program started, for the time it has been running.
    AboutDialog(AWindow* owner, const std::string& programDirectory, std::time_t startTime);
    ~AboutDialog() override;

    // The text lines shown, from the top (for whoever wants to read them).
    std::vector<std::string> lines(std::time_t now) const;
    Button& okButton() { return ok_; }

    // Runs the dialog. User-interface thread.
    static void open(AWindow* owner, const std::string& programDirectory, std::time_t startTime);

private:
    class AboutWindow;

    void buttonEvent(const ButtonEvent& event) override;

    std::time_t startTime_;
    std::unique_ptr<AboutWindow> about_;
    Button ok_;
};

// "Time running: D days H h M m" for the seconds between the two times.
std::string formatRunningTime(std::time_t start, std::time_t now);

}  // namespace zav
