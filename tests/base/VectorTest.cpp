/*
 * Checks Vector, a list of pointers whose constructor flag says whether it owns and deletes its
 * elements. at() returns null past the end, insertAt past the end appends, and find compares with
 * the element's operator==. Tracked counts live instances, so any delete too many or too few shows
 * in the count.
 */
#include "base/Vector.h"

#include <gtest/gtest.h>

namespace zav {
namespace {

// Counts its live instances so that ownership mistakes show.
struct Tracked : AObject {
    explicit Tracked(int v) : value(v) { ++alive; }
    ~Tracked() override { --alive; }
    bool operator==(const Tracked& other) const { return value == other.value; }
    int value;
    // Shared by every test, so tests that check it first reset it to 0.
    static inline int alive = 0;
};

TEST(Vector, IndexesAtOrPastTheCountYieldNothing)
{
    Vector<Tracked> v(true);
    EXPECT_EQ(v.at(0), nullptr);
    v.append(new Tracked(1));
    EXPECT_NE(v.at(0), nullptr);
    EXPECT_EQ(v.at(1), nullptr);
    // The largest index is null too, not taken as an offset from the end.
    EXPECT_EQ(v.at(static_cast<std::size_t>(-1)), nullptr);
}

TEST(Vector, InsertAtZeroIsTheFrontAndPastTheEndAppends)
{
    Vector<Tracked> v(true);
    v.append(new Tracked(2));
    v.insertAt(0, new Tracked(1));
    v.insertAt(99, new Tracked(4));
    // Applied to the list 1, 2, 4, index 2 places 3 before 4, giving 1 to 4 in order.
    v.insertAt(2, new Tracked(3));
    ASSERT_EQ(v.count(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(v.at(static_cast<std::size_t>(i))->value, i + 1);
}

TEST(Vector, FindUsesTheElementsEquality)
{
    Vector<Tracked> v(true);
    v.append(new Tracked(7));
    v.append(new Tracked(8));
    // Matches a temporary by value and returns its index, or -1 when nothing is equal.
    EXPECT_EQ(v.find(Tracked(8)), 1);
    EXPECT_EQ(v.find(Tracked(9)), -1);
}

TEST(Vector, AnOwningVectorDeletesWhatItRemovesClearsOrStillHolds)
{
    Tracked::alive = 0;
    {
        Vector<Tracked> v(true);
        for (int i = 0; i < 5; ++i)
            v.append(new Tracked(i));
        v.removeAt(0);
        EXPECT_EQ(Tracked::alive, 4);
        EXPECT_TRUE(v.remove(v.at(0)));
        EXPECT_EQ(Tracked::alive, 3);
        // An index past the end removes and deletes nothing.
        v.removeAt(10);
        EXPECT_EQ(Tracked::alive, 3);
    }
    // Destroying the owning vector deletes the three elements it still held.
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Vector, ANonOwningVectorOnlyForgets)
{
    Tracked::alive = 0;
    // These live on the stack, so a non-owning vector must not delete them; a count below 2 would
    // show a wrong delete.
    Tracked a(1), b(2);
    {
        Vector<Tracked> v(false);
        v.append(&a);
        v.append(&b);
        v.removeAt(0);
        v.clear();
        EXPECT_TRUE(v.empty());
    }
    EXPECT_EQ(Tracked::alive, 2);
    // Removing an element the vector does not hold returns false.
    EXPECT_FALSE(Vector<Tracked>().remove(&a));
}

}  // namespace
}  // namespace zav
