/*
 * Tests HObjectList and HObjectStack. A list holds HObject pointers in doubly linked nodes and can
 * take a class filter. The sequence table applies pushes, removes and clears, and after each step
 * s_listHolds walks the list from the head, checking every prev link, getPrev and getNext, the
 * tail and the contents in order. Lists and stacks never change an object's reference count and do
 * not delete objects: nodes go with the list, while objects outlive it.
 */
#include "engine/core/ObjectList.h"
#include "engine/core/ObjectStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestControl : public HObject {
	H_DECLARE_CLASS(TestControl)
};

// Declares no class record of its own, yet the filter below accepts it like a TestControl.
class TestButtonControl : public TestControl {};

} // namespace

// Registers TestControl with "HObject" as its parent class name.
H_DEFINE_CLASS(TestControl, "HObject");

namespace {

// The links of a list agree with each other and hold the given objects.
::testing::AssertionResult s_listHolds(const HObjectList& list, const std::vector<HObject*>& expected) {
	std::vector<HObject*> seen;
	HObjectListNode*      prev = nullptr;
	for (HObjectListNode* n = list.getHead(); n; n = n->getNext()) {
		if (n->getPrev() != prev)
			return ::testing::AssertionFailure() << "node " << seen.size() << " has a wrong prev link";
		if (list.getPrev(n) != n->getPrev() || list.getNext(n) != n->getNext())
			return ::testing::AssertionFailure() << "getPrev/getNext disagree with the links";
		seen.push_back(n->getObject());
		prev = n;
		// Stops one node past the expected length, so a list that loops back on itself still ends
		// the walk.
		if (seen.size() > expected.size() + 1)
			return ::testing::AssertionFailure() << "the list is longer than expected (or loops)";
	}
	if (list.getTail() != prev)
		return ::testing::AssertionFailure() << "getTail is not the last node";
	if (seen != expected)
		return ::testing::AssertionFailure()
				<< "the list holds " << seen.size() << " objects, expected " << expected.size() << " in another order";
	return ::testing::AssertionSuccess();
}

enum OpKind { kFront, kBack, kRemove, kClear };

struct Op {
	OpKind      kind;
	int         object; // index into the fixture's objects
	int         result; // pushFront/pushBack result, or the index of the follower of a removed node (-1 null)
	const char* after;  // the list afterwards, as object letters
};

struct Sequence {
	const char*     name;
	std::vector<Op> ops;
};

TEST(ObjectList, InvariantsHoldAfterEveryOperation) {
	// Objects are named a to d by index; the letters in after map back with *p - 'a'.
	HObject        objects[4]; // a, b, c, d
	const Sequence sequences[] = {
		{ "front pushes stack up", { { kFront, 0, 0, "a" }, { kFront, 1, 0, "ba" }, { kFront, 2, 0, "cba" } } },
		{ "back pushes append",
		  { { kBack, 0, 0, "a" }, { kBack, 1, 0, "ab" }, { kFront, 2, 0, "cab" }, { kBack, 3, 0, "cabd" } } },
		{ "remove head middle tail",
		  { { kBack, 0, 0, "a" },
			{ kBack, 1, 0, "ab" },
			{ kBack, 2, 0, "abc" },
			{ kBack, 3, 0, "abcd" },
			{ kRemove, 0, 1, "bcd" },
			{ kRemove, 2, 3, "bd" },
			{ kRemove, 3, -1, "b" },
			{ kRemove, 1, -1, "" } } },
		{ "remove absent",
		  { { kBack, 0, 0, "a" }, { kRemove, 1, -1, "a" }, { kRemove, 0, -1, "" }, { kRemove, 0, -1, "" } } },
		{ "remove takes the first of twins",
		  { { kBack, 0, 0, "a" },
			{ kBack, 1, 0, "ab" },
			{ kBack, 0, 0, "aba" },
			{ kRemove, 0, 1, "ba" },
			{ kRemove, 0, -1, "b" } } },
		{ "clear and reuse",
		  { { kBack, 0, 0, "a" },
			{ kFront, 1, 0, "ba" },
			{ kClear, 0, 0, "" },
			{ kClear, 0, 0, "" },
			{ kFront, 2, 0, "c" } } },
	};

	for (const Sequence& s : sequences) {
		// Each sequence starts from a fresh list, which must first check as empty.
		HObjectList list;
		EXPECT_TRUE(s_listHolds(list, {})) << s.name;
		int step = 0;
		for (const Op& op : s.ops) {
			HObject* object = &objects[op.object];
			switch (op.kind) {
				case kFront: EXPECT_EQ(list.pushFront(object), op.result) << s.name << " step " << step; break;
				case kBack: EXPECT_EQ(list.pushBack(object), op.result) << s.name << " step " << step; break;
				case kClear: list.clear(); break;
				case kRemove: {
					// remove returns the node after the one it took out. It returns null when it
					// took the tail or the object was absent, and an absent object leaves the list
					// unchanged.
					HObjectListNode* follower = list.remove(object);
					if (op.result < 0)
						EXPECT_EQ(follower, nullptr) << s.name << " step " << step;
					else {
						ASSERT_NE(follower, nullptr) << s.name << " step " << step;
						EXPECT_EQ(follower->getObject(), &objects[op.result]) << s.name << " step " << step;
					}
					break;
				}
			}
			std::vector<HObject*> expected;
			for (const char* p = op.after; *p; ++p)
				expected.push_back(&objects[*p - 'a']);
			EXPECT_TRUE(s_listHolds(list, expected)) << s.name << " step " << step;
			++step;
		}
	}
	for (HObject& o : objects)
		EXPECT_EQ(o.getRefCount(), 0); // lists never touch the objects
}

TEST(ObjectList, FilterRefusesOtherClassesOnPushFront) {
	HObject           plain;
	TestControl       control;
	TestButtonControl derived;
	HObjectList       list(&TestControl::s_classDescriptor);

	// With a filter, pushFront returns 1 and refuses objects of other classes and null, but
	// accepts a derived class.
	EXPECT_EQ(list.pushFront(&plain), 1);
	EXPECT_EQ(list.pushFront(nullptr), 1);
	EXPECT_TRUE(s_listHolds(list, {}));
	EXPECT_EQ(list.pushFront(&control), 0);
	EXPECT_EQ(list.pushFront(&derived), 0);
	EXPECT_TRUE(s_listHolds(list, { &derived, &control }));
	// pushBack takes whatever it is given.
	EXPECT_EQ(list.pushBack(&plain), 0);
	EXPECT_TRUE(s_listHolds(list, { &derived, &control, &plain }));
}

TEST(ObjectList, UnfilteredListTakesNull) {
	HObjectList list;
	// Without a filter, null is stored like any object, and remove(nullptr) takes it out again.
	EXPECT_EQ(list.pushFront(nullptr), 0);
	EXPECT_TRUE(s_listHolds(list, { nullptr }));
	EXPECT_EQ(list.remove(nullptr), nullptr);
	EXPECT_TRUE(s_listHolds(list, {}));
}

TEST(ObjectList, RemovingWhileWalkingVisitsTheRest) {
	HObject     objects[5];
	HObjectList list;
	for (HObject& o : objects)
		list.pushBack(&o);
	std::vector<HObject*> visited;
	for (HObjectListNode* n = list.getHead(); n;) {
		visited.push_back(n->getObject());
		// Walking by remove's return value visits every node, because each removal hands back the
		// next one.
		n = list.remove(n->getObject());
	}
	EXPECT_EQ(visited.size(), 5u);
	EXPECT_EQ(list.getHead(), nullptr);
	EXPECT_EQ(list.getNext(nullptr), nullptr);
	EXPECT_EQ(list.getPrev(nullptr), nullptr);
}

// An object whose bytes show whether anything wrote to or freed it.
class TestPayload : public HObject {
public:
	int32_t values[4] = { 11, 22, 33, 44 };
};

TEST(ObjectList, ObjectsOutliveTheList) {
	TestPayload*  object = new TestPayload;
	const int32_t id = object->getId();
	{
		HObjectList list;
		// The same object sits in three nodes; destroying the list frees those nodes but not the
		// object.
		list.pushBack(object);
		list.pushBack(object);
		list.pushFront(object);
	} // the nodes go with the list (LeakSanitizer reports any left), the object stays
	// Still whole (AddressSanitizer reports a read of a freed object) and
	// still usable in another list.
	EXPECT_EQ(object->getId(), id);
	EXPECT_EQ(std::vector<int32_t>(object->values, object->values + 4), (std::vector<int32_t>{ 11, 22, 33, 44 }));
	HObjectList again;
	again.pushBack(object);
	EXPECT_TRUE(s_listHolds(again, { object }));
	again.clear();
	delete object;
}

TEST(ObjectStack, PushPopPeekCount) {
	HObject      a, b, c;
	HObjectStack stack;
	EXPECT_EQ(stack.getCount(), 0);
	EXPECT_EQ(stack.pop(), nullptr);
	EXPECT_EQ(stack.peek(0), nullptr);
	// Null is refused with 1 and not counted.
	EXPECT_EQ(stack.push(nullptr), 1);
	EXPECT_EQ(stack.getCount(), 0);

	EXPECT_EQ(stack.push(&a), 0);
	EXPECT_EQ(stack.push(&b), 0);
	EXPECT_EQ(stack.push(&c), 0);
	EXPECT_EQ(stack.peek(0), &c);
	// peek counts down from the top: a negative depth gives the top, and a depth past the bottom
	// gives null.
	EXPECT_EQ(stack.peek(-5), &c);
	EXPECT_EQ(stack.peek(2), &a);
	EXPECT_EQ(stack.peek(3), nullptr);
	EXPECT_EQ(stack.getCount(), 3);
	EXPECT_EQ(stack.pop(), &c);
	EXPECT_EQ(stack.getCount(), 2);
	EXPECT_EQ(stack.peek(0), &b);
}

TEST(ObjectStack, TwinEntriesPopOneAtATime) {
	HObject      a, b;
	HObjectStack stack;
	stack.push(&a);
	stack.push(&b);
	stack.push(&a);
	EXPECT_EQ(stack.getCount(), 3);
	// Popping one of two identical entries leaves the other in place, with b between them.
	EXPECT_EQ(stack.pop(), &a);
	EXPECT_EQ(stack.getCount(), 2);
	EXPECT_EQ(stack.peek(0), &b);
	EXPECT_EQ(stack.peek(1), &a);
}

TEST(ObjectStack, FilterRefusesAndDestructorFreesEntries) {
	HObject     plain;
	TestControl control;
	auto*       stack = new HObjectStack(&TestControl::s_classDescriptor);
	EXPECT_EQ(stack->push(&plain), 1);
	EXPECT_EQ(stack->push(&control), 0);
	EXPECT_EQ(stack->push(&control), 0);
	EXPECT_EQ(stack->getCount(), 2);
	EXPECT_EQ(stack->getList()->getFilter(), &TestControl::s_classDescriptor);
	// Deleting a stack that still holds entries frees its nodes and leaves the objects' reference
	// counts unchanged.
	delete stack; // with entries left: the leak checker sees the nodes freed
	EXPECT_EQ(control.getRefCount(), 0);
}

TEST(ObjectStack, ClassesReportTheirRecords) {
	HObjectStack stack;
	HObjectList  list;
	EXPECT_STREQ(stack.getClassNameString(), "HObjectStack");
	EXPECT_STREQ(list.getClassNameString(), "HObjectList");
	// isKindOf follows the class records up to HObject.
	EXPECT_TRUE(stack.isKindOf(&HObject::s_classDescriptor));
}

} // namespace
