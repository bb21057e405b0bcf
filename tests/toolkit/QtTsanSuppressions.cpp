// ThreadSanitizer's suppressions for the programs that test the toolkit.
//
// Qt's raster painter spreads large fills and copies over a pool of its own
// threads (its jobs made and deleted by Qt's core library) and synchronises them
// with its own uninstrumented primitives, so the memory calls Qt makes on both sides
// (memcpy, new, delete) look like races. Only calls made from inside Qt's core and
// GUI libraries are ignored: every access of the editor's own code is still checked.
// The pool's threads run GLib's event dispatcher, whose allocations of one thread
// are freed by another the same uninstrumented way.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libglib-2.0.so.0\n";
}
