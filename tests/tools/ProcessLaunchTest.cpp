// Launching programs for scripts: waiting, capturing both output streams byte for
// byte, stopping, and the failures the user must hear of.

#include "tools/ProcessLaunch.h"

#include "tests/state/RecordingUserInterface.h"
#include "tests/support/TempDirectory.h"
#include "tools/CaptureTarget.h"
#include "tools/CaptureThread.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace zav {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// What a capture delivered, and whether its thread has finished (the target goes
// with it).
struct Capture {
    // Written by the capture thread through RecordingTarget and read by the test; every field is
    // guarded by this mutex, and changed is signalled on each accepted chunk and at the end.
    std::mutex mutex;
    std::condition_variable changed;
    std::string bytes;
    std::size_t chunks = 0;
    // Size of the biggest single chunk, checked against CaptureThread::kChunkSize.
    std::size_t largestChunk = 0;
    // Set by the target's destructor, which runs when the last shared pointer to it is released.
    bool finished = false;

    bool waitFinished()
    {
        std::unique_lock lock(mutex);
        // Gives up after 20 seconds and returns false, so an ASSERT fails instead of hanging.
        return changed.wait_for(lock, 20s, [&] { return finished; });
    }
    bool hasBytes()
    {
        const std::lock_guard lock(mutex);
        return !bytes.empty();
    }
};

class RecordingTarget : public CaptureTarget {
public:
    // Takes chunks until `accepted` of them have come, then reports itself closed.
    explicit RecordingTarget(Capture& capture, std::size_t accepted = SIZE_MAX)
        : capture_(capture), accepted_(accepted)
    {
    }
    ~RecordingTarget() override
    {
        const std::lock_guard lock(capture_.mutex);
        capture_.finished = true;
        capture_.changed.notify_all();
    }

    bool insertCaptured(std::string_view bytes) override
    {
        const std::lock_guard lock(capture_.mutex);
        // Once accepted chunks have arrived, every later one is refused with false; with accepted
        // 1 only the first chunk is kept.
        if (capture_.chunks == accepted_)
            return false;
        capture_.bytes.append(bytes);
        ++capture_.chunks;
        capture_.largestChunk = std::max(capture_.largestChunk, bytes.size());
        capture_.changed.notify_all();
        return true;
    }

private:
    Capture& capture_;
    std::size_t accepted_;
};

class ProcessLaunchTest : public ::testing::Test {
protected:
    // Runs a shell script (passed as "%f") and captures its output.
    LaunchOutcome runScript(std::string_view script, std::size_t accepted = SIZE_MAX,
                            const std::function<bool()>& stop = {})
    {
        // The script is written to script.sh and passed as the file name that replaces "%f"; the
        // target is shared so it can outlive this call.
        return launchProcess({"sh", "%f", directory_.write("script.sh", script)},
                             std::make_shared<RecordingTarget>(capture_, accepted), stop);
    }

    test::TempDirectory directory_;
    Capture capture_;
};

TEST_F(ProcessLaunchTest, BothStreamsArriveByteForByteInTheirOrder)
{
    const LaunchOutcome outcome = runScript(
        "printf 'back\\\\slash \\047single\\047 \"double\" zero\\000byte\\r\\n'\n"
        "printf 'to standard error\\n' >&2\n"
        "printf 'end'\n");
    EXPECT_EQ(outcome.kind, LaunchOutcome::Kind::finished);
    ASSERT_TRUE(capture_.waitFinished());
    // The s literal keeps the zero byte inside the string; the standard error line sits between
    // the two standard output writes, in the order they were made.
    EXPECT_EQ(capture_.bytes, "back\\slash 'single' \"double\" zero\0byte\r\nto standard error\nend"s);
}

TEST_F(ProcessLaunchTest, LongOutputComesInChunksOfTheFixedSize)
{
    runScript("i=0; while [ $i -lt 2000 ]; do echo \"line $i of the output\"; i=$((i+1)); done\n");
    ASSERT_TRUE(capture_.waitFinished());
    std::string expected;
    for (int i = 0; i < 2000; ++i)
        expected += "line " + std::to_string(i) + " of the output\n";
    EXPECT_EQ(capture_.bytes, expected);
    // 2000 lines exceed one chunk, so this checks that the pieces join to the whole output and
    // none is larger than the fixed size.
    EXPECT_LE(capture_.largestChunk, CaptureThread::kChunkSize);
}

TEST_F(ProcessLaunchTest, EverythingTheProgramWroteIsInPlaceWhenTheWaitEnds)
{
    runScript("i=0; while [ $i -lt 3000 ]; do echo \"line $i\"; i=$((i+1)); done; printf end\n");
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += "line " + std::to_string(i) + "\n";
    // No waitFinished: the bytes are read right after launchProcess returns, so everything the
    // program wrote must already be delivered.
    const std::lock_guard lock(capture_.mutex);
    EXPECT_EQ(capture_.bytes, expected + "end");
}

TEST_F(ProcessLaunchTest, WhatTheProgramLeftRunningDoesNotKeepTheWaitGoing)
{
    // The background sleep holds the output pipe after the script has ended.
    const auto started = std::chrono::steady_clock::now();
    const LaunchOutcome outcome = runScript("echo before\nsleep 4 &\n");
    EXPECT_EQ(outcome.kind, LaunchOutcome::Kind::finished);
    // The launch returns before the background sleep ends, although the sleep still holds the
    // pipe.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    EXPECT_TRUE(capture_.hasBytes());
    ASSERT_TRUE(capture_.waitFinished());  // the capture ends with the sleep
}

TEST_F(ProcessLaunchTest, StandardInputEndsAtOnce)
{
    // cat would wait for ever on an open input.
    EXPECT_EQ(launchProcess({"cat", "", ""}, std::make_shared<RecordingTarget>(capture_), {}).kind,
              LaunchOutcome::Kind::finished);
    ASSERT_TRUE(capture_.waitFinished());
    EXPECT_EQ(capture_.bytes, "");
}

TEST_F(ProcessLaunchTest, WithoutCaptureTheProgramRunsToItsEnd)
{
    const std::string made = directory_ / "made";
    // A null target means no capture; the program still runs, shown by the file it creates.
    EXPECT_EQ(launchProcess({"touch", "%f", made}, nullptr, {}).kind, LaunchOutcome::Kind::finished);
    EXPECT_TRUE(std::filesystem::exists(made));
}

TEST_F(ProcessLaunchTest, AProgramThatCannotStartIsReportedWithItsReason)
{
    for (const char* program : {"/no/such/program", "zav-no-such-program", ""}) {
        const LaunchOutcome outcome = launchProcess({program, "x", ""}, std::make_shared<RecordingTarget>(capture_), {});
        EXPECT_EQ(outcome.kind, LaunchOutcome::Kind::notStarted) << program;
        // A path, a name looked up on PATH and an empty name all fail with ENOENT.
        EXPECT_EQ(outcome.error, ENOENT) << program;
    }
    EXPECT_EQ(startFailureText({"/no/such/program", "", ""}, ENOENT),
              "\"/no/such/program\" (No such file or directory)");
    // A directory cannot be started either.
    EXPECT_EQ(launchProcess({directory_.path(), "", ""}, nullptr, {}).kind, LaunchOutcome::Kind::notStarted);
}

TEST_F(ProcessLaunchTest, StoppingTheWaitTellsTheProgramAndWhatItStartedToEnd)
{
    // The script's child (sleep) holds the pipe too: the capture only ends when
    // the whole group has gone.
    const auto started = std::chrono::steady_clock::now();
    const LaunchOutcome outcome =
        runScript("echo started\nsleep 60\necho not reached\n", SIZE_MAX,
                  [&] { return capture_.hasBytes(); });
    EXPECT_EQ(outcome.kind, LaunchOutcome::Kind::stopped);
    ASSERT_TRUE(capture_.waitFinished());
    EXPECT_EQ(capture_.bytes, "started\n");
    // Ending well before the 60-second sleep shows the sleep was ended too.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST_F(ProcessLaunchTest, AClosedTargetIsReportedOnceAndTheProgramStillRunsToItsEnd)
{
    test::RecordingUserInterface ui;
    const std::string done = directory_ / "done";
    const LaunchOutcome outcome = runScript(
        "echo first; sleep 0.2; i=0; while [ $i -lt 3000 ]; do echo \"more output $i\"; i=$((i+1)); done\n"
        "touch '" + done + "'\n",
        1);
    EXPECT_EQ(outcome.kind, LaunchOutcome::Kind::finished);
    EXPECT_TRUE(std::filesystem::exists(done));
    ASSERT_TRUE(capture_.waitFinished());
    EXPECT_EQ(capture_.bytes, "first\n");
    // The refusal is reported once as an information message, however much output follows.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].type, MessageBox::kInformation);
}

}  // namespace
}  // namespace zav
