#include "utilities/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/integer_list.h"
#include "utilities/message_interface.h"

namespace halvex {
namespace {

TEST(NodeTest, SiblingsAndIndexes) {
    TNode root;
    TNode* a = root.AddChild();
    TNode* b = root.AddChild();
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.FirstChild(), a);
    EXPECT_EQ(a->Parent(), &root);
    EXPECT_EQ(a->NextSibling(), b);
    EXPECT_EQ(b->NextSibling(), nullptr);
    EXPECT_EQ(root.NextSibling(), nullptr);
    EXPECT_EQ(root.IndexOf(b), 1);
    EXPECT_EQ(root.IndexOf(&root), -1);
    EXPECT_EQ(root.NextSiblingOf(&root), nullptr);
    EXPECT_EQ(a->FirstChild(), nullptr);
    EXPECT_EQ(root.Child(1), b);
    try {
        root.Child(2);
        FAIL();
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "TNode: Data out of range");
    }
    EXPECT_THROW(root.Child(-1), ERangeError);
}

TEST(NodeTest, DestroyingVisitsChildrenBeforeParents) {
    std::vector<std::string> order;
    int names = 0;
    {
        auto root = std::make_unique<TNode>();
        static const char* kNames[] = {"root", "a", "b", "a1"};
        root->SetData(const_cast<char*>(kNames[names++]));
        root->OnDestroy = [&](TNode* sender) { order.push_back(static_cast<const char*>(sender->GetData())); };
        TNode* a = root->AddChild();  // takes over the handler
        a->SetData(const_cast<char*>(kNames[names++]));
        root->AddChild()->SetData(const_cast<char*>(kNames[names++]));
        a->AddChild()->SetData(const_cast<char*>(kNames[names++]));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a", "b", "root"}));
}

TEST(NodeTest, ConstructingUnderAParentDoesNotAdopt) {
    TNode root;
    int calls = 0;
    root.OnDestroy = [&](TNode*) { ++calls; };
    {
        TNode loose(&root);
        EXPECT_EQ(root.ChildCount(), 0);
        EXPECT_EQ(loose.NextSibling(), nullptr);
    }
    EXPECT_EQ(calls, 1);
    root.AddChild();
    root.Clear();
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(calls, 2);
}

TEST(IntegerListTest, AddIndexOfAndDelete) {
    TIntegerList list;
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(7), 1);
    EXPECT_EQ(list.Add(5), 2);
    EXPECT_EQ(list.IndexOf(5), 0);
    EXPECT_EQ(list.IndexOf(9), -1);
    list.Delete(0);
    EXPECT_EQ(list.GetItem(0), 7);
    EXPECT_EQ(list.IndexOf(5), 1);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(IntegerListTest, OutOfRange) {
    TIntegerList list;
    list.Add(1);
    for (int index : {-1, 1, 1000}) {
        for (bool del : {false, true}) {
            try {
                if (del)
                    list.Delete(index);
                else
                    list.GetItem(index);
                ADD_FAILURE() << index;
            } catch (const ERangeError& e) {
                EXPECT_EQ(e.Message(), "TIntegerList: Data out of range");
            }
        }
    }
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.ClassName(), "TIntegerList");
}

TEST(MessageSinkTest, DropsEverything) {
    std::shared_ptr<IMessageReporter> sink = std::make_shared<TMessageSink>();
    sink->AddMessage("x");
    sink->AddMessages({"a", "b"});
    sink->ShowIfNotEmpty();
    sink->KeepOnClose();
    sink->ClearMessages();
    SUCCEED();
}

}  // namespace
}  // namespace halvex
