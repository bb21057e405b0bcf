#pragma once

#include "base/HeadlessUserInterface.h"
#include "script/CommandString.h"
#include "script/ScriptModule.h"
#include "script/TErrorCollector.h"
#include "script/ZCommandExecutor.h"
#include "state/StringTable.h"

#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zav::test {

// A headless user interface that keeps every message box as "TITLE: TEXT" and
// answers as the headless one does; safe from any thread.
class BoxRecorder : public HeadlessUserInterface {
public:
    BoxRecorder() : HeadlessUserInterface(discarded_) {}

    int showMessage(std::string_view title, std::string_view text, int type) override
    {
        {
            const std::lock_guard lock(mutex_);
            boxes_.push_back(std::string(title) + ": " + std::string(text));
        }
        return HeadlessUserInterface::showMessage(title, text, type);
    }

    std::vector<std::string> take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(boxes_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> boxes_;
    std::ostringstream discarded_;
};

// A collector that keeps its lines (parse errors in the standard-output form,
// plain messages and printed output, in the order written); safe from any thread.
class LineCollector : public TErrorCollector {
public:
    LineCollector() : TErrorCollector(discarded_) {}

    void message(std::string_view text) override { add(text); }
    void print(std::string_view text) override { add(text); }

    std::vector<std::string> take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

protected:
    void showAt(std::string_view moduleName, int column, int line, std::string_view message) override
    {
        add(std::string(moduleName) + " (" + std::to_string(column) + ':' + std::to_string(line) + ") " +
            std::string(message));
    }
    void showLexical(int column, int line, std::string_view message) override
    {
        add('(' + std::to_string(column) + ':' + std::to_string(line) + ") " + std::string(message));
    }

private:
    void add(std::string_view line)
    {
        const std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::ostringstream discarded_;
};

// Installs the installed string table, a BoxRecorder and a LineCollector for a
// test, and checks that every node made was destroyed again.
class ZTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        ASSERT_TRUE(loadStringTable(std::string(ZAV_SOURCE_DATA_DIR) + "english.prp"));
        setUserInterface(&boxes);
        setErrorCollector(&collector);
    }

    void TearDown() override
    {
        setErrorCollector(nullptr);
        setUserInterface(nullptr);
        ScriptTest::TearDown();
    }

    struct Run {
        std::vector<std::string> lines;  // output and messages of the collector
        std::vector<std::string> boxes;
    };

    Run run(ZCommandExecutor& executor, std::string_view source)
    {
        executeCommandString(executor, source);
        return {collector.take(), boxes.take()};
    }

    BoxRecorder boxes;
    LineCollector collector;
};

// A module compiled from a text for the time of a test; its definitions are
// taken out again at the end.
class ScopedModule {
public:
    explicit ScopedModule(std::string_view text)
        : module_(openModule(text, ScriptModule::Kind::Text, errorCollector(), 0))
    {
    }
    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;
    ~ScopedModule() { destroyModule(std::move(module_)); }

    const ScriptModule& module() const { return *module_; }

private:
    std::unique_ptr<ScriptModule> module_;
};

}  // namespace zav::test
