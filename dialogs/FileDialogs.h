#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class AWindow;

// One entry of a file dialog's type list: the text shown and its patterns, as in
// "C++ Files (*.cpp;*.h)" with "*.cpp;*.h".
struct FileFilter {
    std::string text;
    std::string patterns;

    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// A language of the syntax file as the file dialogs see it: its name and its file
// name extensions (".cpp", ".h").
struct FileType {
    std::string name;
    std::vector<std::string> extensions;
};

// The type list for the languages, in their order, then "all files".
std::vector<FileFilter> fileFilters(const std::vector<FileType>& languages);
// The entry of that list to select for a view in the language at the index (-1: in
// none, which selects "all files").
int fileFilterIndex(int languageIndex, int languageCount);

// What the open and save dialogs ask for: the title, the file name they start with,
// the type list and the entry selected in it (0-based), and for saving the encoding
// preset (0 ANSI, 1 UTF-8, 2 UTF-16).
struct FileRequest {
    std::string title;
    std::string fileName;
    std::vector<FileFilter> filters;
    int filterIndex = 0;
    int encoding = 0;
};

// The chosen file (its full path, in the file system's bytes) and, when saving, the
// chosen encoding.
struct FileChoice {
    std::string path;
    int encoding = 0;

    friend bool operator==(const FileChoice&, const FileChoice&) = default;
};

// The desktop's open and save dialogs and its folder browser. The open and save
// dialogs start in the directory of the last file chosen through them in this run;
// the save dialog asks before it overwrites a file and offers the encoding in a row
// below the file type. Nothing is answered when the user cancels. User-interface
// thread only; the owner's window is blocked while they run.
class FileDialogs {
public:
    static constexpr int kEncodingLabelString = 234;
    static constexpr int kFirstEncodingString = 235;  // ANSI, UTF-8, UTF-16
    static constexpr int kEncodingCount = 3;
    static constexpr int kAllFilesString = 205;

    static std::optional<FileChoice> open(AWindow* owner, const FileRequest& request);
    static std::optional<FileChoice> save(AWindow* owner, const FileRequest& request);
    // A folder, starting at the one given (when it exists).
    static std::optional<std::string> chooseFolder(AWindow* owner, std::string_view title, std::string_view start);

    // The directory the next open or save dialog starts in; empty before the first
    // file was chosen.
    static std::string lastDirectory();
    static void forgetLastDirectory();
};

}  // namespace zav
