#pragma once

#include "buffer/BufferObserver.h"
#include "syntax/LineColorizer.h"
#include "syntax/RegionList.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>

namespace zav {

class Syntax;
class TextBuffer;
class View;

// A text view's colouring: the language it shows its text in and the text's
// multi-line comment regions for that language. It listens to the view's buffer
// next to the view, so the regions are brought up to date inside every change
// notification, before any window paints; the region boundaries an edit moved
// beyond the edited line are sent to the view's holder for repainting.
//
// The control that owns a text view owns its colouring too and destroys it
// before the view. Threads: edits arrive under the buffer's write lock, painting
// reads under a read lock, a language change builds the new regions under a read
// lock; the colouring's own mutex, always taken after the buffer's lock, keeps
// the list whole for each of them.
class ViewColoring : public BufferObserver {
public:
    // What the colouring keeps: comment regions for painting, or only the language
    // (for a view that is never painted, as in a batch run, where a whole-text scan
    // of every opened file would be wasted).
    enum class Keep { regions, languageOnly };

    // Starts with the language of the buffer's file name (none when no extension
    // matches).
    explicit ViewColoring(View& view, Keep keep = Keep::regions);
    ~ViewColoring() override;
    ViewColoring(const ViewColoring&) = delete;
    ViewColoring& operator=(const ViewColoring&) = delete;

    // The colouring of a view, or null (a hex view, or a text view nobody colours).
    static ViewColoring* of(const View& view);
    // Runs syntaxCheck for every colouring of the buffer.
    static void syntaxCheckAll(TextBuffer& buffer);

    View& view() const { return view_; }
    const Syntax* syntax() const { return syntax_.load(std::memory_order_acquire); }
    // Switches the language (null: colouring off), rebuilds the regions and has
    // the whole view repainted.
    void setSyntax(const Syntax* syntax);
    // Takes the language of the buffer's file name when it differs (after a save,
    // which may have given the file a new name).
    void syntaxCheck();

    // Fills the colour cells of the line that begins at lineStart; line holds its
    // bytes as painted, the painter's extra space cell included. Without a
    // language, or with the syntaxhighlight setting off, every cell keeps the
    // view's default colours.
    void computeRuns(Position lineStart, std::string_view line, ColorDevice device,
                     std::span<ColorCell> cells) const;

    // The regions as they are now (for checks).
    std::vector<Region> regions() const;

    void inserted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void deleted(TextBuffer& buffer, int slot, Position position, Position length, Position newlines) override;
    void overwritten(TextBuffer& buffer, int slot, Position position, Position length) override;

private:
    void repaint(int slot, const RepaintRange& range) const;

    View& view_;
    TextBuffer& buffer_;
    const bool keepRegions_;
    mutable std::mutex mutex_;
    std::atomic<const Syntax*> syntax_{nullptr};
    RegionList regions_;
    // The colorizer of the last painted line, kept while language, device and
    // default colours stay the same (it holds the compiled patterns).
    mutable std::unique_ptr<LineColorizer> colorizer_;
};

}  // namespace zav
