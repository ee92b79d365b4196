/*
 * Pins down the order and the end pointers of the singly linked TList: Add puts an item at the
 * front, Append at the back, and head, tail and count must agree after each kind of removal. Items
 * are read back by following next from head, so a broken link shows as a wrong sequence.
 */
#include <gtest/gtest.h>

#include <tlist>
#include <vector>

namespace {

std::vector<int> Items(const TList<int> &l) {
  std::vector<int> out;
  for (TListNode<int> *n = l.head; n; n = n->next) out.push_back(n->item);
  return out;
}

TEST(TList, AddPushesAtTheFrontAndKeepsTheTail) {
  TList<int> l;
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  l.Add(1);
  EXPECT_EQ(l.head, l.tail);
  l.Add(2);
  l.Add(3);
  EXPECT_EQ(Items(l), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.tail->item, 1);
  EXPECT_EQ(l.tail->next, nullptr);
  EXPECT_EQ(l.Get(0), 3);
  EXPECT_EQ(l.Get(2), 1);
  l.Get(1) = 20;
  EXPECT_EQ(Items(l), (std::vector<int>{3, 20, 1}));
}

TEST(TList, AppendKeepsStoredOrder) {
  TList<int> l;
  l.Append(1);
  l.Append(2);
  l.Add(0);
  EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(l.tail->item, 2);
}

TEST(TList, RemoveFixesTailAndCursor) {
  TList<int> l;
  for (int i = 0; i < 4; ++i) l.Add(i);  // 3 2 1 0
  // Remove takes a value, not a position: 0 is the item at the tail. The cursor is put on that
  // same node because it would dangle if Remove did not clear it.
  l.cursor = l.tail;
  EXPECT_TRUE(l.Remove(0));
  EXPECT_EQ(l.tail->item, 1);
  EXPECT_EQ(l.cursor, nullptr);
  EXPECT_TRUE(l.Remove(3));
  EXPECT_FALSE(l.Remove(42));
  EXPECT_EQ(Items(l), (std::vector<int>{2, 1}));
  EXPECT_EQ(l.Count(), 2);
  EXPECT_TRUE(l.Contains(2));
  EXPECT_FALSE(l.Contains(3));
  l.Remove(2);
  l.Remove(1);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  l.Add(5);  // usable again after being emptied this way
  EXPECT_EQ(l.tail->item, 5);
}

TEST(TList, DeleteListEmptiesButLeavesItems) {
  int a = 1, b = 2;
  TList<int *> l;
  l.Add(&a);
  l.Add(&b);
  l.DeleteList();
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.head, nullptr);
  EXPECT_EQ(l.tail, nullptr);
  EXPECT_EQ(a + b, 3);  // the items are the caller's
  l.Add(&a);
  EXPECT_EQ(l.Get(0), &a);
  EXPECT_EQ(l.tail, l.head);
}

}  // namespace
