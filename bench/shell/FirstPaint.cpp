// The editor from its start until its first screen is painted: runs the editor's
// start-up on the named files and ends it right after the first paint of an edit
// control's view window (shutdown included, as in a real run); with --until-text,
// after the first paint that shows the loaded text, however long the file's
// background load takes. Timed as a whole process under an X server, beside
// label_window (the floor: the smallest Qt Widgets program that paints a window).
// The program waits for a background load still running before it ends, so it also
// prints the milliseconds from its main() to that paint ("first paint: N ms").
//
//   bench_shell_first_paint [--until-text] FILE...
//   bench_shell_first_paint --make-c-file PATH BYTES    writes a C-like file to open

#include "bench/support/CLikeSource.h"
#include "platform/Paths.h"
#include "shell/EditorStartup.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/WindowRegistry.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

bool untilText = false;
const auto started = std::chrono::steady_clock::now();

// Ends the editor after the first paint of a view window (that shows text).
class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* view = widget ? dynamic_cast<zav::ViewWindow*>(zav::WindowRegistry::windowFor(widget)) : nullptr;
            auto* control = view ? dynamic_cast<zav::EditControl*>(view->parent()) : nullptr;
            if (control && (!untilText || control->viewsCreated())) {
                done_ = true;
                const auto elapsed = std::chrono::steady_clock::now() - started;
                std::cout << "first paint: "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms\n";
                QTimer::singleShot(0, [] { zav::postQuitMessage(); });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void watchFirstPaint()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher);
}

int makeCFile(const std::string& path, long long bytes)
{
    std::mt19937 random(42);
    std::ofstream out(path, std::ios::binary);
    long long written = 0;
    while (out && written < bytes) {
        const std::string line = zav::bench::cLikeLine(random, false) + "\n";
        out << line;
        written += static_cast<long long>(line.size());
    }
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make-c-file") == 0)
        return makeCFile(argv[2], std::atoll(argv[3]));
    if (argc < 2) {
        std::cerr << "usage: bench_shell_first_paint [--until-text] FILE... | --make-c-file PATH BYTES\n";
        return 2;
    }
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--until-text") == 0)
            untilText = true;
        else
            names.push_back(zav::platform::fullPath(argv[i]));
    }
    qAddPreRoutine(watchFirstPaint);
    return zav::runEditor(argc, argv, names);
}
