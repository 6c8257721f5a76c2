/*
 * Checks the process-wide class registry, a singly linked list of class records starting at
 * HClassDescriptor::s_classList and chained by m_pNext, with HClassDescriptor::s_classCount as its
 * expected length. registryIsSound walks that list once, looking for a loop, a nameless record, a
 * name registered twice or a count that disagrees with the list. registryHolds and
 * registryAgreesWith both compare a table of expected classes with what findClass returns, and
 * share s_checkClasses. The first needs every listed class to be registered; the second skips the
 * ones that are not.
 */
#include "tests/support/RegistryCheck.h"

#include "engine/core/ClassDescriptor.h"
#include "engine/core/StringUtils.h"

#include <cstring>

const std::vector<ExpectedClass> kSystemClasses = {
	{ "HObject", nullptr },
	{ "HContainerNode", "HObject" },
	{ "HObjectList", "HObject" },
	{ "HObjectStack", "HObject" },
	{ "HFile", "HObject" },
	{ "HStandardFile", "HFile" },
	{ "HZIPFile", "HFile" },
	{ "HImage", "HObject" },
	{ "QVControlDelegate", "UIRenderDelegate" },
	{ "QVDialog", "HObject" },
	{ "QVDialogItem", "HObject" },
	{ "QVDialogItemButton", "QVDialogItem" },
	{ "QVDialogItemProgressBar", "QVDialogItem" },
	{ "QVDialogItemTextLine", "QVDialogItem" },
	{ "QVDialogItemSlider", "QVDialogItem" },
	{ "QVSprite", "HObject" },
	{ "UIControl", "HObject" },
	{ "UIManager", "HObject" },
};

::testing::AssertionResult registryIsSound() {
	// Counting the steps bounds the walk: with a count of 3 and a list whose third record points
	// back to the first, the fourth step fails here instead of looping for ever.
	uint32_t walked = 0;
	for (const HClassDescriptor* d = HClassDescriptor::s_classList; d; d = d->m_pNext) {
		if (++walked > HClassDescriptor::s_classCount)
			return ::testing::AssertionFailure() << "the registry list is longer than its count ("
												 << HClassDescriptor::s_classCount << "): it loops";
		if (!d->m_szName || !*d->m_szName)
			return ::testing::AssertionFailure() << "a class record has no name";
		// Each name is compared, ignoring case, with every later one, so "HFile" and "hfile" count
		// as the same class; later nameless records are skipped here and reported when the walk
		// reaches them.
		for (const HClassDescriptor* e = d->m_pNext; e; e = e->m_pNext)
			if (e->m_szName && stringCompareNoCase(d->m_szName, e->m_szName) == 0)
				return ::testing::AssertionFailure() << "class " << d->m_szName << " is registered twice";
	}
	// Reached only when the list ended early, so walked is below the count.
	if (walked != HClassDescriptor::s_classCount)
		return ::testing::AssertionFailure()
				<< "the registry holds " << walked << " records but counts " << HClassDescriptor::s_classCount;
	return ::testing::AssertionSuccess();
}

static ::testing::AssertionResult s_checkClasses(const std::vector<ExpectedClass>& classes, bool allNeeded) {
	for (const ExpectedClass& c : classes) {
		const HClassDescriptor* d = findClass(c.name);
		// Only registryAgreesWith passes allNeeded false, so a missing class is skipped there and
		// fails registryHolds.
		if (!d && !allNeeded)
			continue;
		if (!d)
			return ::testing::AssertionFailure() << "class " << c.name << " is not registered";
		// strcmp makes the name check case-sensitive, whatever kind of match findClass made.
		if (std::strcmp(d->m_szName, c.name) != 0)
			return ::testing::AssertionFailure() << "class " << c.name << " is registered as " << d->m_szName;
		// Both bases must be null (a root class), or both set and equal; a root on one side and a
		// named base on the other fails.
		const bool parentsMatch = (!d->m_szParentName && !c.parentName) ||
				(d->m_szParentName && c.parentName && std::strcmp(d->m_szParentName, c.parentName) == 0);
		if (!parentsMatch)
			return ::testing::AssertionFailure()
					<< "class " << c.name << " has base " << (d->m_szParentName ? d->m_szParentName : "(none)")
					<< ", expected " << (c.parentName ? c.parentName : "(none)");
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult registryHolds(const std::vector<ExpectedClass>& classes) {
	return s_checkClasses(classes, true);
}

::testing::AssertionResult registryAgreesWith(const std::vector<ExpectedClass>& classes) {
	return s_checkClasses(classes, false);
}
