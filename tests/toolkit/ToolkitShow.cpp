// A small program that shows the toolkit at work: a frame window with a notebook
// of two pages of controls and a window that paints text, lines and a bitmap. Not
// installed; see the toolkit's notes for how to run it.
//
//   toolkit_show                       opens the window (close it to end)
//   toolkit_show --screenshot FILE     saves a picture of the window and ends
//                [--page 2]            ... with the notebook's second page showing

#include "toolkit/BmpGraphics.h"
#include "toolkit/Button.h"
#include "toolkit/EntryField.h"
#include "toolkit/FrameWindow.h"
#include "toolkit/Graphics.h"
#include "toolkit/Label.h"
#include "toolkit/ListBox.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/Notebook.h"
#include "toolkit/Palette.h"
#include "toolkit/SComboBox.h"
#include "toolkit/Toolkit.h"
#include "toolkit/ValueSet.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace zav;

// A picture made off screen: a black "Z" and a red square on the button face.
Bitmap makeIcon()
{
    // A 16 by 16 surface that starts filled with the button face colour.
    BmpGraphics icon(16, 16, Palette::buttonFace());
    icon.setForeground(0x000000);
    // With y counting up, these three lines draw the top stroke at y 13, the diagonal down to the
    // bottom left and the bottom stroke at y 2, forming the Z.
    icon.drawLine(2, 13, 13, 13);
    icon.drawLine(13, 13, 2, 2);
    icon.drawLine(2, 2, 13, 2);
    // fillRect paints in the background colour, so the red is set as background for the 4 by 4
    // square at (9, 4).
    icon.setBackground(0xCC0000);
    icon.fillRect(9, 4, 4, 4);
    return icon.bitmap();
}

// Paints text, lines and a bitmap through the toolkit's drawing surface.
class Canvas : public Window {
public:
    // Starts at 10 by 10; the frame's layout gives the canvas its real size.
    explicit Canvas(AWindow* parent) : Window(parent, "", 0, 0, 0, 10, 10), icon_(makeIcon()) {}

    void paint(const Rect&, Graphics& g) override
    {
        // y counts up from the bottom, so the text is placed from the top down and y shrinks line
        // by line.
        const int top = height();
        g.setBackground(0xFFFFFF);
        g.fillRect(0, 0, width(), height());

        g.selectFont("Courier", 11);
        g.setForeground(0x000000);
        // fontHeight minus descent is the part of the font above the baseline, so the first line's
        // top sits 10 pixels under the canvas's top.
        int y = top - 10 - g.fontHeight() + g.descent();
        g.drawText(10, y, "Courier 11: int main() { return 0; }");
        // Each step uses the height of the font that is still selected, that of the line just
        // drawn.
        y -= g.lineHeight();
        g.selectBold();
        g.setForeground(0x0000C0);
        g.drawText(10, y, "Bold and blue");
        y -= g.lineHeight();
        g.selectFont("Courier", 11, -1, -1, FontStyle::kItalic);
        g.setForeground(0x008000);
        // The yellow background colours the cell behind this line of text.
        g.setBackground(0xFFFFC0);
        g.drawText(10, y, "Italic on a yellow cell");
        y -= g.lineHeight();
        g.selectDefaultFont();
        g.setForeground(0x000000);
        g.setBackground(0xFFFFFF);
        g.drawText(10, y, "The desktop's font: caf\xE9, \x80 5, na\xEFve");

        // A fan of lines from the bottom-left corner of a box.
        const int boxY = y - 130;
        g.setForeground(0x808080);
        g.drawRect(10, boxY, 120, 110);
        const int colours[] = {0xFF0000, 0xFF8000, 0xC0C000, 0x00A000, 0x0000FF, 0x8000C0};
        for (int i = 0; i < 6; ++i) {
            g.setForeground(colours[i]);
            // All lines start at the box's bottom-left corner (10, boxY); for i 0 the end is (130,
            // boxY + 10) and for i 5 it is (30, boxY + 110), spreading the fan across the box.
            g.drawLine(10, boxY, 130 - i * 20, boxY + 10 + i * 20);
        }
        // The two boxes differ only in their last flag, placed side by side above the triangle.
        g.draw3DBox(150, boxY + 60, 60, 50, true);
        g.draw3DBox(220, boxY + 60, 60, 50, false);
        const Point triangle[] = {{150, boxY}, {210, boxY}, {180, boxY + 45}};
        g.setForeground(0x4080FF);
        g.drawPolygon(triangle);

        // The bitmap in its three renderings, twice its size.
        const int bitmapY = boxY - 50;
        g.setForeground(0x000000);
        g.drawBitmap(icon_, BitmapRendering::kNormal, 10, bitmapY, 32, 32);
        g.drawBitmap(icon_, BitmapRendering::kEtched, 60, bitmapY, 32, 32);
        // The renderings are flags that combine, here normal together with dithered.
        g.drawBitmap(icon_, BitmapRendering::kNormal | BitmapRendering::kDithered, 110, bitmapY, 32, 32);
        g.drawText(10, bitmapY - 15, "normal    etched    dithered");
    }

private:
    Bitmap icon_;
};

class ShowFrame : public FrameWindow {
public:
    ShowFrame() : FrameWindow(nullptr, "Zav toolkit", 100, 100, 720, 460)
    {
        // The notebook's starting size matches what layout gives it at the initial 720 by 460: 345
        // by 440.
        notebook_ = std::make_unique<Notebook>(this, NotebookStyle::kCloseBox, 10, 10, 345, 440);
        controls_ = std::make_unique<Window>(notebook_.get(), "", 0, 0, 0, 1, 1);
        colours_ = std::make_unique<Window>(notebook_.get(), "", 0, 0, 0, 1, 1);
        // Controls are placed from the bottom of a page that already has its size.
        notebook_->addPage(*controls_, "Controls");
        notebook_->addPage(*colours_, "Colours");
        // The pages have to be filled after addPage, because the controls are placed from each
        // page's height.
        fillControls();
        fillColours();
        // Each addPage makes the new page current, so the first page is selected again once both
        // are in.
        notebook_->select(0);
        canvas_ = std::make_unique<Canvas>(this);
        notebook_->show(true, false);
        canvas_->show(true, false);
        layout();
    }

    void selectPage(int index) { notebook_->select(index); }

    void sizeChanged(int, int) override { layout(); }

    bool closeRequested() override
    {
        // Closing the frame ends the message loop in main; the frame is destroyed when main leaves
        // its block.
        postQuitMessage();
        return false;
    }

private:
    void layout()
    {
        // Returns early while either child is missing, so a size change during construction does
        // nothing.
        if (!notebook_ || !canvas_)
            return;
        // The notebook takes the left half less margins and the canvas the right: at width 720,
        // half is 360, the notebook is 345 wide and the canvas sits at x 360, 350 wide.
        const int half = width() / 2;
        notebook_->setSize(half - 15, height() - 20);
        canvas_->setPosition(half, 10);
        canvas_->setSize(width() - half - 10, height() - 20);
    }

    // Creates a control, keeps it in owned_ so it lives as long as the frame, and returns a
    // reference for the caller to set up.
    template <typename Control, typename... Arguments>
    Control& add(Arguments&&... arguments)
    {
        auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
        Control& result = *control;
        owned_.push_back(std::move(control));
        return result;
    }

    void fillControls()
    {
        Window* page = controls_.get();
        // With y counting up, top - 40 with a height of 24 puts the label's top edge 16 pixels
        // under the page's top.
        const int top = page->height();
        add<Label>(page, "~Name:", 0, 10, top - 40, 60, 24);
        EntryField& name = add<EntryField>(page, EntryFieldStyle::kBorder, 75, top - 40, 225, 26);
        name.setText("Zav");
        add<CheckBox>(page, "Show ~line numbers", 0, 10, top - 75, 200, 24).setChecked(true);
        add<GroupBox>(page, "Line ends", 0, 10, top - 165, 290, 80);
        add<RadioButton>(page, "L~F (Linux)", WindowStyle::kGroup, 25, top - 130, 200, 24).setChecked(true);
        add<RadioButton>(page, "~CR LF", 0, 25, top - 155, 200, 24);
        ListBox& files = add<ListBox>(page, 0, 10, top - 290, 290, 110, true);
        for (const char* file : {"main.cpp", "Window.h", "README.md", "notes.txt", "CMakeLists.txt"})
            files.addItem(file);
        files.select(1);
        SComboBox& encoding = add<SComboBox>(page, ComboBoxStyle::kListOnly, 10, top - 430, 180, 130);
        for (const char* choice : {"ANSI", "UTF-8", "UTF-16"})
            encoding.addItem(choice);
        encoding.select(1);
        add<Button>(page, "~OK", ButtonStyle::kDefault, 200, top - 330, 100, 30);
        page->showChildren();
    }

    void fillColours()
    {
        Window* page = colours_.get();
        const int top = page->height();
        add<Label>(page, "Pick a colour:", 0, 10, top - 40, 200, 24);
        ValueSet& grid = add<ValueSet>(page, WindowStyle::kTabStop, 10, top - 160, 207, 107, 4, 2);
        const int colours[] = {0x000000, 0x808080, 0xC00000, 0xFF8000, 0xFFFF00, 0x00A000, 0x0000FF, 0x8000C0};
        // Fills the grid's eight indexes in order; index 6, selected below, holds 0x0000FF.
        for (int index = 0; index < 8; ++index)
            grid.setValue(index, colours[index]);
        grid.select(6);
        page->showChildren();
    }

    std::unique_ptr<Notebook> notebook_;
    std::unique_ptr<Window> controls_;
    std::unique_ptr<Window> colours_;
    std::unique_ptr<Canvas> canvas_;
    std::vector<std::unique_ptr<Window>> owned_;
};

}  // namespace

int main(int argc, char** argv)
{
    std::string screenshot;
    int page = 1;
    // Options match only exactly; an option with no value after it, or an unknown one, is skipped.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc)
            page = std::atoi(argv[++i]);
    }

    // QApplication may remove the options it knows from argv, so the program's own were read
    // before it was made.
    QApplication application(argc, argv);
    int status = 0;
    {
        // The toolkit and the frame live in this block so they are destroyed before the
        // QApplication.
        zav::Toolkit toolkit;
        ShowFrame frame;
        frame.show(true, true);
        frame.selectPage(page - 1);
        if (!screenshot.empty()) {
            // Waits 500 ms for the window to appear and paint before grabbing it.
            QTimer::singleShot(500, [&] {
                const QPixmap picture = frame.outerHandle()->grab();
                if (!picture.save(QString::fromStdString(screenshot))) {
                    std::cerr << "toolkit_show: cannot write " << screenshot << '\n';
                    status = 1;
                }
                // The loop ends whether or not the save worked, so the program exits after one
                // picture with status 0 or 1.
                zav::postQuitMessage();
            });
        }
        zav::runMessageLoop();
    }
    return status;
}
