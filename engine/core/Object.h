// Root of the engine's classes: a serial id, a hand-managed reference count
// and the class record behind isKindOf.
#pragma once

#include "engine/core/ClassDescriptor.h"

#include <cstdint>

class HObject {
public:
	HObject();
	virtual const HClassDescriptor* getClass() const;
	virtual ~HObject();
	virtual HObject* clone() const; // null: no class copies itself
	virtual char*    getClassName(char* buffer, int size) const;
	virtual int      getRefCount() const;
	virtual int      addRef();     // the new count
	virtual int      release();    // the new count; never deletes
	virtual uint32_t hash() const; // class-name hash + id

	bool        isClass(const HClassDescriptor* descriptor) const;
	bool        isKindOf(const HClassDescriptor* descriptor) const;
	const char* getClassNameString() const;
	const char* getParentClassName() const;
	int32_t     getId() const { return m_iId; }

	static HClassDescriptor s_classDescriptor;

private:
	HObject(const HObject&) = delete;
	HObject& operator=(const HObject&) = delete;

	int32_t m_iId;
	int32_t m_iRefCount;
};
