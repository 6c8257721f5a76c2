// The loader chosen by the file name.
#include "engine/image/ImageLoaderProxy.h"

#include <cstring>

#include "engine/core/Messages.h"
#include "engine/image/Image.h"
#include "engine/image/JPGLoader.h"
#include "engine/image/PNGLoader.h"
#include "engine/image/TGALoader.h"

HImageLoader* HImageLoaderProxy::createLoaderFor(const char* name) {
	if (!name) {
		return nullptr;
	}
	// Matched with strstr, so the extension may stand anywhere in the name, not only at its end.
	if (strstr(name, ".png")) {
		return new HPNGLoader();
	}
	if (strstr(name, ".jpg") || strstr(name, ".jpeg")) {
		return new HJPGLoader();
	}
	if (strstr(name, ".tga")) {
		return new HTGALoader();
	}
	debugPrint("HImageLoaderProxy::load - unknown file type for file '%s'", name);
	return nullptr;
}

// The concrete loader's destructor frees nothing, so a taken image outlives it.
bool HImageLoaderProxy::m_takeFrom(HImageLoader* loader, bool loaded) {
	// On success the proxy takes the decoded image pointer before the loader is deleted; on
	// failure the loader's own image is unloaded first.
	if (loaded) {
		m_pImage = loader->getImage();
	} else {
		loader->unload();
	}
	delete loader;
	return loaded;
}

bool HImageLoaderProxy::load(HFileSystem* fileSystem, const char* name) {
	unload();
	HImageLoader* loader = createLoaderFor(name);
	// The chosen loader's load reads the file itself and calls its own loadFromMemory; an
	// unmatched name returns false with no image held.
	return loader ? m_takeFrom(loader, loader->load(fileSystem, name)) : false;
}

bool HImageLoaderProxy::loadFromMemory(const uint8_t* data, size_t size, const char* name) {
	unload();
	HImageLoader* loader = createLoaderFor(name);
	return loader ? m_takeFrom(loader, loader->loadFromMemory(data, size, name)) : false;
}
