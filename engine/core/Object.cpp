// The root class: serial ids, reference counts and class queries.
#include "engine/core/Object.h"

#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"

// Zero before any constructor runs; unsigned so that it wraps, never overflows.
static uint32_t s_objectCounter = 0;

H_DEFINE_CLASS(HObject, nullptr);

HObject::HObject() : m_iId(static_cast<int32_t>(++s_objectCounter)), m_iRefCount(0) {
}

HObject::~HObject() {
}

const HClassDescriptor* HObject::getClass() const {
	return &s_classDescriptor;
}

HObject* HObject::clone() const {
	debugPrint("%s has not implemented clone()", getClassNameString());
	return nullptr;
}

char* HObject::getClassName(char* buffer, int size) const {
	if (!buffer || size <= 0)
		return buffer;
	return stringCopy(buffer, getClassNameString(), size);
}

int HObject::getRefCount() const {
	return m_iRefCount;
}

int HObject::addRef() {
	m_iRefCount = static_cast<int32_t>(static_cast<uint32_t>(m_iRefCount) + 1u);
	return m_iRefCount;
}

int HObject::release() {
	// No floor: owners read the count and decide for themselves.
	m_iRefCount = static_cast<int32_t>(static_cast<uint32_t>(m_iRefCount) - 1u);
	return m_iRefCount;
}

uint32_t HObject::hash() const {
	return stringHashNoCase(getClassNameString()) + static_cast<uint32_t>(m_iId);
}

bool HObject::isClass(const HClassDescriptor* descriptor) const {
	return getClass() == descriptor;
}

bool HObject::isKindOf(const HClassDescriptor* descriptor) const {
	return getClass()->isKindOf(descriptor);
}

const char* HObject::getClassNameString() const {
	return getClass()->m_szName;
}

const char* HObject::getParentClassName() const {
	return getClass()->m_szParentName;
}
