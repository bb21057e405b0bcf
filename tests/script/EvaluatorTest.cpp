/*
 * Runs script command strings through a TestExecutor and checks the lines show() writes and the
 * script-error boxes that appear. Each test hands expectRuns a table of cases, some after loading
 * modules with ScopedModule so that functions and globals exist for that test. The cases cover
 * value copying, string and integer conversion, 32-bit arithmetic, operand type errors, size
 * limits, increments, subscripts, control flow, calls, globals, calls to hidden definitions and
 * recursion limits. Long operator chains run on the main thread and on small-stack threads, and
 * one test runs an endless loop directly to stop it with abort().
 */
#include "script/Evaluator.h"

#include "script/Parser.h"
#include "script/SourceStream.h"
#include "script/TLexer.h"

#include "base/Thread.h"

#include "TestExecutor.h"
#include "ZTestSupport.h"

#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One command string, what it writes and the message box it shows (if any).
struct Case {
    const char* source;
    // Lines are in the order written, including the lines the collector prints for parse errors.
    std::vector<std::string> lines;
    const char* box = nullptr;  // the text after "Script error: "
};

class EvaluatorTest : public test::ZTest {
protected:
    // Each case is run on its own, and its lines must match in order. A set box requires exactly
    // one box reading "Script error: " plus that text, while null requires no box at all.
    void expectRuns(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            const Run result = run(executor, c.source);
            EXPECT_THAT(result.lines, ElementsAreArray(c.lines)) << c.source;
            if (c.box)
                EXPECT_THAT(result.boxes, ElementsAre(std::string("Script error: ") + c.box)) << c.source;
            else
                EXPECT_THAT(result.boxes, ElementsAre()) << c.source;
        }
    }

    test::TestExecutor executor;
};

TEST_F(EvaluatorTest, KeepsValuesApartAndCopiesArrays)
{
    // Assignment copies arrays, nested ones too, so changing b leaves a as it was. Adding a
    // non-array appends it, and adding an array appends its elements: [1] + [1] + [[2]] gives [1,
    // 1, [2]]. Writing past the end is an error rather than growth.
    expectRuns({
        {"x = 5; y = x; y = y + 1; show(x); show(y);", {"5", "6"}},
        {"a = [1, 2]; b = a; b[0] = 9; show(a); show(b);", {"[1, 2]", "[9, 2]"}},
        {"a = [1, [2, 3]]; b = a[1]; b[0] = 9; show(a); show(b);", {"[1, [2, 3]]", "[9, 3]"}},
        {"a = [1, 2]; a = a + 3; show(a);", {"[1, 2, 3]"}},
        {"a = [1]; a = a + a; a = a + [[2]]; show(a);", {"[1, 1, [2]]"}},
        {"a = [1, 2]; a[5] = 1; show(a);", {}, "Index out of range"},
        {"a = [[1, 2], \"ab\"]; a[0][1] = 7; a[1][0] = \"X\"; show(a);", {"[[1, 7], \"Xb\"]"}},
        {"x = y = 3; show(x); show(y);", {"3", "3"}},
        // The right operand is read before the left one replaces the variable.
        {"x = 1; show((x = 5) + x); show(x);", {"6", "5"}},
        {"s = \"ab\"; show(s @ (s = \"cd\")); show(s);", {"\"cdcd\"", "\"cd\""}},
    });
}

TEST_F(EvaluatorTest, ConvertsBetweenStringsAndIntegers)
{
    // A string that reads as a number acts as one ("5" + 2 is 7, "007" == 7). Otherwise + joins
    // the two as text ("a" + 2 is "a2"), and @ always joins. Strings compare by unsigned bytes, so
    // "B" < "a" and "\xE9" > "z". In conditions and under ! and -, a non-numeric string and an
    // array count as 0.
    expectRuns({
        {"show(\"12\" == 12); show(\"abc\" == 0); show(\"\" == 0); show(\"5\" + 2);", {"1", "0", "1", "7"}},
        {"show(\"a\" + 2); show(\"a\" + \"b\"); show(\"a\" @ \"b\"); show(1 @ 2);",
         {"\"a2\"", "\"ab\"", "\"ab\"", "\"12\""}},
        {"show(5 - \"3\"); show(\"-5\" == -5); show(\"007\" == 7);", {"2", "1", "1"}},
        {"show(\"abc\" < \"abd\"); show(\"B\" < \"a\"); show(\"\xE9\" > \"z\"); show(\"b\" >= \"b\");",
         {"1", "1", "1", "1"}},
        {"show(!0); show(!\"3\"); show(-\"4\"); show(-[1]); show(!\"x\");", {"1", "0", "-4", "0", "1"}},
        {"if (\"2\") show(1); if (\"x\") show(2); if ([1]) show(3); if (\"0\") show(4);", {"1"}},
    });
}

TEST_F(EvaluatorTest, ComputesIntegersInThirtyTwoBitsAndGroupsAsParsed)
{
    // Division truncates toward zero, and % takes the sign of the left operand. Results wrap in 32
    // bits: 2147483647 + 1 gives -2147483648, 65536 * 65536 gives 0, and -2147483648 / -1 gives
    // -2147483648 back with remainder 0. The compound case goes 4, 6, 5, 15, 3, 11.
    expectRuns({
        {"show(10 - 3 - 2 - 1); show(10 - (3 - 2)); show(2 * 3 + 4); show(8 / 4 / 2);", {"4", "9", "10", "4"}},
        {"show(7 / 2); show(-7 / 2); show(-7 % 2); show(7 % -2);", {"3", "-3", "-1", "1"}},
        {"show(2147483647 + 1); show(-2147483648 / -1); show(-2147483648 % -1); show(-(-2147483648));",
         {"-2147483648", "-2147483648", "0", "-2147483648"}},
        {"show(65536 * 65536 + 5); show(6 & 3); show(6 | 3); show(6 ^ 3);", {"5", "2", "7", "5"}},
        {"show(2 && 3); show(0 || 0); show(1 && 0 || 1); show(3 > 2); show(3 <= 2); show(3 != 3);",
         {"1", "0", "1", "1", "0", "0"}},
        {"x = 4; x += 2; show(x); x -= 1; x *= 3; x /= 5; x |= 8; show(x);", {"6", "11"}},
        {"s = \"a\"; t = \"b\"; s @= t; s @= 1; show(s);", {"\"ab1\""}},
        {"show(1 / 0);", {}, "Division by zero"},
        {"x = 5 % (2 - 2); show(x);", {}, "Division by zero"},
    });
}

TEST_F(EvaluatorTest, ReportsOperatorsThatDoNotFitTheirOperands)
{
    expectRuns({
        {"show([1] - 1);", {}, "Operator <<BINOP>> cannot be used with arrays"},
        {"show([1] == [1]);", {}, "Operator <<BINOP>> cannot be used with arrays"},
        {"show(\"a\" * \"b\");", {}, "Operator <<BINOP>> cannot be used with strings"},
        {"show(\"a\" - 1);", {}, "Operator <<BINOP>> cannot be used with strings"},
        {"show(1 @ [1]);", {}, "Operator <<BINOP>> cannot be used with strings"},
        {"show(1 + [1]);", {}, "The types of the operands do not fit together"},
        {"show(\"x\" == [1]);", {}, "The types of the operands do not fit together"},
    });
}

// Twenty doublings of "x" still pass, giving 1048576 characters whose last shows as 120, the code
// of 'x'. Ten doublings of [1] give 1024 elements. Only endless doubling stops with the error.
TEST_F(EvaluatorTest, RefusesToGrowValuesWithoutBound)
{
    // Doubling would otherwise run the process out of memory within a few dozen rounds.
    expectRuns({
        {"s = \"x\"; while (1) s = s @ s;", {}, "Value too large"},
        {"s = \"x\"; while (1) s = s + s;", {}, "Value too large"},
        {"a = [1]; while (1) a = a + a;", {}, "Value too large"},
        {"s = \"x\"; i = 0; while (i < 20) { s = s @ s; i++; } show(s[1048575]);", {"120"}},
        {"a = [1]; i = 0; while (i < 10) { a = a + a; i++; } show(a[1023]);", {"1"}},
    });
}

TEST_F(EvaluatorTest, IncrementsPlacesAndRunsPostOperationsAfterTheirConstruct)
{
    // A postfix step in a condition has taken effect before the body runs: for (; i++ < 3;)
    // compares 0 and then shows 1. Incrementing a numeric string turns it into a number.
    // Incrementing a character changes its code, so ++s[2] on "abc" yields 100.
    expectRuns({
        {"i = 1; i++; show(i); x = i++; show(x); show(i);", {"2", "2", "3"}},
        {"i = 5; if (i++ < 3) show(\"small\"); show(i); if (i++ > 3) show(\"big\"); show(i);",
         {"6", "\"big\"", "7"}},
        {"i = 0; for (; i++ < 3;) show(i); show(i);", {"1", "2", "3", "4"}},
        {"x = 1; switch (x++) { case 1: show(\"one\"); break; case 2: show(\"two\"); } show(x);",
         {"\"one\"", "2"}},
        {"s = \"5\"; s++; show(s); show(--s);", {"6", "5"}},
        {"s = \"abc\"; s[0]++; show(s); show(++s[2]); show(s);", {"\"bbc\"", "100", "\"bbd\""}},
        {"a = [1, [2]]; a[1][0]--; ++a[0]; show(a);", {"[2, [1]]"}},
        {"s = \"a\xFF\"; s[1]++; show(s);", {"\"a\""}},
        {"5++;", {}, "This cannot be assigned to"},
        {"++nosuch;", {}, "Unknown variable nosuch"},
        {"nosuch++;", {}, "Unknown variable nosuch!"},
    });
}

TEST_F(EvaluatorTest, SubscriptsStringsAndArrays)
{
    // A character reads as its unsigned code ("\xE9"[0] is 233), and a number assigned to one
    // stores that code. Assigning "" to s[1] leaves "abc" as "a". Indexes outside 0 to length-1
    // fail, and only the last subscript may land on a string.
    expectRuns({
        {"s = \"abc\"; show(s[1]); s[1] = \"X\"; show(s); s[2] = 100; show(s);", {"98", "\"aXc\"", "\"aXd\""}},
        {"s = \"abc\"; s[3];", {}, "Index out of range"},
        {"s = \"abc\"; s[-1];", {}, "Index out of range"},
        {"s = \"abc\"; s[0][0];", {}, "Only the last index may select a character of a string"},
        {"x = 5; x[0];", {}, "Only arrays and strings can be indexed"},
        {"x = 5; x[0] = 1;", {}, "An array is needed here"},
        {"s = \"abc\"; s[0][0] = 1;", {}, "An array is needed here"},
        {"s = \"abc\"; s[0] = [1];", {}, "The types of the operands do not fit together"},
        {"s = \"abc\"; s[1] = \"\"; show(s);", {"\"a\""}},
        {"show(\"abc\"[2]); show([4, [5, 6]][1][0]); show(\"\xE9\"[0]);", {"99", "5", "233"}},
        {"nosuch[0] = 1;", {}, "Unknown variable nosuch"},
        {"show(nosuch[0]);", {}, "Unknown variable nosuch!"},
        {"a = [1]; a[nosuch] = 2;", {}, "Unknown variable nosuch!"},
        {"[1][0] = 2;", {}, "This cannot be assigned to"},
    });
}

TEST_F(EvaluatorTest, RunsLoopsSwitchesAndControlFlow)
{
    // A for with an empty condition runs its body zero times, unlike while (1). Cases fall through
    // until break, and default catches what no case matches, wherever it stands. "2" matches case
    // 2, while an array switch value fails as == does. A break or return outside any loop or
    // function ends the command quietly.
    expectRuns({
        {"for (i = 0; i < 3; i++) { if (i == 1) continue; show(i); }", {"0", "2"}},
        {"do { break; } while (1); show(7);", {"7"}},
        {"i = 0; do { i++; if (i == 2) continue; show(i); } while (i < 3);", {"1", "3"}},
        {"i = 0; while (i < 10) { i++; if (i == 3) break; } show(i);", {"3"}},
        {"for (;;) show(1); show(2);", {"2"}},
        {"for (i = 0; i < 2; i++) for (j = 0; j < 2; j++) { if (j == 1) break; show(i * 10 + j); }", {"0", "10"}},
        {"switch (1) { case 1: show(\"a\"); case 2: show(\"b\"); break; case 3: show(\"c\"); }",
         {"\"a\"", "\"b\""}},
        {"switch (9) { default: show(\"d\"); case 1: show(\"a\"); }", {"\"d\"", "\"a\""}},
        {"switch (\"2\") { case 1: show(1); case 2: show(2); }", {"2"}},
        {"switch (5) { case 1: show(1); } show(\"after\");", {"\"after\""}},
        {"switch ([1]) { case 1: show(1); }", {}, "Operator <<BINOP>> cannot be used with arrays"},
        {"show(1); break; show(2);", {"1"}},
        {"show(1); return 5; show(2);", {"1"}},
    });
}

TEST_F(EvaluatorTest, ReportsOnlyTheFirstErrorAndStopsThere)
{
    // A parse error reaches the lines through the collector, not a box. After a missing ';' both
    // statements still run, while a stray ')' ends the command after the statements before it.
    expectRuns({
        {"show(nope);", {}, "Unknown variable nope!"},
        {"nope(); show(1);", {}, "Unknown function nope"},
        {"show(1, 2);", {}, "Wrong number of arguments or missing argument in show"},
        {"x = ;", {"<internal> (6:1) Missing right operand in '='"}},
        {"x = (y);", {}, "Unknown variable y!"},
        {"show(1) show(2);", {"<internal> (2:1) Missing ';'!", "1", "2"}},
        {"show(1);) show(2);", {"1"}},
    });
}

TEST_F(EvaluatorTest, EvaluatesBothSidesOfLogicRightFirst)
{
    // Both operands of && and - are evaluated, the right one first, so t(0) && t(1) shows 1, then
    // 0, then the result 0. Array elements are evaluated left to right.
    const test::ScopedModule module("t(n) { show(n); return n; }");
    expectRuns({
        {"show(t(0) && t(1));", {"1", "0", "0"}},
        {"show(t(2) - t(1));", {"1", "2", "1"}},
        {"a = [t(1), t(2)];", {"1", "2"}},
    });
}

TEST_F(EvaluatorTest, CallsFunctionsWithValueAndReferenceParameters)
{
    const test::ScopedModule module(
        "none() { x = 1; }\n"
        "bare() { return; }\n"
        "twice(n) { return n * 2; }\n"
        "bump(&v) { v++; }\n"
        "change(v) { v = 9; return v; }\n"
        "peek() { return x; }\n"
        "swap(&a, &b) { t = a; a = b; b = t; }\n"
        "fact(n) { if (n <= 1) return 1; return n * fact(n - 1); }\n"
        "early() { for (i = 0; ; i++) { if (i == 2) return i; } }\n"
        "leave() { break; show(\"no\"); }\n"
        "g = 1;\n");
    // A function that ends without a value, with a bare return or with a top-level break returns
    // 1. Value parameters get copies. Reference parameters write back into variables, array
    // elements, string characters and module globals. A function sees none of its caller's
    // variables.
    expectRuns({
        {"show(none()); show(bare()); show(twice(4)); show(fact(10));", {"1", "1", "8", "3628800"}},
        {"x = 1; bump(x); show(x); a = [1, 2]; bump(a[1]); show(a);", {"2", "[1, 3]"}},
        {"s = \"ab\"; bump(s[0]); show(s);", {"\"bb\""}},
        {"y = 3; show(change(y)); show(y);", {"9", "3"}},
        {"p = 1; q = \"z\"; swap(p, q); show(p); show(q);", {"\"z\"", "1"}},
        {"bump(g); show(g); bump(g); show(g);", {"2", "3"}},
        {"show(leave()); show(early());", {"1", "1"}},
        {"x = 1; peek();", {}, "Unknown variable x!"},
        {"bump(5);", {}, "This cannot be assigned to"},
        {"bump(twice(1));", {}, "This cannot be assigned to"},
        {"bump(nosuch);", {}, "Unknown variable nosuch"},
        {"a = [1]; bump(a[3]);", {}, "Index out of range"},
        {"twice();", {}, "Wrong number of arguments or missing argument in twice"},
    });
}

TEST_F(EvaluatorTest, GivesBuiltInCommandsTheirArgumentsByName)
{
    // setTo, answered by the TestExecutor, returns 7 and writes its second argument into the place
    // named by its first, including element and character places.
    expectRuns({
        {"x = 1; show(setTo(x, [2])); show(x);", {"7", "[2]"}},
        {"a = [0, 0]; setTo(a[1], \"v\"); show(a); s = \"ab\"; setTo(s[1], \"z\"); show(s);",
         {"[0, \"v\"]", "\"az\""}},
    });
}

TEST_F(EvaluatorTest, ReadsGlobalDefinitionsUntilAValueIsAssigned)
{
    const test::ScopedModule module(
        "limit = 10 * 2;\n"
        "base = 1;\n"
        "derived = base + 1;\n"
        "list = [1, 2];\n"
        "loop = loop + 1;\n"
        "sneaky = (x = 5);\n"
        "noisy = show(\"read\");\n");
    // A global defined by an expression is evaluated again on each read until a value is assigned:
    // derived follows base from 2 to 11, while limit stays 5 once assigned. A definition that
    // reads itself ends with Nesting too deep.
    expectRuns({
        {"show(limit); show(derived); base = 10; show(derived);", {"20", "2", "11"}},
        {"limit = 5; show(limit); limit++; show(limit);", {"5", "6"}},
        {"list[0] = 7; show(list); list = list + 3; show(list);", {"[7, 2]", "[7, 2, 3]"}},
        {"show(loop);", {}, "Nesting too deep!"},
        // Reading a global may run its definition, which here replaces x.
        {"x = 1; show(sneaky + x); show(x);", {"6", "5"}},
        // A statement naming it reads it too.
        {"noisy; noisy;", {"\"read\"", "\"read\""}},
        {"noisy = 1; noisy;", {}},
    });
}

TEST_F(EvaluatorTest, ReachesHiddenDefinitionsWithPreviousCalls)
{
    // Each ScopedModule's definition hides the one loaded before it. :name calls the next older
    // definition, starting below the newest when written in a command, and fails once none is
    // left. The lines written before the error are kept.
    const test::ScopedModule first("greet(n) { show(\"A\" @ n); :greet(n); }\nonly() { :only(); }");
    const test::ScopedModule second("greet(n) { show(\"B\" @ n); :greet(n + 1); }");
    const test::ScopedModule third("greet(n) { show(\"C\" @ n); :greet(n + 1); }");
    expectRuns({
        {"greet(0);", {"\"C0\"", "\"B1\"", "\"A2\""}, "No earlier definition of greet"},
        {":greet(5);", {"\"B5\"", "\"A6\""}, "No earlier definition of greet"},
        {"only();", {}, "No earlier definition of only"},
        {":nosuch();", {}, "Unknown function nosuch"},
    });
}

TEST_F(EvaluatorTest, ReportsRecursionTooDeepInsteadOfOverflowing)
{
    // Depth 50 is within the limit; endless recursion stops with the error instead of running past
    // the stack.
    const test::ScopedModule module("down(n) { return down(n + 1); }\ndeep(n) { if (n > 0) deep(n - 1); }");
    expectRuns({
        {"down(0);", {}, "Nesting too deep!"},
        {"deep(50); show(\"fine\");", {"\"fine\""}},
    });
}

// ThreadSanitizer keeps so much of its own on each thread's stack that a thread of
// the smallest size has too little room left for a single script call.
#if defined(__SANITIZE_THREAD__)
constexpr bool kSmallStacksUsable = false;
#else
constexpr bool kSmallStacksUsable = true;
#endif

// Runs work on a thread with the smallest stack the editor gives its threads.
class SmallStackThread : public Thread {
public:
    // Passes the minimum stack size to Thread; run() on the new thread calls work.
    explicit SmallStackThread(std::function<void()> work) : Thread(kMinimumStackSize), work_(std::move(work)) {}

protected:
    void run() override { work_(); }

private:
    std::function<void()> work_;
};

// A chain of operators with the given number of terms, in a statement whose
// output is known.
struct Chain {
    const char* name;
    // Builds the statement for the given number of terms.
    std::function<std::string(int terms)> source;
    std::vector<std::string> lines;
};

// Concatenates count copies of piece after reserving the total length; a count of 0 gives an empty
// string.
std::string repeated(std::string_view piece, int count)
{
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

const std::vector<Chain>& chains()
{
    // With n terms, each source puts n-1 operators after its first term. mixed adds two operators
    // per piece, so n/2 pieces give about n terms.
    static const std::vector<Chain> all = {
        // + and - group to the left, the other operators to the right.
        {"sum", [](int n) { return "show(1" + repeated("+1", n - 1) + ");"; }, {}},
        {"product", [](int n) { return "show(1" + repeated("*1", n - 1) + ");"; }, {"1"}},
        {"concatenation", [](int n) { return "show(\"a\"" + repeated("@\"\"", n - 1) + ");"; }, {"\"a\""}},
        {"comparison", [](int n) { return "show(1" + repeated("==1", n - 1) + ");"; }, {"1"}},
        {"logic", [](int n) { return "show(1" + repeated("&&1", n - 1) + ");"; }, {"1"}},
        {"assignment", [](int n) { return repeated("a=", n - 1) + "1; show(a);"; }, {"1"}},
        {"compound", [](int n) { return "a=1; " + repeated("a*=", n - 1) + "1; show(a);"; }, {"1"}},
        {"mixed", [](int n) { return "show(\"\"" + repeated("@\"\"+\"\"", n / 2) + ");"; }, {"\"\""}},
    };
    return all;
}

// The sum's result depends on its length; the others' do not.
std::vector<std::string> expectedLines(const Chain& chain, int terms)
{
    // A sum of n ones shows n, for example "100000" on the main thread.
    if (std::string_view(chain.name) == "sum")
        return {std::to_string(terms)};
    return chain.lines;
}

TEST_F(EvaluatorTest, EvaluatesLongOperatorChainsOnTheMainThread)
{
    // Every chain must finish with no box: 100000 terms may neither overflow the main stack nor
    // count as nesting too deep.
    constexpr int kTerms = 100'000;
    for (const Chain& chain : chains()) {
        const Run result = run(executor, chain.source(kTerms));
        EXPECT_THAT(result.lines, ElementsAreArray(expectedLines(chain, kTerms))) << chain.name;
        EXPECT_THAT(result.boxes, ElementsAre()) << chain.name;
    }
}

TEST_F(EvaluatorTest, EvaluatesLongOperatorChainsOnASmallStack)
{
    if (!kSmallStacksUsable)
        GTEST_SKIP() << "no room for script calls on a small stack under ThreadSanitizer";
    // Fewer terms fit the small stack. The thread is waited for before result is read, because the
    // lambda writes it by reference.
    constexpr int kTerms = 5'000;
    for (const Chain& chain : chains()) {
        Run result;
        SmallStackThread thread([&] { result = run(executor, chain.source(kTerms)); });
        ASSERT_TRUE(thread.start());
        ASSERT_TRUE(thread.waitFinished(60'000)) << chain.name;
        EXPECT_THAT(result.lines, ElementsAreArray(expectedLines(chain, kTerms))) << chain.name;
        EXPECT_THAT(result.boxes, ElementsAre()) << chain.name;
    }
}

TEST_F(EvaluatorTest, StopsRecursionThroughLongChainsInsideItsStack)
{
    // Each call holds a long chain: the room the recursion leaves must do for it.
    const std::string terms = repeated("+1", 3'000);
    // down puts 3000 terms after each recursive call, and rise makes the call the last of 3000
    // chained assignments. Every level of recursion therefore holds a long chain, and both must
    // still end with the nesting error.
    const test::ScopedModule module("down(n) { return down(n + 1)" + terms + "; }\n" +
                                    "rise(n) { return " + repeated("n=", 3'000) + "rise(n + 1); }");
    for (const char* source : {"down(0);", "rise(0);"}) {
        Run result;
        SmallStackThread thread([&] { result = run(executor, source); });
        ASSERT_TRUE(thread.start());
        ASSERT_TRUE(thread.waitFinished(60'000)) << source;
        EXPECT_THAT(result.boxes, ElementsAre("Script error: Nesting too deep!")) << source;
    }
}

TEST_F(EvaluatorTest, StopsSilentlyWhenAborted)
{
    // Parses the endless loop here so the Evaluator can be run on one thread and stopped from
    // another.
    SourceStream stream = SourceStream::fromString("i = 0; while (1) { i++; }");
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    const NodePtr tree = parseStatementList(context, lexer.tokenize()).tree;
    Evaluator evaluator(executor);
    std::thread runner([&] { evaluator.run(tree.get()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // abort() ends the run from outside. It counts as one error but shows no box.
    evaluator.abort();
    runner.join();
    EXPECT_EQ(evaluator.errorCount(), 1);
    EXPECT_THAT(boxes.take(), ElementsAre());
}

TEST_F(EvaluatorTest, AnswersUnknownBuiltInsThroughTheExecutor)
{
    // A declaration without a body names a built-in. The executor answers a name it does not know
    // with the string "unknown".
    const test::ScopedModule module("mystery(a);");
    expectRuns({{"show(mystery(1));", {"\"unknown\""}}});
}

}  // namespace
}  // namespace zav
