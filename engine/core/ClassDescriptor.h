// The class record of the engine's object model and the process-wide
// registry of them, filled before main and searched by name.
#pragma once

#include <cstdint>

class HClassDescriptor {
public:
	HClassDescriptor* m_pNext;        // next record in the registry list
	const char*       m_szName;       // "HObject"
	const char*       m_szParentName; // null for a root class

	const HClassDescriptor* getParent() const; // null for a root or an unregistered parent
	bool                    isKindOf(const HClassDescriptor* other) const;

	static HClassDescriptor* s_classList; // head of the registry, null at load time
	static uint32_t          s_classCount;
};

const HClassDescriptor* findClass(const char* name); // case-insensitive, null when unknown
void                    registerClass(HClassDescriptor* descriptor);

// Pushes one class record on the registry from a static initialiser.
struct HClassRegistrar {
	explicit HClassRegistrar(HClassDescriptor* descriptor) { registerClass(descriptor); }
};

// H_DECLARE_CLASS goes into the body of a class derived from HObject;
// H_DEFINE_CLASS(cls, "Parent") into its source file, which registers it.
#define H_DECLARE_CLASS(cls)                                                                                           \
public:                                                                                                                \
	static HClassDescriptor s_classDescriptor;                                                                         \
	const HClassDescriptor* getClass() const override {                                                                \
		return &s_classDescriptor;                                                                                     \
	}

#define H_DEFINE_CLASS(cls, parentName)                                                                                \
	HClassDescriptor       cls::s_classDescriptor = { nullptr, #cls, parentName };                                     \
	static HClassRegistrar s_registrar_##cls(&cls::s_classDescriptor)
