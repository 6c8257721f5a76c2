// HFile: one open file lent by its owner (a file system); read, write and
// rewind it, and hand it back with close. The owner keeps the object, never
// the caller.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

class HFile;

// What lends files out and takes them back.
class HFileOwner {
protected:
	friend class HFile;
	virtual ~HFileOwner() = default;
	virtual void m_closeFile(HFile* file) = 0; // only through HFile::close
};

class HFile : public HObject {
	H_DECLARE_CLASS(HFile)

public:
	enum {
		MODE_READ = 0,
		MODE_WRITE = 1,
		NAME_SIZE = 1024 // bytes of the name field, terminator included
	};

	HFile();
	~HFile() override; // never closes the stream

	virtual int32_t     read(void* buffer, int32_t length) = 0;        // bytes delivered; 0 for length <= 0
	virtual int32_t     write(const void* buffer, int32_t length) = 0; // bytes written; 0 for length <= 0
	virtual int         rewind() = 0;                                  // 1 when back at the start
	virtual void        flush() {}
	virtual void        close();                            // hands the file back to its owner
	virtual int32_t     getSize() const { return m_iSize; } // 0 for a file opened for writing
	virtual const char* getName() const { return m_szName; }
	// The most bytes a read can deliver, as far as the file can tell without
	// reading: its size, unless where it is stored cannot hold that many.
	virtual int32_t getSizeLimit() const { return m_iSize; }

	// What a file system fills in when it lends the file out.
	bool        setName(const char* name); // false, name emptied, when it does not fit
	void        setMode(int32_t mode) { m_iMode = mode; }
	int32_t     getMode() const { return m_iMode; }
	void        setSize(int32_t size) { m_iSize = size; }
	void        setOwner(HFileOwner* owner) { m_pOwner = owner; }
	HFileOwner* getOwner() const { return m_pOwner; }
	void        setHandle(void* handle) { m_pHandle = handle; }
	void*       getHandle() const { return m_pHandle; }

protected:
	int32_t     m_iMode;
	char        m_szName[NAME_SIZE];
	int32_t     m_iSize;
	HFileOwner* m_pOwner;
	void*       m_pHandle; // null while the slot is free
};
