/*
 * Tests the syntax-tree node type: the live-node counter, deep copies, whether an array owns its
 * elements, and copying and destroying trees too deep for recursion. Each test runs under
 * ScriptTest, whose teardown also checks that every node made here was destroyed.
 */
#include "ScriptTestSupport.h"

#include <gmock/gmock.h>

namespace zav {
namespace {

using ScriptNodeTest = test::ScriptTest;

// Builds an owning array of integer nodes, so n values add n + 1 to liveCount.
NodePtr array(std::initializer_list<std::int32_t> values)
{
    NodePtr node = ScriptNode::makeArray(true);
    for (const std::int32_t value : values)
        node->appendElement(ScriptNode::makeInteger(value));
    return node;
}

TEST_F(ScriptNodeTest, CountsEveryNodeUntilItIsDestroyed)
{
    const long before = ScriptNode::liveCount();
    NodePtr tree = ScriptNode::makeSequence(
        ScriptNode::makeCall("f", array({1, 2})),
        ScriptNode::makeBinary(BinaryOperator::Assign, ScriptNode::makeVariable("x"), ScriptNode::makeString("s")));
    // Eight nodes: the sequence, the call, its array, two integers, the assignment, the variable
    // and the string.
    EXPECT_EQ(ScriptNode::liveCount(), before + 8);
    destroyNode(tree);
    // destroyNode frees the whole tree and also clears the pointer it is given.
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(ScriptNode::liveCount(), before);
}

TEST_F(ScriptNodeTest, CopiesAreDeepAndIndependent)
{
    NodePtr original = ScriptNode::makeSwitch(
        ScriptNode::makeVariable("s", true), array({1}),
        [] {
            NodePtr bodies = ScriptNode::makeArray(true);
            // A null first body prints as "-"; the second prints as "(- 5)".
            bodies->appendElement(nullptr);
            bodies->appendElement(ScriptNode::makeUnary(UnaryOperator::Negate, ScriptNode::makeInteger(5, true)));
            return bodies;
        }());
    // Appending a null value adds a second case with no value, which prints as the default case.
    original->caseValues()->appendElement(nullptr);
    const std::string printed = toSExpression(original.get());
    EXPECT_EQ(printed, "(switch &s (case 1 -) (default (- 5)))");

    NodePtr copy = copyNode(original.get());
    EXPECT_EQ(toSExpression(copy.get()), printed);
    EXPECT_TRUE(copy->caseBodies()->element(1)->operand()->temporary()) << "flags are copied";

    // text() returns a modifiable string; the change must reach only the copy, so the original
    // still prints as before.
    copy->selector()->text() = "changed";
    copy->caseValues()->element(0)->setValue(9);
    EXPECT_EQ(toSExpression(original.get()), printed);
    // Destroying the original must leave the copy intact, which shows that no node is shared
    // between them.
    destroyNode(original);
    EXPECT_EQ(toSExpression(copy.get()), "(switch &changed (case 9 -) (default (- 5)))");
    EXPECT_EQ(copyNode(nullptr), nullptr);
}

TEST_F(ScriptNodeTest, AnArrayFreesItsElementsOnlyWhenItOwnsThem)
{
    NodePtr element = ScriptNode::makeString("kept");
    {
        NodePtr borrowing = ScriptNode::makeArray(false, false);
        borrowing->appendBorrowed(element.get());
        borrowing->appendBorrowed(nullptr);
        EXPECT_EQ(borrowing->elementCount(), 2u);
        EXPECT_EQ(borrowing->element(0), element.get());
        // An index past the end yields null rather than failing.
        EXPECT_EQ(borrowing->element(2), nullptr);

        // A copy of a borrowing array owns copies of the elements.
        NodePtr copy = copyNode(borrowing.get());
        // The copy owns its element copies even though its source only borrowed, so destroying the
        // copy frees those copies and leaves the original string alive.
        EXPECT_TRUE(copy->ownsElements());
        EXPECT_NE(copy->element(0), element.get());
        EXPECT_EQ(toSExpression(copy.get()), "[\"kept\" -]");
    }
    EXPECT_EQ(element->text(), "kept");

    NodePtr owning = array({1, 2, 3});
    owning->replaceElement(1, ScriptNode::makeString("two"));
    // takeElement hands out the node and leaves a null slot, which prints as the "-" in front.
    NodePtr taken = owning->takeElement(0);
    EXPECT_EQ(toSExpression(owning.get()), "[- \"two\" 3]");
    EXPECT_EQ(taken->value(), 1);
}

TEST_F(ScriptNodeTest, DeepAndLongTreesAreCopiedAndDestroyedWithoutRecursion)
{
    // A value nested a million arrays deep, and a million statements in a row.
    NodePtr nested = ScriptNode::makeInteger(0);
    // One million levels deep; a recursive copy or destroy would run out of stack here.
    for (int i = 0; i < 1000000; ++i) {
        NodePtr outer = ScriptNode::makeArray(true);
        outer->appendElement(std::move(nested));
        nested = std::move(outer);
    }
    NodePtr copy = copyNode(nested.get());
    NodePtr statements = ScriptNode::makeBreak();
    for (int i = 0; i < 1000000; ++i)
        statements = ScriptNode::makeSequence(ScriptNode::makeContinue(), std::move(statements));
    destroyNode(nested);
    destroyNode(copy);
    destroyNode(statements);
}

}  // namespace
}  // namespace zav
