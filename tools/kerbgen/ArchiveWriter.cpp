#include "tools/kerbgen/ArchiveWriter.h"

#include <cstdio>

#include <zip.h>

// Every member carries the same DOS time stamp: 2024-01-01 00:00:00.
static const zip_uint16_t FIXED_DOS_TIME = 0;
static const zip_uint16_t FIXED_DOS_DATE = ((2024 - 1980) << 9) | (1 << 5) | 1;

static bool s_isPrecompressed(const std::string& name) {
	auto endsWith = [&](const char* ext) {
		size_t n = std::char_traits<char>::length(ext);
		return name.size() >= n && name.compare(name.size() - n, n, ext) == 0;
	};
	return endsWith(".jpg") || endsWith(".ogg");
}

bool writeArchive(const std::string& path, const std::vector<GenFile>& files, std::string& error) {
	std::remove(path.c_str());
	int    zerr = 0;
	zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
	if (!za) {
		zip_error_t ze;
		zip_error_init_with_code(&ze, zerr);
		error = "cannot create '" + path + "': " + zip_error_strerror(&ze);
		zip_error_fini(&ze);
		return false;
	}
	for (const GenFile& f : files) {
		// The buffers stay alive until zip_close, so libzip need not copy them.
		zip_source_t* src = zip_source_buffer(za, f.data.data(), f.data.size(), 0);
		zip_int64_t   idx = src ? zip_file_add(za, f.name.c_str(), src, ZIP_FL_ENC_GUESS) : -1;
		if (idx < 0) {
			if (src) {
				zip_source_free(src);
			}
			error = "cannot add '" + f.name + "': " + zip_strerror(za);
			zip_discard(za);
			return false;
		}
		zip_uint64_t i = zip_uint64_t(idx);
		// Pictures and sounds that are already compressed gain nothing from
		// deflate; storing them keeps start-up decoding cheap.
		if (zip_set_file_compression(za, i, s_isPrecompressed(f.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
			zip_file_set_dostime(za, i, FIXED_DOS_TIME, FIXED_DOS_DATE, 0) != 0 ||
			zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
			error = "cannot set up '" + f.name + "': " + zip_strerror(za);
			zip_discard(za);
			return false;
		}
	}
	if (zip_close(za) != 0) {
		error = "cannot write '" + path + "': " + zip_strerror(za);
		zip_discard(za);
		return false;
	}
	return true;
}
