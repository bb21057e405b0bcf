#pragma once

#include "base/HeadlessUserInterface.h"
#include "buffer/TextBuffer.h"
#include "state/StringTable.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zav::test {

// A headless user interface, installed for its lifetime, that records the
// message boxes and answers yes/no questions as told.
class ScriptedUserInterface : public HeadlessUserInterface {
public:
    struct Message {
        std::string title;
        std::string text;
        int type = 0;
    };

    ScriptedUserInterface() : HeadlessUserInterface(errors_) { setUserInterface(this); }
    ScriptedUserInterface(const ScriptedUserInterface&) = delete;
    ScriptedUserInterface& operator=(const ScriptedUserInterface&) = delete;
    ~ScriptedUserInterface() override { setUserInterface(nullptr); }

    int showMessage(std::string_view title, std::string_view text, int type) override
    {
        {
            std::lock_guard lock(mutex_);
            messages_.push_back({std::string(title), std::string(text), type});
        }
        if (whileShown)
            whileShown();
        const int result = MessageBox::isOkOnly(type) ? MessageBox::kAnswerOk : answer;
        answered.fetch_add(1);  // the last use of this object by the caller's thread
        return result;
    }

    // Waits (up to 30 seconds) until count boxes have been answered.
    bool waitForAnswers(int count) const
    {
        for (int i = 0; i < 3000 && answered.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return answered.load() >= count;
    }

    std::vector<Message> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    std::atomic<int> answered{0};
    int answer = MessageBox::kAnswerYes;  // to questions
    std::function<void()> whileShown;      // runs while a box is "up"

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    std::ostringstream errors_;
};

// Sets an integer setting for one scope.
class ScopedSetting {
public:
    ScopedSetting(std::atomic<int>& setting, int value) : setting_(setting), old_(setting.exchange(value)) {}
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;
    ~ScopedSetting() { setting_.store(old_); }

private:
    std::atomic<int>& setting_;
    int old_;
};

// The whole file (empty when it cannot be read); block by block, so that the
// large files of some tests are quick to read even in debugging builds.
inline std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    if (file)
        contents << file.rdbuf();
    return contents.str();
}

// The installed string table, so that the texts the user sees can be checked.
inline void loadInstalledStrings()
{
    ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
}

// The names in a directory (hidden ones too), sorted.
inline std::vector<std::string> directoryEntries(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zav::test
