// HUnixSystemRegistry: the settings store over one binary file,
// $HOME/.orvalis/registry_<company>_<product>, rewritten whole on close.
#pragma once

#include "engine/platform/SystemRegistry.h"

struct HRegistryEntry;

class HUnixSystemRegistry : public HSystemRegistry {
public:
	HUnixSystemRegistry();
	~HUnixSystemRegistry() override;

	bool open(void* context, const char* company, const char* product) override;
	bool close() override;
	bool getString(const char* key, char* buffer, int size) override;
	bool setValue(const char* key, const void* data, int length) override;
	bool getValue(const char* key, void* buffer, int maxLength, int* outLength) override;
	bool setValueInt(const char* key, const void* data, int length) override;

	const char* getPath() const { return m_pPath; } // null while closed

private:
	HUnixSystemRegistry(const HUnixSystemRegistry&) = delete;
	HUnixSystemRegistry& operator=(const HUnixSystemRegistry&) = delete;

	HRegistryEntry* m_find(const char* key) const;
	void            m_freeEntries();
	void            m_forget(); // entries and path: nothing is written at the next close
	bool            m_writeFile();

	HRegistryEntry* m_pHead;    // most recently added keys first
	char*           m_pPath;    // null while closed
	bool            m_bDamaged; // the file read last ended in damage
};
