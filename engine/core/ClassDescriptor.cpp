// Class records and the process-wide registry that finds them by name.
#include "engine/core/ClassDescriptor.h"

#include "engine/core/StringUtils.h"

// Both are zero before any static initialiser runs, so the order in which
// translation units register their classes cannot matter.
HClassDescriptor* HClassDescriptor::s_classList = nullptr;
uint32_t          HClassDescriptor::s_classCount = 0;

void registerClass(HClassDescriptor* descriptor) {
	if (!descriptor)
		return;
	// A record pushed twice would link the list into a loop.
	for (const HClassDescriptor* d = HClassDescriptor::s_classList; d; d = d->m_pNext)
		if (d == descriptor)
			return;
	descriptor->m_pNext = HClassDescriptor::s_classList;
	HClassDescriptor::s_classList = descriptor;
	++HClassDescriptor::s_classCount;
}

const HClassDescriptor* findClass(const char* name) {
	if (!name)
		return nullptr;
	for (const HClassDescriptor* d = HClassDescriptor::s_classList; d; d = d->m_pNext)
		if (d->m_szName && stringCompareNoCase(d->m_szName, name) == 0)
			return d;
	return nullptr;
}

const HClassDescriptor* HClassDescriptor::getParent() const {
	if (!m_szParentName)
		return nullptr;
	return findClass(m_szParentName);
}

bool HClassDescriptor::isKindOf(const HClassDescriptor* other) const {
	if (!other)
		return false;
	// A chain longer than the registry has classes can only be a loop made
	// by a mistyped base-class name; stop there rather than walk for ever.
	uint32_t steps = 0;
	for (const HClassDescriptor* d = this; d; d = d->getParent()) {
		if (d == other)
			return true;
		if (++steps > s_classCount)
			return false;
	}
	return false;
}
