/*
 * Mounts a ZIP archive with the engine's ZIP file system and keeps each member's central directory
 * record, name and bytes, with a name index for lookups. get shares one instance of the build's
 * archive among all tests. load lists members in directory order, then reads each by name, and
 * sets m_ok only when every read succeeded. picture and decodePicture turn a member, or raw bytes,
 * into 32-bit RGBA through the engine's image loader.
 */
#include "tests/tools/GeneratedArchive.h"

#include "engine/core/File.h"
#include "engine/image/Image.h"
#include "engine/image/ImageLoaderProxy.h"
#include "tests/support/SpriteTable.h"

std::vector<std::string> tilePictureNames() {
	const std::vector<std::string>& table = spriteTableFiles();
	// Takes sprite table entries 46 up to 149, 104 names; the table must hold at least 150
	// entries.
	return std::vector<std::string>(table.begin() + 46, table.begin() + 150);
}

const GeneratedArchive& GeneratedArchive::get() {
	static GeneratedArchive archive;
	static bool             loaded = false;
	if (!loaded) {
		// The flag is set before loading, so a failed load is not retried; tests check ok() and
		// error().
		loaded = true;
		archive.load(std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz");
	}
	return archive;
}

GeneratedArchive::~GeneratedArchive() {
	if (m_mounted) {
		m_fs.shutdown();
	}
}

bool GeneratedArchive::load(const std::string& path) {
	// A second call on a mounted archive fails with the same message as a failed mount.
	if (m_mounted || !m_fs.init(path.c_str())) {
		m_error = "the ZIP file system cannot mount " + path;
		return false;
	}
	m_mounted = true;
	HZipArchive* za = m_fs.getArchive();
	// First the names and records of the central directory, in its order ...
	for (int rc = zipGoToFirstEntry(za); rc == ZR_OK; rc = zipGoToNextEntry(za)) {
		ArchiveMember m;
		char          name[256];
		// A bad record stops the load with m_ok still false; the file system stays mounted until
		// destruction.
		if (zipGetEntryInfo(za, &m.info, name, sizeof name, nullptr, 0, nullptr, 0) != ZR_OK) {
			m_error = "cannot read a central directory record";
			return false;
		}
		m.name = name;
		m_members.push_back(std::move(m));
	}
	// ... then every member read whole by name, as the game opens them.
	for (size_t i = 0; i < m_members.size(); ++i) {
		ArchiveMember& m = m_members[i];
		HFile*         f = m_fs.openFileForRead(m.name.c_str());
		if (!f) {
			m_error = "cannot open " + m.name;
			return false;
		}
		m.data.resize(size_t(f->getSize()));
		int32_t got = m.data.empty() ? 0 : f->read(m.data.data(), f->getSize());
		f->close();
		if (got != int32_t(m.data.size())) {
			m_error = "cannot read " + m.name + " whole (result " + std::to_string(got) + ")";
			return false;
		}
		// A name stored twice keeps the index of its later member.
		m_index[m.name] = i;
	}
	m_ok = true;
	return true;
}

const ArchiveMember* GeneratedArchive::find(const std::string& name) const {
	auto it = m_index.find(name);
	return it == m_index.end() ? nullptr : &m_members[it->second];
}

static bool s_fromImage(const HImage* image, DecodedPicture& out) {
	// Only 32-bit images are accepted; out gets 4 bytes per pixel, row by row from y = 0.
	if (!image || !image->getPixels() || image->getFormat() != IMAGE_FORMAT_32BIT) {
		return false;
	}
	out.width = image->getWidth();
	out.height = image->getHeight();
	out.rgba.resize(size_t(out.width) * out.height * 4);
	for (int y = 0; y < out.height; ++y) {
		for (int x = 0; x < out.width; ++x) {
			image->getPixelRGBA(x, y, &out.rgba[(size_t(y) * out.width + x) * 4]);
		}
	}
	return true;
}

bool GeneratedArchive::picture(const std::string& name, DecodedPicture& out) const {
	if (!m_ok || !find(name)) {
		return false;
	}
	HImageLoaderProxy loader;
	bool              ok = loader.load(&m_fs, name.c_str()) && s_fromImage(loader.getImage(), out);
	// unload runs whether or not the load succeeded.
	loader.unload();
	return ok;
}

bool decodePicture(const std::vector<uint8_t>& data, const std::string& name, DecodedPicture& out) {
	HImageLoaderProxy loader;
	bool ok = loader.loadFromMemory(data.data(), data.size(), name.c_str()) && s_fromImage(loader.getImage(), out);
	loader.unload();
	return ok;
}
