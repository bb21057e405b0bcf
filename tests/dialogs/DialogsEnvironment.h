#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace zav::test {

// The program directory with the installed files (the string table, the about
// picture); the dialogs' tests load the string table from it once.
std::string programDirectory();

// Waits, inside whatever loop runs, for a modal window of the type to become the
// active modal widget, then acts on it. Gives up quietly after a few seconds (the
// test then fails on what it expected).
template <typename Modal>
void whenModal(std::function<void(Modal&)> action, int triesLeft = 400)
{
    QTimer::singleShot(10, [action = std::move(action), triesLeft] {
        if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget()); modal && modal->isVisible()) {
            action(*modal);
            return;
        }
        if (triesLeft > 0)
            whenModal<Modal>(action, triesLeft - 1);
    });
}

}  // namespace zav::test
