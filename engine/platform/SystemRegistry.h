// HSystemRegistry: the per-user settings store of named byte values, used in
// short cycles of open, get or set, close; getSystemRegistry is the one store.
#pragma once

class HSystemRegistry {
public:
	virtual bool open(void* context, const char* company, const char* product) = 0; // reads the file
	virtual bool close() = 0;                                                       // writes the file back
	virtual bool getString(const char* key, char* buffer, int size) = 0;
	virtual bool setValue(const char* key, const void* data, int length) = 0;
	virtual bool getValue(const char* key, void* buffer, int maxLength, int* outLength) = 0;
	virtual bool setValueInt(const char* key, const void* data, int length) = 0;
	virtual ~HSystemRegistry() {}
};

HSystemRegistry* getSystemRegistry(); // made on first use, closed at exit
