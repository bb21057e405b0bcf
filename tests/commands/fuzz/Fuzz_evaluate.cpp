// Compiles and runs arbitrary bytes as the editor runs scripts: the bytes up to the
// first zero byte as a module (its functions and globals entered), the rest as a
// command string evaluated against the common commands. Commands that need a
// window, a view or the file system of the machine (loading modules) are answered
// by a stub, so that runs stay fast and repeatable. An evaluation is stopped after
// a short time, since scripts may loop for ever; its stack depth is bounded by the
// evaluator itself. Every node made must be destroyed again.

#include "base/HeadlessUserInterface.h"
#include "commands/BuiltinCommands.h"
#include "commands/ZCommonCommands.h"
#include "script/Evaluator.h"
#include "script/IncludeLoader.h"
#include "script/Parser.h"
#include "script/ScriptModule.h"
#include "script/SourceStream.h"
#include "script/TErrorCollector.h"
#include "script/TLexer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <string_view>
#include <thread>

namespace {

using namespace zav;

constexpr std::chrono::milliseconds kTimeLimit{100};

std::ostream& nowhere()
{
    static std::ostream stream(nullptr);
    return stream;
}

// Included files are not read: the front-end target compiles includes.
class IgnoringLoader : public IncludeLoader {
public:
    void loadInclude(const std::string&, TErrorCollector&) override {}
};

// The common commands, and a harmless answer (1) for every other command.
class StubbedExecutor : public ZCommandExecutor {
public:
    NodePtr execute(const std::string& name, VariableTable& arguments, Evaluator& evaluator,
                    int builtinNumber) override
    {
        const BuiltinCommand* command = findBuiltinCommand(name);
        if (!command || command->owner != CommandOwner::common || name == "loadModule" || name == "unloadModule")
            return nullptr;
        return commonCommands().execute(name, arguments, evaluator, builtinNumber);
    }
};

// Aborts the evaluation when it runs past the time limit.
class Watchdog {
public:
    explicit Watchdog(Evaluator& evaluator)
        : thread_([this, &evaluator] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, kTimeLimit, [this] { return finished_; }))
                  evaluator.abort();
          })
    {
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

void evaluate(std::string_view source, TErrorCollector& collector)
{
    static IgnoringLoader loader;
    static StubbedExecutor executor;
    NodePtr tree;
    {
        SourceStream stream = SourceStream::fromString(source);
        TLexer lexer(stream, collector, &loader);
        ParserContext context(collector);
        tree = parseStatementList(context, lexer.tokenize()).tree;
    }
    Evaluator evaluator(executor);
    const Watchdog watchdog(evaluator);
    evaluator.run(tree.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TErrorCollector collector(nowhere());
    static HeadlessUserInterface ui(nowhere());
    static const bool ready = [] {
        setErrorCollector(&collector);
        setUserInterface(&ui);
        enterBuiltinCommands();
        return true;
    }();
    (void)ready;

    const auto liveBefore = ScriptNode::liveCount();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    {
        std::unique_ptr<ScriptModule> module;
        if (split != std::string_view::npos)
            module = openModule(input.substr(0, split), ScriptModule::Kind::Text, collector, 0);
        evaluate(split == std::string_view::npos ? input : input.substr(split + 1), collector);
        destroyModule(std::move(module));
    }
    if (ScriptNode::liveCount() != liveBefore)
        std::abort();
    return 0;
}
