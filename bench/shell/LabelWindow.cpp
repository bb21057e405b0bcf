// The floor of the first-paint benchmark: the smallest Qt Widgets program that
// shows a window with a text label, ending right after its first paint.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            done_ = true;
            QTimer::singleShot(0, [] { QApplication::quit(); });
        }
        return false;
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label("Zav");
    label.resize(600, 450);
    FirstPaintWatcher watcher;
    label.installEventFilter(&watcher);
    label.show();
    return QApplication::exec();
}
