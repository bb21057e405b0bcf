#pragma once

// The window-geometry file win.prp: the last position and size of each named
// window or dialog, kept in the per-user directory.
//
// Interface for windows (any thread):
//   windowGeometry().store("MainWindow", x, y, width, height)   on close or hide
//   windowGeometry().query("MainWindow", x, y, width, height)   true: the four
//       values were replaced by the saved ones, fitted to the screen
//   windowGeometry().clear()   forgets every entry (the dialog font changed)
// Start-up and shutdown: windowGeometry().load(path) / save(path).

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

inline constexpr std::string_view kWindowGeometryFileName = "win.prp";

// One saved window: its key (compared exactly) and its frame in screen pixels.
struct WinProperty {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WinProperty&) const = default;
};

// The list of saved geometries, in the order in which the windows were first
// stored. File format (integers 32-bit little-endian): the entry count, then per
// entry the name's length including its zero byte, the name and its zero byte,
// x, y, width and height.
class WindowGeometry {
public:
    // A geometry file larger than this is not one the editor wrote.
    static constexpr std::size_t kMaximumFileSize = 16 * 1024 * 1024;

    // Replaces the list by the file's entries; false when the file cannot be read
    // (the list is then empty). A damaged file keeps the entries before the damage.
    bool load(const std::string& path);
    void read(std::string_view bytes);

    std::string write() const;
    // Writes the file in one step (temporary file and rename); false when it
    // cannot be written.
    bool save(const std::string& path) const;

    // Updates the entry with this name, or appends one.
    void store(std::string_view name, int x, int y, int width, int height);

    // Replaces the four values by the saved entry, fitted to the screen of the
    // user interface, and returns true; returns false (values untouched) when
    // there is no entry. Fitting: a window reaching below the screen moves up so
    // that it ends at the screen's bottom, and when it is taller than the screen
    // it gets y 0 and the screen's height; the same across for x and the width.
    // Negative x or y stay as they are.
    bool query(std::string_view name, int& x, int& y, int& width, int& height) const;

    void clear();
    std::vector<WinProperty> entries() const;

private:
    mutable std::mutex mutex_;
    std::vector<WinProperty> entries_;
};

// The process's window geometry.
WindowGeometry& windowGeometry();

}  // namespace zav
