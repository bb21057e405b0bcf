/*
 * Tests the statement parser through parseCommand and parseStatementList, comparing each tree
 * printed by toSExpression and each message with its (column:line) position. In the printed form,
 * `seq` joins statements and `seqv` keeps the value of its first part. Brackets hold postfix
 * updates, `-` marks a missing part and `{}` an empty statement. Besides grouping and statement
 * forms, the tests cover where postfix updates go, how faults are reported, the cap of 27
 * messages, the nesting limit, and trees too deep for recursive walks.
 */
#include "ScriptTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace zav {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::parseCommand;

using ParserTest = test::ScriptTest;

// One source with the exact tree it must print.
struct TreeCase {
    const char* source;
    const char* tree;
};

// Every case must parse without any message, so a tree that is right but reached through error
// recovery still fails.
void expectTrees(std::initializer_list<TreeCase> cases)
{
    for (const TreeCase& c : cases) {
        const test::Parsed parsed = parseCommand(c.source);
        EXPECT_EQ(parsed.tree, c.tree) << c.source;
        EXPECT_THAT(parsed.messages, ElementsAre()) << c.source;
    }
}

// Operators other than + and - group to the right: 8 / 4 / 2 is 8 / (4 / 2) = 4, not 1. A run of +
// and - groups to the left, but an @ ends the run, so in a + b @ c - d - e everything after the @
// goes under it. Parenthesised parts print with an extra pair of parentheses.
TEST_F(ParserTest, GroupsBinaryOperatorsToTheRightAndPlusAndMinusToTheLeft)
{
    expectTrees({
        {"a - b - c - d;", "(- (- (- a b) c) d)"},
        {"a - (b - c);", "(- a ((- b c)))"},
        {"a - b + c;", "(+ (- a b) c)"},
        {"2 * 3 + 4;", "(+ (* 2 3) 4)"},
        {"a - b + c * d - e;", "(- (+ (- a b) (* c d)) e)"},
        {"8 / 4 / 2;", "(/ 8 (/ 4 2))"},
        {"a + b * c % d;", "(+ a (* b (% c d)))"},
        {"x = y = 3;", "(= x (= y 3))"},
        {"a && b || c;", "(&& a (|| b c))"},
        {"a | b & c ^ d;", "(| a (& b (^ c d)))"},
        {"a == b < c;", "(== a (< b c))"},
        {"a != b >= c <= d > e;", "(!= a (>= b (<= c (> d e))))"},
        {"a @ b + c;", "(@ a (+ b c))"},
        {"a + b @ c - d - e;", "(+ a (@ b (- (- c d) e)))"},
        {"a - b @ c;", "(- a (@ b c))"},
        {"x = a < b + 1 && c;", "(= x (&& (< a (+ b 1)) c))"},
    });
}

// The target's expression is copied into the right side, so a[i] += 1 holds (at a i) twice. A
// nested compound assignment becomes the right operand of the outer one.
TEST_F(ParserTest, BuildsCompoundAssignmentsFromACopyOfTheTarget)
{
    expectTrees({
        {"x += 2;", "(= x (+ x 2))"},
        {"s @= t;", "(= s (@ s t))"},
        {"x -= a - b;", "(= x (- x (- a b)))"},
        {"x *= 2; x /= 2; x |= 4;", "(seq (= x (* x 2)) (seq (= x (/ x 2)) (= x (| x 4))))"},
        {"a[i] += 1;", "(= (at a i) (+ (at a i) 1))"},
        {"x *= y /= 2;", "(= x (* x (= y (/ y 2))))"},
    });
}

// Numbers are read as decimal digits only, as 12abc, 0x10 and 1.5 show. 4294967297 is 2^32 + 1, so
// it comes out as 1. Chained subscripts such as a[1][i] form one at node with both indices, and
// the comma groups to the right.
TEST_F(ParserTest, ReadsPrimariesPrefixOperatorsAndSubscripts)
{
    expectTrees({
        {"x = -1;", "(= x (- 1))"},
        {"!a[1][i];", "(! (at a 1 i))"},
        {"-f(x) * 2;", "(* (- f(x)) 2)"},
        {"--i; ++i;", "(seq (-- i) (++ i))"},
        {"12abc + 0x10 + 1.5;", "(+ (+ 12 0) 1)"},
        {"4294967297;", "1"},
        {"f();", "f()"},
        {"insertString( \"a\" );", "insertString(\"a\")"},
        {"f(1, 's', [2, [3]], g(x), a[0]);", "f(1 \"s\" [2 [3]] g(x) (at a 0))"},
        {":insertString(s);", ":insertString(s)"},
        {"[];", "[]"},
        {"\"abc\"[1]; [1][0];", "(seq (at \"abc\" 1) (at [1] 0))"},
        {"(a); ((a + b));", "(seq a ((+ a b)))"},
        {"a, b, c;", "(, a (, b c))"},
        {"x.y = $z;", "(= x.y $z)"},
    });
}

// Built by hand rather than through parseCommand, to reach the nodes. The argument list and the
// list literal [2] are temporary, with the list owning its elements, while the literals 1 and "s"
// are not.
TEST_F(ParserTest, MarksLiteralsOwnedAndTheParsersListsTemporary)
{
    test::RecordingCollector collector;
    SourceStream stream = SourceStream::fromString("f(1, \"s\", [2]);");
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    const ParseResult result = parseStatementList(context, lexer.tokenize());
    const ScriptNode* call = result.tree.get();
    const ScriptNode* arguments = call->arguments();
    EXPECT_EQ(call->argumentCount(), 3u);
    EXPECT_TRUE(arguments->temporary());
    EXPECT_FALSE(arguments->element(0)->temporary());
    EXPECT_FALSE(arguments->element(1)->temporary());
    EXPECT_TRUE(arguments->element(2)->temporary());
    EXPECT_TRUE(arguments->element(2)->ownsElements());
}

// Postfix updates are gathered into a bracketed list and placed after the construct that uses the
// value. Their order follows the shape of the expression: in a++ + b++ the update of b comes
// first, while in f(a++, b++) they follow the arguments. In a[i++]++ the element update comes
// before ++i, so it updates the element at the old i.
TEST_F(ParserTest, PlacesPostfixOperationsWhereTheirConstructRunsThem)
{
    expectTrees({
        // Expression statements: after the statement; the operand is the value.
        {"i++;", "(seq i [(++ i)])"},
        {"x = i--;", "(seq (= x i) [(-- i)])"},
        {"x = a++ + b++;", "(seq (= x (+ a b)) [(++ b) (++ a)])"},
        {"a[i++]++;", "(seq (at a i) [(++ (at a i)) (++ i)])"},
        {"f(a++, b++);", "(seq f(a b) [(++ a) (++ b)])"},
        {"a++, b++;", "(seq (, a b) [(++ a) (++ b)])"},
        // if: first thing in either branch, also without an else-part.
        {"if (i++ < 3) a;", "(if (< i 3) (seq [(++ i)] a) [(++ i)])"},
        {"if (i++ < 3) a; else b;", "(if (< i 3) (seq [(++ i)] a) (seq [(++ i)] b))"},
        // while: after each run of the body.
        {"while (i++ < 3) f();", "(loop - (< i 3) [(++ i)] f())"},
        // for: after the clause, the condition keeping its value.
        {"for (i = 0; i < 3; i++) f(i);", "(loop (= i 0) (< i 3) (seq i [(++ i)]) f(i))"},
        {"for (j++; k-- > 0; ) x;", "(loop (seq j [(++ j)]) (seqv (> k 0) [(-- k)]) - x)"},
        // do, switch, return: after the expression, which keeps its value.
        {"do f(); while (x--)", "(do (seqv x [(-- x)]) f())"},
        {"switch (x++) { case y++: b; }", "(switch (seqv x [(++ x)]) (case y (seq [(++ y)] b)))"},
        {"switch (x) { case y++: }", "(switch x (case y [(++ y)]))"},
        {"return i++;", "(return (seqv i [(++ i)]))"},
    });
}

// A comment runs to the end of its line, so in the last case its `;` is ignored and the `;` on the
// next line ends the call. `do a; while (b) c;` is accepted without a `;` after the condition.
TEST_F(ParserTest, ReadsStatements)
{
    expectTrees({
        {"{}", "{}"},
        {"{ a; b; c; }", "(seq a (seq b c))"},
        {";", "{}"},
        {"a;;b;", "(seq a (seq {} b))"},
        {"if (a) b;", "(if a b)"},
        {"if (a) b; else c;", "(if a b c)"},
        {"if (a) if (b) c; else d;", "(if a (if b c d))"},
        {"if (a) ;", "(if a {})"},
        {"for (i = 0, j = 1; i < j; i++, j--) {}", "(loop (, (= i 0) (= j 1)) (< i j) (seq (, i j) [(++ i) (-- j)]) {})"},
        {"for (;;) ;", "(loop - - - {})"},
        {"while (a) { b; }", "(loop - a - b)"},
        {"do { a; } while (b); c;", "(seq (do b a) c)"},
        {"do a; while (b) c;", "(seq (do b a) c)"},
        {"switch (x) { case 1: a; case 2: b; break; default: c; }",
         "(switch x (case 1 a) (case 2 (seq b break)) (default c))"},
        {"switch (x) { default: case 1: }", "(switch x (default -) (case 1 -))"},
        {"switch (x) {}", "(switch x)"},
        {"return; return x", "(seq (return) (return x))"},
        {"break; continue", "(seq break continue)"},
        {"f() // the rest is a comment;\n;", "f()"},
    });
}

// The parse stops at the stray ')' without any message and reports where it stopped. The tokens a
// ( ) ; take indices 0 to 3, so next is 4 and b() is never read.
TEST_F(ParserTest, StopsAtAStatementThatMakesNoProgress)
{
    test::RecordingCollector collector;
    SourceStream stream = SourceStream::fromString("a(); ) b();");
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    const ParseResult result = parseStatementList(context, lexer.tokenize());
    EXPECT_EQ(toSExpression(result.tree.get()), "a()");
    EXPECT_EQ(result.next, 4u) << "the stray ')' is the first token not used";
    EXPECT_THAT(collector.lines(), ElementsAre());
}

struct MessageCase {
    const char* source;
    std::vector<std::string> messages;
    const char* tree;
};

// Like expectTrees, but messages are compared exactly, each with the name <internal> of text
// parsed from memory in front.
void expectMessages(std::initializer_list<MessageCase> cases)
{
    for (const MessageCase& c : cases) {
        const test::Parsed parsed = parseCommand(c.source);
        std::vector<std::string> expected;
        for (const std::string& message : c.messages)
            expected.push_back("<internal> " + message);
        EXPECT_THAT(parsed.messages, ElementsAreArray(expected)) << c.source;
        EXPECT_EQ(parsed.tree, c.tree) << c.source;
    }
}

// A failed expression leaves `-` in the tree. Several cases show a fault reported first inside an
// operand and then again by each operator around it, innermost first, as in x = a + ;.
TEST_F(ParserTest, ReportsExpressionFaultsWhereTheyAreFound)
{
    // Positions are (column:line) of the token, one past its first character.
    expectMessages({
        // The token `=-` is no operator: the statement ends before it. Without its
        // `;` the statement is kept.
        {"x=-1;", {"(2:1) Missing ';'!"}, "x"},
        {"i++ x", {"(2:1) Missing ';'!", "(6:1) Missing ';'!"}, "(seq i x)"},
        {"foo(a b);", {"(8:1) Missing ')' in function foo!", "(2:1) Missing ';'!", "(8:1) Missing ';'!"}, "b"},
        {"a + ;", {"(6:1) Missing right operand in '+'"}, "-"},
        {"a + b + ;", {"(10:1) Missing right operand in '+'", "(10:1) Missing right operand in '+'"}, "-"},
        {"x = a + ;", {"(10:1) Missing right operand in '+'", "(10:1) Missing right operand in '='"}, "-"},
        {"x = ", {"(4:1) Missing right operand in '='", "(2:1) Missing ';'!"}, "-"},
        {"f(1, );", {"(7:1) Expression error in list", "(2:1) Missing ';'!"}, "-"},
        {"[1, 2;", {"(7:1) Missing subscripting ']'!"}, "-"},
        {"a[1;", {"(5:1) Missing subscripting ']'!"}, "-"},
        {"(a;", {"(4:1) Missing ')'!"}, "-"},
        {":x;", {"(3:1) Missing function in overload"}, "-"},
        {"-;", {"(3:1) Missing expression in '-'"}, "-"},
        {"! !a;", {"(4:1) Missing expression in '!'", "(2:1) Missing ';'!"}, "(! a)"},
        // A postfix operator needs an operand that does not begin with an operator.
        {"-a++;", {"(2:1) Missing ';'!", "(6:1) Missing expression in '++'"}, "(- a)"},
        {"(a)++;", {"(2:1) Missing ';'!", "(7:1) Missing expression in '++'"}, "a"},
        {"f(a++ +);", {"(9:1) Missing right operand in '+'", "(2:1) Missing ';'!"}, "-"},
        {"a, ;", {"(5:1) Expression error in list"}, "-"},
    });
}

// Statement faults carry the position of the statement's first token. Where a construct is
// abandoned the parse goes on after it, which is why a leftover word such as b or foo can become
// the whole tree.
TEST_F(ParserTest, ReportsStatementFaultsAtTheStatementsFirstToken)
{
    expectMessages({
        {"else x;", {"(2:1) Misplaced else!"}, "x"},
        {"case", {"(2:1) Misplaced case!"}, "-"},
        {"a; { b;", {"(5:1) Missing '}'!"}, "a"},
        {"if a) b;", {"(2:1) Left paranthesis missing in \"if\"!", "(5:1) Missing ';'!"}, "a"},
        {"if () b;", {"(2:1) Missing expression in 'if'!"}, "-"},
        {"if (a b;", {"(2:1) Right paranthesis missing in \"if\"!"}, "b"},
        {"if (a)", {"(2:1) Missing body in 'if'"}, "-"},
        {"if (a) b; else", {"(2:1) Missing body in 'if'"}, "-"},
        {"for a;", {"(2:1) Missing '(' in for-loop"}, "a"},
        {"for (a; b", {"(10:1) Missing ';' in for-loop"}, "-"},
        {"for (;;", {"(8:1) Missing ')' in for-loop"}, "-"},
        {"for (;; x y) z;", {"(12:1) Missing ')' in for-loop", "(12:1) Missing ';'!"}, "y"},
        // A faulty clause spoils the loop, body included.
        {"for (i = ; i < 3; i++) f();", {"(11:1) Missing right operand in '='"}, "-"},
        {"while a;", {"(2:1) Missing '(' in while-loop"}, "a"},
        {"while ();", {"(2:1) Missing expresion in while"}, "-"},
        {"while (a;", {"(10:1) Missing ')' in while-loop"}, "{}"},
        {"do", {"(2:1) Missing body in do..while-loop"}, "-"},
        {"do a; b", {"(2:1) Missing while in do..while-loop", "(8:1) Missing ';'!"}, "b"},
        {"do a; while b;", {"(2:1) Missing '(' in while-loop"}, "b"},
        {"do a; while ();", {"(2:1) Missing expresion in do..while"}, "-"},
        {"do a; while (b;", {"(16:1) Missing ')' in while-loop"}, "{}"},
        {"switch x", {"(2:1) Missing '(' in switch", "(9:1) Missing ';'!"}, "x"},
        {"switch ()", {"(2:1) Missing expression in switch"}, "-"},
        {"switch (x {", {"(2:1) Missing ')' in switch", "(12:1) Missing '}'!"}, "-"},
        {"switch (x) a;", {"(2:1) Missing '{' in switch"}, "a"},
        {"switch (x) { case }", {"(2:1) Missing expression in case", "(2:1) Missing '}' in switch"}, "-"},
        {"switch (x) { case 1 }", {"(2:1) Missing ':' in case", "(2:1) Missing '}' in switch"}, "-"},
        {"switch (x) { default }", {"(2:1) Missing ':' in default", "(2:1) Missing '}' in switch"}, "-"},
        {"switch (x) { foo }",
         {"(2:1) Unrecognized word 'foo' in switch", "(2:1) Missing '}' in switch", "(15:1) Missing ';'!"},
         "foo"},
        {"switch (x) { case 1: a;", {"(2:1) Missing '}' in switch"}, "-"},
    });
}

TEST_F(ParserTest, AbandonsTheParseAfterTheTwentySeventhError)
{
    std::string source;
    for (int i = 0; i < 40; ++i)
        source += "e" + std::to_string(i) + " x;\n";
    const test::Parsed parsed = parseCommand(source);
    ASSERT_EQ(parsed.messages.size(), 27u);
    EXPECT_EQ(parsed.messages.back(), "<internal> (2:27) Missing ';'!");
    // Every faulty statement is kept (only its `;` is missing), followed by the x that
    // came after it, up to the statement whose error stopped the parse.
    EXPECT_NE(parsed.tree.find("(seq e25 (seq x e26))"), std::string::npos) << parsed.tree;
    EXPECT_EQ(parsed.tree.find("e27"), std::string::npos) << parsed.tree;
}

TEST_F(ParserTest, RefusesNestingBeyondItsLimitWithoutExhaustingTheStack)
{
    const std::string deep = "Nesting too deep!";
    // Each opener is repeated 100000 times, and each must give exactly one 'Nesting too deep!'
    // message rather than recursing that deep.
    for (const std::string opener : {"(", "{", "[", "if (a) ", "f(", ":", "a[", "x = (", "while (a) "}) {
        std::string source;
        for (int i = 0; i < 100000; ++i)
            source += opener;
        const test::Parsed parsed = parseCommand(source + "b;");
        ASSERT_EQ(parsed.messages.size(), 1u) << opener;
        EXPECT_THAT(parsed.messages[0], ::testing::EndsWith(deep)) << opener;
    }
    std::string fine = "b";
    // Ninety nested parentheses around a + stay within the limit and parse without messages.
    for (int i = 0; i < 90; ++i)
        fine = "(a + " + fine + ")";
    EXPECT_THAT(parseCommand(fine + ";").messages, ElementsAre());
}

// Parses source as one statement list, leaving messages in the caller's collector so a test can
// check afterwards that none were given.
ParseResult parseQuietly(std::string_view source, TErrorCollector& collector)
{
    SourceStream stream = SourceStream::fromString(source);
    TLexer lexer(stream, collector);
    ParserContext context(collector);
    return parseStatementList(context, lexer.tokenize());
}

TEST_F(ParserTest, ReadsLongChainsAndListsWithoutRecursion)
{
    // Trees far too deep to print: they are walked here without recursion.
    constexpr int kLength = 199998;  // whole groups of "@ a - a - a"
    std::string chain = "x = a";
    std::string statements;
    for (int i = 0; i < kLength; ++i) {
        // i % 3 is 0 at the start of each group, giving @ a followed by - a twice.
        chain += i % 3 ? " - a" : " @ a";
        statements += "f();";
    }
    test::RecordingCollector collector;
    {
        ParseResult result = parseQuietly(chain + ";", collector);
        // x = a @ (((a - a) - a) @ (((a - a) - a) @ ...)): the @ nodes nest to the right.
        const ScriptNode* assignment = result.tree.get();
        int concatenations = 0;
        // Follows right children only. Each @ has the next @ as its right child, and only the last
        // group's ((a - a) - a) reaches the minus branch, whose left part is (- a a). The walk
        // then stops at that group's right operand a, which is no binary node.
        for (const ScriptNode* node = assignment->right(); node && node->is(NodeKind::Binary); node = node->right()) {
            if (node->binaryOperator() == BinaryOperator::Concatenate)
                ++concatenations;
            else
                EXPECT_EQ(toSExpression(node->left()), "(- a a)");
        }
        EXPECT_EQ(concatenations, kLength / 3);
    }
    {
        ParseResult result = parseQuietly(statements, collector);
        int calls = 0;
        const ScriptNode* node = result.tree.get();
        // The statements form a sequence nested to the right. Each first part is one call, and the
        // last call is the final second part, counted after the loop.
        for (; node->is(NodeKind::Sequence); node = node->second())
            calls += node->first()->is(NodeKind::Call);
        EXPECT_EQ(calls + node->is(NodeKind::Call), kLength);
    }
    // Neither parse may report anything, however long the input is.
    EXPECT_THAT(collector.lines(), ElementsAre());
}

}  // namespace
}  // namespace zav
