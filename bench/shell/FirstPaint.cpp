// The editor from its start until the first screen of text is painted: runs the
// editor's start-up on the named files and ends it right after the first paint of
// an edit control's view window (shutdown included, as in a real run). Timed as a
// whole process under an X server, beside label_window (the floor: the smallest Qt
// Widgets program that paints a window).
//
//   bench_shell_first_paint FILE...
//   bench_shell_first_paint --make-c-file PATH BYTES    writes a C-like file to open

#include "bench/support/CLikeSource.h"
#include "platform/Paths.h"
#include "shell/EditorStartup.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/WindowRegistry.h"
#include "view/window/ViewWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Ends the editor after the first paint of a view window.
class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && dynamic_cast<zav::ViewWindow*>(zav::WindowRegistry::windowFor(widget))) {
                done_ = true;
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
        std::cerr << "usage: bench_shell_first_paint FILE... | --make-c-file PATH BYTES\n";
        return 2;
    }
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
        names.push_back(zav::platform::fullPath(argv[i]));
    qAddPreRoutine(watchFirstPaint);
    return zav::runEditor(argc, argv, names);
}
