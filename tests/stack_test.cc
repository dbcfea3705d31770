/*
 * Checks a stack's last-in, first-out order, its answer when empty and its hold on storage,
 * looking into `elements` directly as well as through Push and Pop.
 */
#include "stack/stack.h"

#include <gtest/gtest.h>

#include <string>

namespace tinct {
namespace {

TEST(StackTest, PopsInReverseOrderOfPushes) {
  struct Case {
    std::size_t capacity;
    std::vector<std::string> pushes;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {0, {"a", "b", "c"}},  // grows from nothing
      {3, {"a", "b", "c"}},
      {2, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},  // beyond the reserve
  };
  for (const auto& c : cases) {
    auto s = NewStack<std::string>(c.capacity);
    // A lower bound only, as a reserve may allocate more than was asked for.
    EXPECT_GE(s.elements.capacity(), c.capacity);
    for (const auto& el : c.pushes) s.Push(el);
    for (auto it = c.pushes.rbegin(); it != c.pushes.rend(); ++it) {
      auto [el, ok] = s.Pop();
      EXPECT_TRUE(ok);
      EXPECT_EQ(el, *it);
    }
    // Empty, again and again: the empty value and false, the stack unchanged.
    for (int i = 0; i < 3; ++i) {
      auto [el, ok] = s.Pop();
      EXPECT_FALSE(ok);
      EXPECT_EQ(el, "");
      EXPECT_TRUE(s.elements.empty());
    }
  }
}

TEST(StackTest, StorageStaysAllocatedAfterPops) {
  auto s = NewStack<int>(4);
  for (int i = 0; i < 4; ++i) s.Push(i);
  // Taken after the pushes, so that growth during them cannot fail the comparison below.
  std::size_t capacity = s.elements.capacity();
  // Only the flag can end this: 0, pushed first and popped last, is an element too.
  while (s.Pop().second) {
  }
  EXPECT_EQ(s.elements.capacity(), capacity);
}

}  // namespace
}  // namespace tinct
