// A small program that shows the dialogs, one after another, to look at them.
// Not installed.
//
//   dialogs_show                        opens each dialog in turn (close each to go on)
//   dialogs_show --screenshots DIR      saves DIR/<name>.png of each and ends
//
// The string table and the about picture come from ZAV_PROGRAM_DIR (the build's
// program directory).

#include "dialogs/AboutDialog.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/QueryLineDialog.h"
#include "dialogs/QueryReplaceDialog.h"
#include "state/StringTable.h"
#include "toolkit/Button.h"
#include "toolkit/Dialog.h"
#include "toolkit/EntryField.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/Notebook.h"
#include "toolkit/SComboBox.h"
#include "toolkit/Toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace zav;

// A dialog of the usual build with a notebook, to see the framework itself.
class OptionsDialog : public Dialog, private AButtonListener {
public:
    // Builds a two-page notebook. General holds a name field, two check boxes and an encoding
    // combo box, and Files holds a list. The OK and Cancel buttons both end the dialog through
    // buttonEvent.
    OptionsDialog()
        : Dialog(nullptr, "Options", DialogStyle::kModal | DialogStyle::kCentred, 0, 0, 420, 300),
          notebook_(this, 0, 10, 50, 400, 240),
          general_(&notebook_, "", 0, 0, 0, 10, 10),
          files_(&notebook_, "", 0, 0, 0, 10, 10)
    {
        notebook_.addPage(general_, "General");
        notebook_.addPage(files_, "Files & Folders");
        // The page's height is read before any control is added to it. Each row's y is then an
        // offset from that height: top - 36, top - 70 and so on.
        const int top = general_.height();
        add<Label>(&general_, "~Name:", 0, 10, top - 36, 80, 24);
        add<EntryField>(&general_, EntryFieldStyle::kBorder, 95, top - 37, 290, 26).setText("Zav");
        add<CheckBox>(&general_, "~Wrap long lines", 0, 10, top - 70, 250, 24).setChecked(true);
        add<CheckBox>(&general_, "Show line ~numbers", 0, 10, top - 98, 250, 24);
        add<Label>(&general_, "~Encoding:", 0, 10, top - 134, 80, 24);
        SComboBox& encoding = add<SComboBox>(&general_, ComboBoxStyle::kListOnly, 95, top - 234, 150, 130);
        for (const char* choice : {"ANSI", "UTF-8", "UTF-16"})
            encoding.addItem(choice);
        // The list-only combo box starts on its second entry, UTF-8.
        encoding.select(1);
        ListBox& list = add<ListBox>(&files_, 0, 10, 10, 375, files_.height() - 20);
        // The names contain & and ~, which mark mnemonics in label texts such as ~Name:. This
        // shows how the list displays them.
        for (const char* file : {"R&D notes.txt", "main.cpp", "Window.h", "~backup.z"})
            list.addItem(file);
        general_.showChildren();
        files_.showChildren();
        notebook_.select(0);
        Button& ok = add<Button>(this, "OK", ButtonStyle::kDefault, 200, 10, 100, 30);
        Button& cancel = add<Button>(this, "Cancel", 0, 310, 10, 100, 30);
        ok.addButtonListener(this);
        cancel.addButtonListener(this);
        ok.layoutModes() = {2, 2, 0, 0};
        cancel.layoutModes() = {2, 2, 0, 0};
        notebook_.layoutModes() = {0, 0, 2, 2};
        notebook_.show(true, false);
        showChildren();
        fitToFont();
        setAnchored(1);
    }

    Notebook& notebook() { return notebook_; }

private:
    // Makes a control and keeps it in owned_, so it lives as long as the dialog. The returned
    // reference lets the caller set the control up in place.
    template <typename Control, typename... Arguments>
    Control& add(Arguments&&... arguments)
    {
        auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
        Control& result = *control;
        owned_.push_back(std::move(control));
        return result;
    }

    // Both buttons end the dialog with the id carried by the event.
    void buttonEvent(const ButtonEvent& event) override { endDialog(event.id); }

    Notebook notebook_;
    Window general_;
    Window files_;
    // Declared after the notebook and the pages, so it is destroyed before them. The controls
    // added with add therefore go before the windows they sit on.
    std::vector<std::unique_ptr<Window>> owned_;
};

// Directory for the pictures. When it is empty, whenShown does nothing and each dialog stays open
// until it is closed by hand.
std::string screenshots;
// Counts pictures that could not be written; main answers 1 if there was any.
int failures = 0;

// Saves a picture of the top-level widget after the dialog settled.
void capture(QWidget* widget, const std::string& name)
{
    const std::string file = screenshots + "/" + name + ".png";
    if (!widget->grab().save(QString::fromStdString(file))) {
        std::cerr << "dialogs_show: cannot write " << file << '\n';
        ++failures;
    }
}

// With --screenshots: pictures the running dialog after a moment and ends it.
void whenShown(const std::string& name, const std::function<void()>& end)
{
    if (screenshots.empty())
        return;
    // The 400 ms delay lets the dialog lay itself out and paint before it is grabbed. The active
    // modal widget is preferred, and the active window is used when there is none. end runs only
    // after the picture is taken.
    QTimer::singleShot(400, [name, end] {
        capture(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow(),
                name);
        end();
    });
}

void endModal()
{
    // Closing the active modal widget ends whichever dialog the matching whenShown was set up for.
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

}  // namespace

int main(int argc, char** argv)
{
    // Only --screenshots followed by a value is read. All arguments are still passed to
    // QApplication afterwards.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshots") == 0 && i + 1 < argc)
            screenshots = argv[++i];
    }
    QApplication application(argc, argv);
    const char* programDirectory = std::getenv("ZAV_PROGRAM_DIR");
    // Unlike programDirectory in the tests, a missing variable here falls back to ./.
    const std::string directory = programDirectory ? std::string(programDirectory) + "/" : std::string("./");
    loadStringTable(directory + "english.prp");
    if (!screenshots.empty())
        QDir().mkpath(QString::fromStdString(screenshots));
    {
        // The Toolkit spans all the dialogs and is destroyed before the QApplication that outlives
        // this block.
        Toolkit toolkit;
        {
            OptionsDialog options;
            // The options dialog gets two pictures. After the first delay the General page is
            // saved as options. The Files page is selected, and 300 ms later it is saved as
            // options-files before endDialog(0) closes the dialog.
            whenShown("options", [&] {
                options.notebook().select(1);
                QTimer::singleShot(300, [&] {
                    capture(options.outerHandle(), "options-files");
                    options.endDialog(0);
                });
            });
            options.run();
        }
        // Each whenShown is set up before the blocking call that opens its dialog, so its timer
        // fires inside that dialog's loop.
        whenShown("query-line", endModal);
        QueryLineDialog::ask(nullptr, "Go to Line", "Line number (1 to 2417):", "120");
        whenShown("about", endModal);
        // 93780 seconds before now is 86400 + 7200 + 180, so the dialog shows 1 day 2 h 3 m of
        // running time.
        AboutDialog::open(nullptr, directory, std::time(nullptr) - 93780);
        whenShown("replace-single", endModal);
        // A single-file query is given a matched line's rectangle to be placed against. The
        // multi-file query that follows is given none.
        QueryReplaceDialog::ask(nullptr, {"colour", "color", false, Rect{0, 200, 800, 18}});
        whenShown("replace-multi", endModal);
        QueryReplaceDialog::ask(nullptr, {"Window::setText(std::string_view)", "Window::setTitle(std::string_view)", true,
                                          std::nullopt});
        whenShown("save", endModal);
        // Offers the C++ and Z types with english.prp as the preset name. The last field is the
        // encoding index, and 1 presets UTF-8.
        FileDialogs::save(nullptr, {"Save As", directory + "english.prp",
                                    fileFilters({{"C++", {".cpp", ".h"}}, {"Z", {".z"}}}), 1, 1});
        whenShown("folder", endModal);
        FileDialogs::chooseFolder(nullptr, lookupString(242), directory);
    }
    return failures == 0 ? 0 : 1;
}
