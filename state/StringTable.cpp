#include "state/StringTable.h"

#include "base/UserInterface.h"
#include "platform/FileContents.h"
#include "state/LeadingInteger.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace zav {

namespace {

// An installed table has a few hundred short lines; anything near this size is
// not a string table, and reading it whole would only waste memory.
constexpr std::size_t kMaximumFileSize = 16 * 1024 * 1024;

// The process's table. Lookups copy the text out under the mutex, so a table
// replaced while another thread looks a string up stays valid for that lookup.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<const StringTable> table = std::make_shared<StringTable>();
};

Installed& installed()
{
    static Installed instance;
    return instance;
}

std::shared_ptr<const StringTable> currentTable()
{
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    return state.table;
}

// The next piece of contents that one read of a line into a 1000-character buffer
// takes: up to and including the next line feed, at most 999 bytes.
std::string_view nextLine(std::string_view contents, std::size_t& position)
{
    const std::size_t limit = std::min(contents.size(), position + StringTable::kLineBufferSize - 1);
    std::size_t end = contents.find('\n', position);
    end = end == std::string_view::npos || end >= limit ? limit : end + 1;
    const std::string_view line = contents.substr(position, end - position);
    position = end;
    return line;
}

}  // namespace

std::optional<StringTable> StringTable::parse(std::string_view contents, int& errorLine)
{
    std::vector<PropString> entries;
    std::size_t position = 0;
    int lineNumber = 0;
    while (position < contents.size()) {
        ++lineNumber;
        std::string_view line = nextLine(contents, position);
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);

        const std::size_t colon = line.find(':');
        if (leadingInteger(line.substr(0, colon)) != lineNumber) {
            errorLine = lineNumber;
            return std::nullopt;
        }
        const std::size_t textStart = colon == std::string_view::npos ? line.size() : colon + 2;
        entries.push_back({std::string(line.substr(std::min(textStart, line.size())))});
    }
    return StringTable(std::move(entries));
}

const std::string* StringTable::find(int number) const
{
    if (number < 1 || static_cast<std::size_t>(number) > entries_.size())
        return nullptr;
    return &entries_[static_cast<std::size_t>(number) - 1].text;
}

bool loadStringTable(const std::string& path)
{
    int errorLine = 1;
    std::optional<StringTable> table;
    if (const auto contents = platform::readFileContents(path, kMaximumFileSize))
        table = StringTable::parse(*contents, errorLine);
    if (!table) {
        userInterface().showMessage("Strings properties error",
                                    formatText("string properties error at line %d", {errorLine}),
                                    MessageBox::kWarning);
        return false;
    }
    setStringTable(std::move(*table));
    return true;
}

void setStringTable(StringTable table)
{
    auto replacement = std::make_shared<const StringTable>(std::move(table));
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    state.table = std::move(replacement);
}

std::string lookupString(int number)
{
    const auto table = currentTable();
    if (const std::string* text = table->find(number))
        return *text;
    return formatText("%d not found", {number});
}

std::string formatString(int number, std::initializer_list<TextArgument> arguments)
{
    return formatText(lookupString(number), arguments);
}

}  // namespace zav
