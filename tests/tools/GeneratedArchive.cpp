#include "tests/tools/GeneratedArchive.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <zip.h>

std::vector<uint8_t> readWholeFile(const std::string& path) {
	std::vector<uint8_t> out;
	FILE* f = fopen(path.c_str(), "rb");
	if (!f) {
		return out;
	}
	uint8_t buf[65536];
	size_t n;
	while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
		out.insert(out.end(), buf, buf + n);
	}
	fclose(f);
	return out;
}

std::vector<std::string> tilePictureNames() {
	std::vector<std::string> names;
	char buf[64];
	for (const char* k : { "red", "blue", "green", "yellow", "orange", "purple", "blocker", "wild", "bear",
	                       "cherries", "chocolate", "grapefruit", "lifesaver", "peppermint", "worm" }) {
		names.push_back(std::string("tile_") + k + ".tga");
	}
	for (const char* k : { "red", "blue", "green", "yellow", "orange", "purple", "blocker" }) {
		for (int f = 0; f <= 10; ++f) {
			snprintf(buf, sizeof buf, "anim_tile_%s_ex%02d.tga", k, f);
			names.push_back(buf);
		}
	}
	for (int f = 0; f <= 10; ++f) {
		snprintf(buf, sizeof buf, "anim_tile_generic%02d.tga", f);
		names.push_back(buf);
	}
	names.push_back("anim_tile_wild_ex00.tga");
	return names;
}

const GeneratedArchive& GeneratedArchive::get() {
	static GeneratedArchive archive;
	static bool loaded = false;
	if (!loaded) {
		loaded = true;
		archive.load(std::string(TX_BINARY_DIR) + "/Resources/kerbon.orz");
	}
	return archive;
}

bool GeneratedArchive::load(const std::string& path) {
	int err = 0;
	zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
	if (!za) {
		m_error = "cannot open " + path;
		return false;
	}
	zip_int64_t n = zip_get_num_entries(za, 0);
	for (zip_int64_t i = 0; i < n; ++i) {
		zip_stat_t st;
		zip_stat_init(&st);
		if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
			m_error = "cannot stat entry";
			zip_close(za);
			return false;
		}
		ArchiveMember m;
		m.name = st.name;
		m.method = uint16_t(st.comp_method);
		m.data.resize(st.size);
		zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
		if (!f || zip_fread(f, m.data.data(), st.size) != zip_int64_t(st.size)) {
			m_error = "cannot read " + m.name;
			if (f) {
				zip_fclose(f);
			}
			zip_close(za);
			return false;
		}
		zip_fclose(f);
		m.mtime = int64_t(st.mtime);
		m_index[m.name] = m_members.size();
		m_members.push_back(std::move(m));
	}
	zip_close(za);
	m_ok = true;
	return true;
}

const ArchiveMember* GeneratedArchive::find(const std::string& name) const {
	auto it = m_index.find(name);
	return it == m_index.end() ? nullptr : &m_members[it->second];
}

bool GeneratedArchive::picture(const std::string& name, DecodedPicture& out) const {
	const ArchiveMember* m = find(name);
	if (!m) {
		return false;
	}
	if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0) {
		return decodeTga(m->data, out);
	}
	return decodeJpeg(m->data, out);
}

// The subset the game's own files use: type 2, 32 bits, bottom row first.
bool decodeTga(const std::vector<uint8_t>& d, DecodedPicture& out) {
	if (d.size() < 18 || d[0] != 0 || d[1] != 0 || d[2] != 2 || d[16] != 32 || d[17] != 0) {
		return false;
	}
	int w = d[12] | (d[13] << 8), h = d[14] | (d[15] << 8);
	if (d.size() != 18 + size_t(w) * h * 4) {
		return false;
	}
	out.width = w;
	out.height = h;
	out.rgba.resize(size_t(w) * h * 4);
	for (int y = 0; y < h; ++y) {
		const uint8_t* src = &d[18 + size_t(h - 1 - y) * w * 4];
		for (int x = 0; x < w; ++x) {
			uint8_t* p = &out.rgba[(size_t(y) * w + x) * 4];
			p[0] = src[x * 4 + 2];
			p[1] = src[x * 4 + 1];
			p[2] = src[x * 4 + 0];
			p[3] = src[x * 4 + 3];
		}
	}
	return true;
}

struct JpegError {
	jpeg_error_mgr mgr;
	jmp_buf        jump;
};

static void s_jpegErrorExit(j_common_ptr cinfo) {
	longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

bool decodeJpeg(const std::vector<uint8_t>& d, DecodedPicture& out) {
	if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) {
		return false;
	}
	jpeg_decompress_struct cinfo;
	JpegError err;
	std::vector<uint8_t> line;   // made before the jump point, freed on every way out
	cinfo.err = jpeg_std_error(&err.mgr);
	err.mgr.error_exit = s_jpegErrorExit;
	jpeg_create_decompress(&cinfo);
	if (setjmp(err.jump)) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	jpeg_mem_src(&cinfo, d.data(), d.size());
	if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || cinfo.num_components != 3) {
		jpeg_destroy_decompress(&cinfo);
		return false;
	}
	cinfo.out_color_space = JCS_RGB;
	jpeg_start_decompress(&cinfo);
	out.width = int(cinfo.output_width);
	out.height = int(cinfo.output_height);
	out.rgba.assign(size_t(out.width) * out.height * 4, 255);
	line.resize(size_t(out.width) * 3);
	while (cinfo.output_scanline < cinfo.output_height) {
		int y = int(cinfo.output_scanline);
		JSAMPROW row = line.data();
		jpeg_read_scanlines(&cinfo, &row, 1);
		for (int x = 0; x < out.width; ++x) {
			memcpy(&out.rgba[(size_t(y) * out.width + x) * 4], &line[size_t(x) * 3], 3);
		}
	}
	jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	return true;
}
