#include "script/ModuleList.h"

#include "script/FunctionTable.h"
#include "tests/support/TempDirectory.h"

#include "TestExecutor.h"
#include "ZTestSupport.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace zav {
namespace {

// Two threads run commands over the shared function and global tables while a
// third loads, redefines and takes out the modules they call. Whatever a reader
// finds (a definition, or an unknown function) it must run safely: the test is
// meant for ThreadSanitizer and AddressSanitizer as much as for itself.
class ConcurrencyTest : public test::ZTest {};

constexpr const char* kModule =
    "shared = [1, 2];\n"
    "counter = 0;\n"
    "work(n) { s = 0; for (i = 0; i < 50; i++) s = s + n * i; return s; }\n"
    "bump(&v) { v = v + 1; }\n"
    "touch(&a) { a[0] = a[0] + 1; a = a + 1; }\n";

constexpr const char* kOverride = "work(n) { return :work(n) + 1; }\nlabel = \"override\";\n";

constexpr const char* kCommand =
    "x = work(3);\n"
    "r = [x, shared, label];\n"
    "bump(counter);\n"
    "touch(shared);\n"
    "if (r[0] > 0) done();\n";

TEST_F(ConcurrencyTest, EvaluatesWhileModulesAreLoadedAndTakenOut)
{
    test::TestExecutor executor;
    test::TempDirectory directory;
    const std::string file = directory.write("listed.z", "listed() { return work(1); }");
    const test::ScopedModule base("work(n) { return n; }\nlabel = \"base\";\n");

    std::atomic<int> readersDone{0};
    auto evaluate = [&] {
        for (int i = 0; i < 300; ++i)
            executeCommandString(executor, kCommand);
        ++readersDone;
    };
    std::thread first(evaluate);
    std::thread second(evaluate);
    std::thread loader([&] {
        ModuleList list;
        auto module = openModule(kModule, ScriptModule::Kind::Text, errorCollector(), 0);
        while (readersDone < 2) {
            auto override = openModule(kOverride, ScriptModule::Kind::Text, errorCollector(), 0);
            list.loadModuleFile(file, 0, executor);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            destroyModule(std::move(override));
            list.unloadModule(file);
            // Replaced: readers in the middle of a call keep the old definitions.
            destroyModule(std::move(module));
            module = openModule(kModule, ScriptModule::Kind::Text, errorCollector(), 0);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        destroyModule(std::move(module));
    });
    loader.join();
    first.join();
    second.join();
    while (functionTable().removeFunction("listed")) {
    }
    collector.take();
    boxes.take();

    // The tables are whole again: with the module back, a command runs cleanly.
    const test::ScopedModule module(kModule);
    const Run result = run(executor, "show(work(2)); bump(counter); show(counter);");
    EXPECT_THAT(result.lines, ::testing::ElementsAre("2450", "1"));
    EXPECT_THAT(result.boxes, ::testing::ElementsAre());
}

}  // namespace
}  // namespace zav
