/*
 * Checks the engine's object base and its class registry: object ids and reference counts, bounded
 * class-name copies, name hashes, and the kind and class checks. H_DEFINE_CLASS gives each test
 * class a record holding its name and the name of its base. Every kind check walks those base
 * names through the registry by case-insensitive lookup, not through C++ inheritance. The test
 * classes set up each case that walk must handle: a registered chain, a class that inherits its
 * base's record, a base name no class registers, and two records naming each other. The id test
 * depends on objects being built one after another, since ids come from one shared counter.
 */
#include "engine/core/Object.h"
#include "engine/core/ObjectListNode.h"
#include "engine/core/StringUtils.h"
#include "tests/support/RegistryCheck.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Test-local classes: a registered branch, a class without a record of its
// own, and one whose base name no class registers.
class TestItem : public HObject {
	H_DECLARE_CLASS(TestItem)
};

class TestButton : public TestItem {
	H_DECLARE_CLASS(TestButton)
};

// Without H_DECLARE_CLASS this class has no record of its own, so its name and record come from
// TestButton.
class TestUnregisteredButton : public TestButton {}; // reports TestButton

class TestOrphan : public HObject {
	H_DECLARE_CLASS(TestOrphan)
};

// Two records naming each other as base, as a typo in a base name can do.
class TestLoopA : public HObject {
	H_DECLARE_CLASS(TestLoopA)
};

class TestLoopB : public HObject {
	H_DECLARE_CLASS(TestLoopB)
};

} // namespace

H_DEFINE_CLASS(TestItem, "HObject");
H_DEFINE_CLASS(TestButton, "TestItem");
// findClass finds no record under this base name, so every walk from TestOrphan ends at its own
// record.
H_DEFINE_CLASS(TestOrphan, "TestRenderDelegate");
// Each of these names the other as base, although both derive from HObject in C++.
H_DEFINE_CLASS(TestLoopA, "TestLoopB");
H_DEFINE_CLASS(TestLoopB, "TestLoopA");

namespace {

// Ids come from one counter and the deleted object's id is not handed out again, so the next two
// objects, of any class, get id + 1 and id + 2.
TEST(ObjectIdentity, IdsCountUpAndAreNeverReused) {
	HObject*      first = new HObject;
	const int32_t id = first->getId();
	EXPECT_GE(id, 1);
	delete first;
	HObject    second;
	TestButton third;
	EXPECT_EQ(second.getId(), id + 1);
	EXPECT_EQ(third.getId(), id + 2);
}

// release keeps counting below zero without stopping there or deleting the object, which lives on
// the stack here.
TEST(ObjectRefCount, StartsAtZeroAndHasNoFloor) {
	HObject object;
	EXPECT_EQ(object.getRefCount(), 0);
	EXPECT_EQ(object.addRef(), 1);
	EXPECT_EQ(object.addRef(), 2);
	EXPECT_EQ(object.release(), 1);
	EXPECT_EQ(object.release(), 0);
	EXPECT_EQ(object.release(), -1);
	EXPECT_EQ(object.getRefCount(), -1);
}

TEST(ObjectClass, CloneGivesNullAndLeavesTheObject) {
	TestButton button;
	button.addRef();
	// clone on this class returns nullptr, and the test checks that the ref count and class are
	// left as they were.
	EXPECT_EQ(button.clone(), nullptr);
	EXPECT_EQ(button.getRefCount(), 1);
	EXPECT_TRUE(button.isClass(&TestButton::s_classDescriptor));
}

TEST(ObjectClass, ClassNameIsCopiedBounded) {
	HObject object;
	char    buffer[8];
	std::memset(buffer, 'x', sizeof(buffer));
	// Size 4 copies three characters plus the terminator and leaves buffer[4] as it was.
	EXPECT_STREQ(object.getClassName(buffer, 4), "HOb");
	EXPECT_EQ(buffer[4], 'x');
	EXPECT_STREQ(object.getClassName(buffer, sizeof(buffer)), "HObject");

	char untouched[4] = { 'a', 'b', 'c', '\0' };
	// A size of zero or below writes nothing and returns the buffer unchanged.
	EXPECT_EQ(object.getClassName(untouched, 0), untouched);
	EXPECT_EQ(object.getClassName(untouched, -3), untouched);
	EXPECT_STREQ(untouched, "abc");
}

TEST(ObjectClass, ClassWithoutRecordReportsNearestBase) {
	TestUnregisteredButton object;
	char                   buffer[32];
	EXPECT_STREQ(object.getClassName(buffer, sizeof(buffer)), "TestButton");
	EXPECT_TRUE(object.isClass(&TestButton::s_classDescriptor));

	HObjectListNode node;
	// HObjectListNode reports HContainerNode as its class and HObject as that class's base, not a
	// name of its own.
	EXPECT_STREQ(node.getClassNameString(), "HContainerNode");
	EXPECT_STREQ(node.getParentClassName(), "HObject");
}

TEST(ObjectClass, HashIsNameHashPlusId) {
	TestButton a;
	TestButton b;
	// h = h * 31 + byte over "testbutton", worked out apart from the code:
	// the class name's hash is 0x80A33644 whatever the case of the name.
	EXPECT_EQ(a.hash(), 0x80A33644u + static_cast<uint32_t>(a.getId()));
	// Both objects share the name hash, so the difference of their hashes equals the difference of
	// their ids, modulo 2^32.
	EXPECT_EQ(b.hash() - a.hash(), static_cast<uint32_t>(b.getId() - a.getId()));
}

// One row: the object, the record asked about, and the expected isKindOf and isClass answers.
struct KindCase {
	const HObject*          object;
	const HClassDescriptor* wanted;
	bool                    kindOf;
	bool                    isClass;
};

TEST(ObjectKind, WalksBaseNamesThroughTheRegistry) {
	HObject                plain;
	TestItem               item;
	TestButton             button;
	TestUnregisteredButton unregistered;
	TestOrphan             orphan;

	// isClass holds only for the exact record, isKindOf also for any record the base-name walk
	// reaches, and a null record gives false for both.
	const KindCase cases[] = {
		{ &button, &TestButton::s_classDescriptor, true, true },
		{ &button, &TestItem::s_classDescriptor, true, false },
		{ &button, &HObject::s_classDescriptor, true, false },
		{ &item, &TestButton::s_classDescriptor, false, false },
		{ &plain, &TestItem::s_classDescriptor, false, false },
		{ &unregistered, &TestItem::s_classDescriptor, true, false },
		{ &orphan, &TestOrphan::s_classDescriptor, true, true },
		{ &orphan, &HObject::s_classDescriptor, false, false }, // base name not registered
		{ &button, nullptr, false, false },
		{ &plain, nullptr, false, false },
	};
	for (const KindCase& c : cases) {
		const char* wanted = c.wanted ? c.wanted->m_szName : "(null)";
		EXPECT_EQ(c.object->isKindOf(c.wanted), c.kindOf) << c.object->getClassNameString() << " kind of " << wanted;
		EXPECT_EQ(c.object->isClass(c.wanted), c.isClass) << c.object->getClassNameString() << " class " << wanted;
	}
}

// From TestLoopA the walk reaches TestLoopB and then TestLoopA again, and must stop there instead
// of looping; HObject is never reached even though both classes derive from it.
TEST(ObjectKind, LoopingBaseNamesEndTheWalk) {
	TestLoopA a;
	EXPECT_TRUE(a.isKindOf(&TestLoopB::s_classDescriptor));
	EXPECT_FALSE(a.isKindOf(&HObject::s_classDescriptor));
	EXPECT_FALSE(TestLoopB::s_classDescriptor.isKindOf(&TestItem::s_classDescriptor));
}

// Lookup folds case; an empty name, a null name and a name no class registers all find nothing.
TEST(Registry, FindClassIgnoresCase) {
	EXPECT_EQ(findClass("hobject"), &HObject::s_classDescriptor);
	EXPECT_EQ(findClass("TESTBUTTON"), &TestButton::s_classDescriptor);
	EXPECT_EQ(findClass("TestRenderDelegate"), nullptr);
	EXPECT_EQ(findClass(""), nullptr);
	EXPECT_EQ(findClass(nullptr), nullptr);
}

TEST(Registry, ParentsResolveByName) {
	EXPECT_EQ(TestButton::s_classDescriptor.getParent(), &TestItem::s_classDescriptor);
	EXPECT_EQ(HObject::s_classDescriptor.getParent(), nullptr);
	// getParent resolves the base name through the registry, so an unregistered base name gives
	// nullptr just as HObject does, which names no base.
	EXPECT_EQ(TestOrphan::s_classDescriptor.getParent(), nullptr);
}

// Registering a record already in the list, or null, leaves the count as it was.
TEST(Registry, RegisteringTwiceKeepsTheListSound) {
	const uint32_t before = HClassDescriptor::s_classCount;
	registerClass(&TestItem::s_classDescriptor);
	registerClass(nullptr);
	EXPECT_EQ(HClassDescriptor::s_classCount, before);
	EXPECT_TRUE(registryIsSound());
}

TEST(Registry, EngineCoreClassesAreRegistered) {
	EXPECT_TRUE(registryIsSound());
	// registryHolds needs every listed name registered with exactly that base; a wrong base or an
	// absent name fails it.
	EXPECT_TRUE(registryHolds({
			{ "HObject", nullptr },
			{ "HContainerNode", "HObject" },
			{ "HObjectList", "HObject" },
			{ "HObjectStack", "HObject" },
			{ "TestButton", "TestItem" },
	}));
	EXPECT_FALSE(registryHolds({ { "TestButton", "HObject" } }));
	EXPECT_FALSE(registryHolds({ { "NoSuchClass", "HObject" } }));
}

TEST(Registry, LinkedClassesHaveTheirSystemBases) {
	// This program links every library of the project: whatever of the
	// system's classes is built so far must name the base it is known by.
	EXPECT_TRUE(registryAgreesWith(kSystemClasses));
	// registryAgreesWith passes over names that are not registered, but fails when a registered
	// name has another base.
	EXPECT_TRUE(registryAgreesWith({ { "NoSuchClass", "HObject" } }));
	EXPECT_FALSE(registryAgreesWith({ { "TestButton", "HObject" } }));
}

} // namespace
