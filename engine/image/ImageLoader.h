// HImageLoader: the picture loaders' interface. A loader reads one file of a
// file system whole into memory, decodes it and holds the image it made.
#pragma once

#include <cstddef>
#include <cstdint>

class HFileSystem;
class HImage;

class HImageLoader {
public:
	HImageLoader();
	virtual ~HImageLoader(); // frees nothing: unload or take the image first

	virtual bool    load(HFileSystem* fileSystem, const char* name);
	virtual void    unload();
	virtual HImage* getImage() const;

	// Decodes a whole file already in memory; name is for messages only.
	virtual bool loadFromMemory(const uint8_t* data, size_t size, const char* name) = 0;

protected:
	HImage* m_pImage;

private:
	HImageLoader(const HImageLoader&) = delete;
	HImageLoader& operator=(const HImageLoader&) = delete;
};
