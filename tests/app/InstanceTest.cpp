// The single-instance channel: a running editor's server and the hand-over of a
// second start, over a real socket in a private runtime directory.

#include "app/InstanceChannel.h"
#include "app/InstanceClient.h"
#include "app/InstanceController.h"
#include "app/InstanceServer.h"
#include "platform/Paths.h"
#include "tests/support/TempDirectory.h"

#include <gmock/gmock.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child inherits the environment, including the XDG_RUNTIME_DIR the
// fixture points at its temporary directory.
extern char** environ;

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// Records what the server asks for, one line per request.
class RecordingController : public InstanceController {
public:
    // Each controller call becomes one text line, "open <path>", "scratch" or "raise", so a test
    // can compare the whole sequence as strings.
    void openFile(const std::string& fullPath) override { record("open " + fullPath); }
    void openScratch() override { record("scratch"); }
    void raiseMainWindow() override { record("raise"); }

    // The requests once count of them have arrived (or all so far after 10 s).
    Strings waitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        // The predicate makes the wait end as soon as count requests are stored, or after 10 s
        // with whatever has come. waitFor(0) returns at once, which lets a test check that nothing
        // has arrived yet.
        arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= count; });
        return requests_;
    }

private:
    void record(std::string request)
    {
        // The server calls this on its own thread while the test reads in waitFor, so the vector
        // is guarded by the mutex. notify_all wakes the waiter so it can re-check the count.
        const std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        arrived_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    Strings requests_;
};

// Each test gets a fresh runtime directory, so its socket cannot meet another test's socket or a
// real editor's.
class InstanceTest : public ::testing::Test {
protected:
    // Connects as a client would, without the client's own checks.
    platform::FileDescriptor connect() { return InstanceChannel::connectSocket(socketPath()); }

    // The file name the server binds and clients connect to, inside this test's runtime directory.
    std::string socketPath() const { return runtime_ / "Zav2Server"; }

    static void send(int socket, std::string_view message)
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process. The assertion also requires the whole message to go out
        // in one call.
        ASSERT_EQ(::send(socket, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
    }

    test::TempDirectory runtime_;
    // Declared after runtime_ because members are built in declaration order, so the directory
    // exists before the variable points at it, and the variable is restored before the directory
    // goes.
    test::ScopedEnvironment environment_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
    RecordingController controller_;
};

TEST_F(InstanceTest, TwoStartsWithoutNamesEachOpenAScratchBuffer)
{
    const auto server = InstanceServer::start(controller_);
    ASSERT_TRUE(server);
    // "***" is the argument list that asks for a scratch buffer rather than a file.
    const Strings scratch{"***"};
    EXPECT_EQ(handOverToRunningEditor(scratch), HandOver::done);
    EXPECT_EQ(handOverToRunningEditor(scratch), HandOver::done);
    // Each hand-over is bracketed by two raises, so two starts give 2 × 3 = 6 requests.
    EXPECT_THAT(controller_.waitFor(6), ElementsAre("raise", "scratch", "raise", "raise", "scratch", "raise"));
}

TEST_F(InstanceTest, RequestsWaitUntilTheEditorIsReady)
{
    // Stands for a check of files changed on disk that is asking its questions.
    static std::mutex check;
    // The test holds this lock, so the server's readiness callback blocks until the test lets it
    // go.
    std::unique_lock running(check);
    // The third argument is called before requests are served. Because it waits on check, the
    // client's hand-over stays pending.
    const auto server = InstanceServer::start(controller_, ::geteuid(), [] { const std::lock_guard wait(check); });
    ASSERT_TRUE(server);
    std::thread client([] { handOverToRunningEditor(Strings{"***"}); });
    // Gives the client time to connect and send, so the empty result below shows the server is
    // holding back and not that the client was slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_THAT(controller_.waitFor(0), IsEmpty());
    // Lets the callback return; only then are the pending requests expected.
    running.unlock();
    EXPECT_THAT(controller_.waitFor(3), ElementsAre("raise", "scratch", "raise"));
    client.join();
}

TEST_F(InstanceTest, WithoutARunningEditorNothingIsHandedOver)
{
    EXPECT_EQ(handOverToRunningEditor(Strings{"/a"}), HandOver::noEditor);
}

// Starts the program as a second instance would be started from a terminal.
int runProgram(Strings arguments)
{
    // ZAV_PROGRAM becomes argv[0] and is also the path given to posix_spawn.
    arguments.insert(arguments.begin(), ZAV_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // posix_spawn needs a null-terminated argv. The pointers stay valid because arguments is not
    // resized after they are taken.
    argv.push_back(nullptr);
    pid_t child = -1;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    // Gives the child's exit code, or -1 if the spawn failed or the child did not exit normally,
    // for example after a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(InstanceTest, ASecondProgramHandsItsNamesOverInOrderAndExitsZero)
{
    const auto server = InstanceServer::start(controller_);
    ASSERT_TRUE(server);
    test::TempDirectory files;
    files.write("p.c");
    // Relative names in the cases resolve against files, so "b.txt" is expected as files /
    // "b.txt".
    const test::ScopedWorkingDirectory here(files.path());
    struct Case {
        Strings arguments;
        Strings requests;
    };
    const Case cases[] = {
        {{"b.txt", "sub/../a.txt", files / "c d.txt"},
         {"open " + files / "b.txt", "open " + files / "a.txt", "open " + files / "c d.txt"}},
        {{}, {"scratch"}},
        {{"*.c"}, {"open " + files / "p.c"}},
        {{"*.none"}, {}},  // a pattern that matches nothing sends nothing
    };
    // Counts the requests earlier cases used up, so each case compares only its own slice. For
    // example, after the first case seen is 5, and the second case waits for 5 + 3 = 8.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(runProgram(c.arguments), 0);
        // Even the "*.none" case, which opens nothing, is expected to give two raises.
        Strings expected{"raise"};
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        expected.push_back("raise");
        const Strings requests = controller_.waitFor(seen + expected.size());
        // The min keeps the start iterator inside the vector if fewer requests came than were
        // already seen.
        EXPECT_EQ(Strings(requests.begin() + static_cast<long>(std::min(seen, requests.size())), requests.end()),
                  expected);
        seen = requests.size();
    }
}

TEST_F(InstanceTest, StartsArrivingTogetherAreAllServedOneAfterTheOther)
{
    const auto server = InstanceServer::start(controller_);
    ASSERT_TRUE(server);
    // 30 names plus two raises make 32 requests per start, so 64 in all.
    constexpr int kNames = 30;
    auto namesOf = [](char client) {
        Strings names;
        for (int i = 0; i < kNames; ++i)
            names.push_back(std::string("/") + client + std::to_string(i));
        return names;
    };
    std::thread first([&] { EXPECT_EQ(handOverToRunningEditor(namesOf('x')), HandOver::done); });
    std::thread second([&] { EXPECT_EQ(handOverToRunningEditor(namesOf('y')), HandOver::done); });
    first.join();
    second.join();

    // Each start's requests arrive whole and in its own order.
    const Strings requests = controller_.waitFor(2 * (kNames + 2));
    ASSERT_EQ(requests.size(), 2u * (kNames + 2));
    // The two starts' blocks begin at 0 and 32. Which client was served first is not fixed.
    for (std::size_t start : {0u, kNames + 2u}) {
        ASSERT_EQ(requests[start], "raise");
        // Index 6 is the first character after "open /", which is the client's letter, 'x' or 'y'.
        const char client = requests[start + 1].at(6);
        for (int i = 0; i < kNames; ++i)
            EXPECT_EQ(requests[start + 1 + i], "open " + namesOf(client)[i]);
        EXPECT_EQ(requests[start + kNames + 1], "raise");
    }
}

TEST_F(InstanceTest, MalformedMessagesAreRefusedAndTheConnectionGoesOn)
{
    const auto server = InstanceServer::start(controller_);
    ASSERT_TRUE(server);
    // longestName is exactly PATH_MAX - 1 bytes, the longest a name may be; the entry one byte
    // longer in the list below must be refused.
    const std::size_t longest = PATH_MAX - 1;
    const std::string longestName = "/" + std::string(longest - 1, 'n');
    // Refused: a relative name, a name with an embedded zero byte, star runs other than the
    // three-star scratch marker, a bare word, and names that are too long.
    const Strings refused{
        "relative/name",
        std::string("/with\0zero", 10),
        "**",
        "****",
        "raise",
        "/" + std::string(longest, 'n'),           // one byte too long
        "/" + std::string(3 * PATH_MAX, 'n'),      // far too long for the server's buffer
    };
    const platform::FileDescriptor socket = connect();
    ASSERT_TRUE(socket.valid());
    for (const std::string& message : refused) {
        send(socket.get(), message);
        // The "/next" after each refused message shows the same connection still serves.
        send(socket.get(), "/next");
    }
    send(socket.get(), longestName);
    // Refused messages add no request, so one "open /next" is expected per refused message,
    // followed by the longest valid name.
    Strings expected(refused.size(), "open /next");
    expected.push_back("open " + longestName);
    EXPECT_EQ(controller_.waitFor(expected.size()), expected);
}

TEST_F(InstanceTest, AConnectionOfAnotherUserIsClosedUnread)
{
    // The server accepts only a user id one above the test's own, so this test's connection counts
    // as another user's.
    const auto server = InstanceServer::start(controller_, ::geteuid() + 1);
    ASSERT_TRUE(server);
    const platform::FileDescriptor socket = connect();
    ASSERT_TRUE(socket.valid());
    ::send(socket.get(), "/a", 2, MSG_NOSIGNAL);
    char answer = 0;
    // recv returns 0 on an orderly close and -1 on a reset; either way the server sent nothing.
    EXPECT_LE(::recv(socket.get(), &answer, 1, 0), 0);  // the server hung up (a reset: it read nothing)
    EXPECT_THAT(controller_.waitFor(0), IsEmpty());
}

TEST_F(InstanceTest, ASecondServerStaysAwayWhileTheFirstServes)
{
    const auto first = InstanceServer::start(controller_);
    ASSERT_TRUE(first);
    // While the first server holds the socket, a second start returns an empty result.
    EXPECT_FALSE(InstanceServer::start(controller_));
    EXPECT_EQ(handOverToRunningEditor(Strings{"/a"}), HandOver::done);
    EXPECT_THAT(controller_.waitFor(3), ElementsAre("raise", "open /a", "raise"));
}

TEST_F(InstanceTest, ASocketLeftByACrashedEditorIsReplaced)
{
    {
        // A bound socket that nobody listens on, as a killed editor leaves it.
        const platform::FileDescriptor stale(::socket(AF_UNIX, SOCK_SEQPACKET, 0));
        // Zero-initialised, so copying at most sizeof - 1 bytes leaves sun_path null-terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socketPath().copy(address.sun_path, sizeof(address.sun_path) - 1);
        // Binding creates the socket file. Closing the descriptor at the end of the scope leaves
        // that file behind with nobody listening.
        ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    // The stale socket has no listener, so a client finds no editor.
    EXPECT_EQ(handOverToRunningEditor(Strings{"/a"}), HandOver::noEditor);
    // A new server is expected to take the stale socket's place.
    const auto server = InstanceServer::start(controller_);
    ASSERT_TRUE(server);
    EXPECT_EQ(handOverToRunningEditor(Strings{"/a"}), HandOver::done);
    EXPECT_THAT(controller_.waitFor(3), ElementsAre("raise", "open /a", "raise"));
}

TEST_F(InstanceTest, AnotherFileInTheSocketsPlaceIsLeftAlone)
{
    // A regular file now holds the socket's name. Start must fail and leave the file as it is.
    runtime_.write("Zav2Server", "mine");
    EXPECT_FALSE(InstanceServer::start(controller_));
    EXPECT_TRUE(std::filesystem::is_regular_file(socketPath()));
}

TEST_F(InstanceTest, TheSocketGoesWithItsServer)
{
    // The server is destroyed at once, and its socket file is expected to go with it.
    InstanceServer::start(controller_).reset();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
    EXPECT_EQ(handOverToRunningEditor(Strings{"/a"}), HandOver::noEditor);
}

TEST(InstanceChannelTest, PrivateDirectoriesAreMadeOrRefused)
{
    test::TempDirectory base;
    const std::string made = base / "made";
    // On success the path comes back with a trailing slash, and a new directory gets mode 0700.
    EXPECT_EQ(InstanceChannel::privateDirectory(made), made + "/");
    struct stat status {};
    ASSERT_EQ(::stat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    const std::string open = base.mkdir("open");
    ::chmod(open.c_str(), 0755);
    EXPECT_FALSE(InstanceChannel::privateDirectory(open));

    const std::string link = base / "link";
    // A symlink is refused even when its target is a valid private directory.
    std::filesystem::create_directory_symlink(made, link);
    EXPECT_FALSE(InstanceChannel::privateDirectory(link));

    EXPECT_FALSE(InstanceChannel::privateDirectory(base.write("file")));

    if (::geteuid() == 0) {  // only root can give a directory away
        const std::string foreign = base.mkdir("foreign");
        ::chmod(foreign.c_str(), 0700);
        // Hands the directory to another owner, which only root may do, so it fails the ownership
        // check.
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(InstanceChannel::privateDirectory(foreign));
    }
}

TEST(InstanceChannelTest, AnUnusableRuntimeDirectoryFallsBackToOneOfTheUsersOwn)
{
    test::TempDirectory base;
    const std::string open = base.mkdir("open");
    ::chmod(open.c_str(), 0777);
    const test::ScopedEnvironment environment("XDG_RUNTIME_DIR", open.c_str());
    // A world-writable runtime directory is rejected, and the per-user /tmp/zav-<euid>/ is used
    // instead.
    EXPECT_EQ(InstanceChannel::socketDirectory(), "/tmp/zav-" + std::to_string(::geteuid()) + "/");
}

}  // namespace
}  // namespace zav
