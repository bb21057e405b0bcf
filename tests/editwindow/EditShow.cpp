// An edit control in a frame window, to try the view window and look at it
// before the editor's main window exists:
//
//   edit_show FILE                          shows the file, editable with a few keys
//   edit_show --block FROM TO FILE          marks the bytes FROM .. TO-1 as the block
//   edit_show --screenshot PNG FILE         saves a picture of the window and ends
//   edit_show --dialog FILE                 asks for a line, as the goto-line command does
//
// The control is made before the file has loaded and shows it when the loader is
// done; the block and the dialog are commands that wait for the load.
// Keys: the arrows, Home, End, Delete, Backspace and typed characters; the
// mouse and the scroll bars. Languages come from the syntax file of the build's
// program directory. Nothing is saved.

#include "buffer/BufferLoader.h"
#include "buffer/TextBuffer.h"
#include "commands/BuiltinCommands.h"
#include "commands/CommandQueue.h"
#include "commands/KeyBindingTable.h"
#include "state/StringTable.h"
#include "syntax/SyntaxCommands.h"
#include "syntax/SyntaxReader.h"
#include "toolkit/FrameWindow.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/Toolkit.h"
#include "editwindow/EditControl.h"
#include "editwindow/ViewWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A frame whose client area is the edit control.
class ShowFrame : public zav::FrameWindow {
public:
    ShowFrame(const std::string& name, zav::TextBuffer& buffer)
        : FrameWindow(nullptr, "edit_show: " + name, 100, 100, 900, 600),
          control_(std::make_unique<zav::EditControl>(this, buffer, 0, 0, width(), height()))
    {
        control_->setVisible(true);
    }

    zav::EditControl& control() { return *control_; }

    void sizeChanged(int oldWidth, int oldHeight) override
    {
        FrameWindow::sizeChanged(oldWidth, oldHeight);
        if (control_)
            control_->setSize(width(), height());
    }

private:
    std::unique_ptr<zav::EditControl> control_;
};

void bindDefaultKeys()
{
    zav::KeyBindingTable& keys = zav::keyBindings();
    for (const auto& [key, command] : {std::pair{"Up", "lineUp();"}, {"Down", "lineDown();"},
                                       {"Left", "charLeft();"}, {"Right", "charRight();"},
                                       {"Home", "toLineStart();"}, {"End", "toLineEnd();"},
                                       {"Delete", "deleteCharacter();"},
                                       {"Backspace", "charLeft(); deleteCharacter();"},
                                       // These arrive as keys, not as typed characters.
                                       {"Space", "insertString( \" \" );"},
                                       {"Tab", "insertString( \"\\t\" );"},
                                       {"Return", "insertString( \"\\n\" );"}})
        keys.bindKey(key, command);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    std::string file;
    long blockFrom = -1;
    long blockTo = -1;
    bool dialog = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--dialog") == 0) {
            dialog = true;
        } else if (std::strcmp(argv[i], "--block") == 0 && i + 2 < argc) {
            blockFrom = std::strtol(argv[++i], nullptr, 10);
            blockTo = std::strtol(argv[++i], nullptr, 10);
        } else {
            file = argv[i];
        }
    }
    if (file.empty()) {
        std::cerr << "usage: edit_show [--screenshot PNG] [--block FROM TO] FILE\n";
        return 2;
    }
    if (!std::ifstream(file, std::ios::binary)) {
        std::cerr << "edit_show: cannot read " << file << '\n';
        return 1;
    }

    QApplication application(argc, argv);
    zav::loadStringTable(std::string(ZAV_PROGRAM_DIR) + "english.prp");
    zav::enterBuiltinCommands();
    zav::registerSyntaxCommands();
    zav::readSyntaxFile(std::string(ZAV_PROGRAM_DIR) + std::string(zav::kSyntaxFileName));
    bindDefaultKeys();

    zav::TextBuffer buffer(file);
    int status = 0;
    {
        zav::Toolkit toolkit;
        ShowFrame frame(file, buffer);
        zav::CommandQueue& queue = frame.control().queue();
        if (blockFrom >= 0 && blockTo > blockFrom)
            queue.enqueueCommand("jumpToPosition( " + std::to_string(blockFrom) + " ); beginMark(); jumpToPosition( " +
                                 std::to_string(blockTo) + " ); endMark();");
        if (dialog)
            queue.enqueueCommand("line = \"42\"; if ( queryLineDialog( \"Go to line\", \"Line number:\", line ) ) "
                                 "jumpToLine( toInt( line ) );");
        zav::startBufferLoader(buffer, file, nullptr, false);
        frame.show(true, true);
        frame.control().viewWindow().setFocus();
        if (!screenshot.empty()) {
            QTimer::singleShot(500, [&] {
                const QPixmap picture = frame.outerHandle()->grab();
                if (!picture.save(QString::fromStdString(screenshot))) {
                    std::cerr << "edit_show: cannot write " << screenshot << '\n';
                    status = 1;
                }
                zav::postQuitMessage();
            });
        }
        zav::runMessageLoop();
    }
    return status;
}
