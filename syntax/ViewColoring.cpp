/*
 * Keeps each text view's language and comment regions in step with its buffer, and tracks every
 * live colouring in a process-wide registry. Construction takes the language from the buffer's
 * file name, builds the regions and starts listening under one read slot. After that, the edit
 * callbacks patch the regions under the colouring's mutex and send the returned range to the
 * view's holder. Painting goes through computeRuns, which reuses one LineColorizer until the
 * language, device or default colours change.
 */
#include "syntax/ViewColoring.h"

#include "buffer/BufferAccess.h"
#include "buffer/TextBuffer.h"
#include "state/EditorSettings.h"
#include "syntax/BufferTextSource.h"
#include "syntax/SyntaxList.h"
#include "view/View.h"
#include "view/ViewWindowHolder.h"

#include <algorithm>
#include <vector>

namespace zav {

namespace {

// Every colouring alive, so that commands find a view's and saves a buffer's.
struct Colorings {
    // Guards only the list: taken by construction, destruction, of and syntaxCheckAll.
    std::mutex mutex;
    std::vector<ViewColoring*> all;
};

Colorings& colorings()
{
    // A function-local static is built on first use, so it exists before the first colouring
    // registers.
    static Colorings instance;
    return instance;
}

}  // namespace

ViewColoring::ViewColoring(View& view, Keep keep)
    : view_(view), buffer_(view.getBuffer()), keepRegions_(keep == Keep::regions)
{
    {
        // Built and listening under one read slot, so that no edit slips in between.
        ReadAccess access(buffer_);
        const Syntax* syntax = findSyntaxForFile(buffer_.name());
        syntax_.store(syntax, std::memory_order_release);
        if (syntax && keepRegions_) {
            BufferTextSource text(buffer_, access.slot());
            regions_.build(*syntax, text);
        }
        buffer_.addViewObserver(this);
    }
    // Registration comes after the read slot is released, so the registry mutex is not held
    // together with the buffer lock here.
    Colorings& registry = colorings();
    const std::lock_guard lock(registry.mutex);
    registry.all.push_back(this);
}

ViewColoring::~ViewColoring()
{
    {
        Colorings& registry = colorings();
        const std::lock_guard lock(registry.mutex);
        // Removed before unhooking from the buffer, so of and syntaxCheckAll stop finding this
        // colouring first.
        std::erase(registry.all, this);
    }
    buffer_.removeViewObserver(this);
}

ViewColoring* ViewColoring::of(const View& view)
{
    Colorings& registry = colorings();
    const std::lock_guard lock(registry.mutex);
    const auto found = std::find_if(registry.all.begin(), registry.all.end(),
                                    [&view](const ViewColoring* coloring) { return &coloring->view_ == &view; });
    return found == registry.all.end() ? nullptr : *found;
}

void ViewColoring::syntaxCheckAll(TextBuffer& buffer)
{
    Colorings& registry = colorings();
    const std::lock_guard lock(registry.mutex);
    // The registry mutex stays held while each matching colouring runs syntaxCheck, which may take
    // the buffer's read slot to rebuild its regions.
    for (ViewColoring* coloring : registry.all) {
        if (&coloring->buffer_ == &buffer)
            coloring->syntaxCheck();
    }
}

void ViewColoring::setSyntax(const Syntax* syntax)
{
    ReadAccess access(buffer_);
    // Built into a local list outside the colouring's mutex, so painting keeps the old list during
    // the whole-text scan; only the swap is locked.
    RegionList regions;
    if (syntax && keepRegions_) {
        BufferTextSource text(buffer_, access.slot());
        regions.build(*syntax, text);
    }
    {
        const std::lock_guard lock(mutex_);
        // The list and the language change together under the mutex, so computeRuns never pairs
        // the new language with the old regions.
        regions_ = std::move(regions);
        syntax_.store(syntax, std::memory_order_release);
    }
    repaint(access.slot(), {0, buffer_.size() + 1});
}

void ViewColoring::syntaxCheck()
{
    const Syntax* syntax = findSyntaxForFile(buffer_.name());
    // Compares pointers, so the whole-text rebuild and repaint happen only when the lookup yields
    // a different Syntax.
    if (syntax != this->syntax())
        setSyntax(syntax);
}

void ViewColoring::computeRuns(Position lineStart, std::string_view line, ColorDevice device,
                               std::span<ColorCell> cells) const
{
    // Read before the mutex is taken; a changed default colour makes serves fail and the colorizer
    // is rebuilt.
    const DefaultColors defaults{settings().textForeground.load(), settings().textBackground.load()};
    const std::lock_guard lock(mutex_);
    const Syntax* language = syntax();
    if (!language || settings().syntaxhighlight.load() == 0) {
        std::fill(cells.begin(), cells.end(), ColorCell{defaults.foreground, defaults.background, 0, false});
        return;
    }
    // A missing colorizer, or one made for another language, device or default colours, is
    // replaced; otherwise its compiled patterns serve the next line too.
    if (!colorizer_ || !colorizer_->serves(*language, device, defaults))
        colorizer_ = std::make_unique<LineColorizer>(*language, device, defaults);
    colorizer_->computeRuns(regions_, lineStart, line, cells);
}

std::vector<Region> ViewColoring::regions() const
{
    const std::lock_guard lock(mutex_);
    // A copy, so checks can read it after the mutex is released.
    return regions_.regions();
}

// Runs inside the buffer's change notification; the regions are patched under the mutex, but the
// repaint is sent after the mutex is released.
void ViewColoring::inserted(TextBuffer& buffer, int slot, Position position, Position length, Position)
{
    RepaintRange range;
    {
        const std::lock_guard lock(mutex_);
        const Syntax* language = syntax();
        // With no language, or with only the language kept, there is nothing to patch and nothing
        // to repaint.
        if (!language || !keepRegions_)
            return;
        BufferTextSource text(buffer, slot);
        range = regions_.inserted(*language, text, position, length);
    }
    repaint(slot, range);
}

void ViewColoring::deleted(TextBuffer& buffer, int slot, Position position, Position length, Position)
{
    RepaintRange range;
    {
        const std::lock_guard lock(mutex_);
        const Syntax* language = syntax();
        if (!language || !keepRegions_)
            return;
        BufferTextSource text(buffer, slot);
        range = regions_.deleted(*language, text, position, length);
    }
    repaint(slot, range);
}

void ViewColoring::overwritten(TextBuffer& buffer, int slot, Position position, Position length)
{
    RepaintRange range;
    {
        const std::lock_guard lock(mutex_);
        const Syntax* language = syntax();
        if (!language || !keepRegions_)
            return;
        BufferTextSource text(buffer, slot);
        range = regions_.overwritten(*language, text, position, length);
    }
    repaint(slot, range);
}

void ViewColoring::repaint(int slot, const RepaintRange& range) const
{
    // An empty range, or a view without a holder, draws nothing.
    if (!range.empty() && view_.holder())
        view_.holder()->repaintRange(view_, slot, range.from, range.to);
}

}  // namespace zav
