// Resource reading against the libraries called directly on the same bytes:
// a whole archive member read through the ZIP file system (locate, inflate,
// CRC-32) against zlib's inflate and crc32, and a 640 x 480 picture decoded
// by the JPEG, PNG and TGA loaders against libjpeg, libpng and a plain copy
// of the TGA rows. Prints Google Benchmark's table, then one line per pair
// with the ratio ours / direct (above 1: ours is slower).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/core/File.h"
#include "engine/files/ZIPFileSystem.h"
#include "engine/image/Image.h"
#include "engine/image/JPGLoader.h"
#include "engine/image/PNGLoader.h"
#include "engine/image/TGALoader.h"
#include "tests/files/ZIPFixture.h"
#include "tests/image/ImageFixtures.h"
#include "bench/RatioReporter.h"

namespace {

// Picture size shared by every picture benchmark. 640 x 480 is 307,200 pixels, the item count each
// loader run reports per pass, and it fixes the row strides used below: 640 * 4 bytes for BGRA and
// TGA rows, 640 * 3 for RGB.
const int s_w = 640, s_h = 480;

// A screen-like picture: soft gradients, a few flat panels and some grain,
// as blue, green, red, alpha bytes, top row first.
std::vector<uint8_t> s_picture() {
	// A fixed seed gives the same grain on every run, so the encoded files are the same each time.
	std::mt19937         rng(5);
	std::vector<uint8_t> p(static_cast<size_t>(s_w) * s_h * 4);
	for (int y = 0; y < s_h; ++y) {
		for (int x = 0; x < s_w; ++x) {
			uint8_t* q = &p[(static_cast<size_t>(y) * s_w + x) * 4];
			// Panels are the 80 x 60 tiles whose tile column plus tile row is a multiple of 5. At
			// x = 10, y = 10 that is (0 + 0) % 5 = 0, a panel; at x = 100, y = 50 it is 1, a
			// gradient.
			bool     panel = (x / 80 + y / 60) % 5 == 0;
			// Grain lies in -4..4. It is drawn for every pixel, panel or not, so the random
			// sequence does not depend on the layout.
			int      grain = static_cast<int>(rng() % 9) - 4;
			// The & 0xFF wraps values outside 0..255: at x = 0 a grain of -4 gives 252. At x =
			// 100, blue is 100 * 255 / 640 = 39 plus grain.
			q[0] = static_cast<uint8_t>(panel ? 40 : (x * 255 / s_w + grain) & 0xFF);
			q[1] = static_cast<uint8_t>(panel ? 200 : (y * 255 / s_h + grain) & 0xFF);
			// Red ramps along x + y and wraps at the far corner: (639 + 479) * 128 / 640 + 60 =
			// 283, stored as 27.
			q[2] = static_cast<uint8_t>(panel ? 90 : ((x + y) * 128 / s_w + 60) & 0xFF);
			// Alpha ramps by 8 across the first 32 columns (0, 8, ... 248) and is opaque
			// elsewhere, so some pixels are partly transparent.
			q[3] = static_cast<uint8_t>(x < 32 ? x * 8 : 255);
		}
	}
	return p;
}

// Drops alpha and swaps blue with red, so each 4-byte BGRA pixel becomes 3 RGB bytes: 1,228,800
// bytes in give 921,600 out.
std::vector<uint8_t> s_rgb(const std::vector<uint8_t>& bgra) {
	std::vector<uint8_t> rgb(bgra.size() / 4 * 3);
	for (size_t i = 0, j = 0; i < bgra.size(); i += 4, j += 3) {
		rgb[j] = bgra[i + 2];
		rgb[j + 1] = bgra[i + 1];
		rgb[j + 2] = bgra[i];
	}
	return rgb;
}

// 32-bit TGA, bottom row first, as the game's sprites are stored.
std::vector<uint8_t> s_tga(const std::vector<uint8_t>& bgra) {
	std::vector<uint8_t> rows;
	rows.reserve(bgra.size());
	// Walks from y = 479 down to 0, so the file holds the picture upside down while the bytes
	// within each row are unchanged.
	for (int y = s_h - 1; y >= 0; --y) {
		const uint8_t* row = &bgra[static_cast<size_t>(y) * s_w * 4];
		rows.insert(rows.end(), row, row + s_w * 4);
	}
	return imagefixture::tga(2, s_w, s_h, 32, rows);
}

struct Member {
	std::string          name;
	std::vector<uint8_t> data;
	// True stores the member deflated in the archive; false stores it as is, so packed then equals
	// data.
	bool                 deflate;
	std::vector<uint8_t> packed; // the bytes as stored in the archive
};

// libjpeg's source over a block in memory, as any direct caller would write it.
void s_srcNothing(j_decompress_ptr) {
}

// libjpeg calls this only once the whole block is used up. It supplies a two-byte end-of-image
// marker, so decoding ends rather than waiting for more input.
boolean s_srcFill(j_decompress_ptr c) {
	static const JOCTET eoi[2] = { 0xFF, JPEG_EOI };
	c->src->next_input_byte = eoi;
	c->src->bytes_in_buffer = 2;
	return TRUE;
}

// A negative n counts as zero, and a skip is clamped to what is left. A skip past the end empties
// the buffer, and the next read then falls to s_srcFill.
void s_srcSkip(j_decompress_ptr c, long n) {
	size_t k = n > 0 ? static_cast<size_t>(n) : 0;
	k = k < c->src->bytes_in_buffer ? k : c->src->bytes_in_buffer;
	c->src->next_input_byte += k;
	c->src->bytes_in_buffer -= k;
}

struct PngReader {
	const uint8_t* data;
	size_t         pos;
};

// Copies the next n bytes of the in-memory file from pos and advances pos, so successive libpng
// reads stream the file front to back.
void s_pngRead(png_structp png, png_bytep dest, png_size_t n) {
	PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
	memcpy(dest, r->data + r->pos, n);
	r->pos += n;
}

// Built once in main before any benchmark runs; every benchmark reaches it through s_fx.
struct Fixture {
	std::vector<uint8_t> bgra, rgb, tga, jpeg, png;
	std::vector<Member>  members;
	std::vector<uint8_t> zip;
	HZIPFileSystem       fs;
	std::vector<uint8_t> out;

	Fixture() {
		bgra = s_picture();
		rgb = s_rgb(bgra);
		tga = s_tga(bgra);
		jpeg = imagefixture::jpeg(s_w, s_h, 3, JCS_RGB, rgb, 90);
		png = imagefixture::png(imagefixture::PngSpec(s_w, s_h, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, rgb));
		// The TGA goes in deflated and the JPEG stored, giving one member of each kind for the
		// archive pairs.
		members = { { "Sprites/board.tga", tga, true, {} }, { "title.jpg", jpeg, false, {} } };
		std::vector<zipfixture::Member> entries;
		for (Member& m : members) {
			// packed is what the peers read: a raw deflate of the data for the deflated member,
			// and the data itself for the stored one.
			m.packed = m.deflate ? zipfixture::rawDeflate(m.data) : m.data;
			entries.push_back({ m.name, m.data, m.deflate });
		}
		zip = zipfixture::build(entries).bytes;
		// The archive is mounted from a malloc'd copy of the bytes; this code frees the copy only
		// when mounting fails.
		void* block = malloc(zip.size());
		memcpy(block, zip.data(), zip.size());
		if (!fs.initFromMemory(block, static_cast<int64_t>(zip.size()))) {
			free(block);
			std::fprintf(stderr, "bench_archive: the archive does not mount\n");
			std::exit(1);
		}
		// One output buffer, sized to the TGA file, that every benchmark writes into. The JPEG and
		// PNG direct decoders put 640 * 3 bytes per row in it.
		out.resize(tga.size());
	}
	~Fixture() { fs.shutdown(); }
};

Fixture* s_fx = nullptr;

// Opening by name, reading getSize() bytes and closing all happen inside the timed loop. Any count
// other than expected, including -1 when the open fails, stops the run with an error.
void BM_ArchiveOurs(benchmark::State& state, const char* name, size_t expected) {
	for (auto _ : state) {
		HFile*  file = s_fx->fs.openFileForRead(name);
		int32_t n = file ? file->read(s_fx->out.data(), file->getSize()) : -1;
		if (file) {
			file->close();
		}
		if (n != static_cast<int32_t>(expected)) {
			state.SkipWithError("member read failed");
			break;
		}
		benchmark::DoNotOptimize(s_fx->out.data());
	}
	// Bytes are counted at the uncompressed size, the same measure the zlib peer reports.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * expected));
}

void BM_ArchiveZlibInflate(benchmark::State& state, const Member* m) {
	for (auto _ : state) {
		z_stream s;
		memset(&s, 0, sizeof(s));
		// A negative window size makes zlib read raw deflate data with no zlib header, which is
		// the form packed holds.
		inflateInit2(&s, -MAX_WBITS);
		s.next_in = const_cast<uint8_t*>(m->packed.data());
		s.avail_in = static_cast<uInt>(m->packed.size());
		s.next_out = s_fx->out.data();
		s.avail_out = static_cast<uInt>(s_fx->out.size());
		// A single call with Z_FINISH: the output buffer holds the whole member, so one inflate is
		// expected to reach Z_STREAM_END.
		int   r = inflate(&s, Z_FINISH);
		uLong crc = crc32(0, s_fx->out.data(), static_cast<uInt>(s.total_out));
		inflateEnd(&s);
		// Both the end-of-stream code and the exact uncompressed length must match, or the run is
		// marked failed.
		if (r != Z_STREAM_END || s.total_out != m->data.size()) {
			state.SkipWithError("inflate failed");
			break;
		}
		benchmark::DoNotOptimize(crc);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m->data.size()));
}

// For the stored member packed equals data, so a copy plus CRC-32 is the least work that a whole
// read of it can do.
void BM_ArchiveMemcpyCrc(benchmark::State& state, const Member* m) {
	for (auto _ : state) {
		memcpy(s_fx->out.data(), m->packed.data(), m->packed.size());
		uLong crc = crc32(0, s_fx->out.data(), static_cast<uInt>(m->packed.size()));
		benchmark::DoNotOptimize(crc);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m->data.size()));
}

// A fresh loader each iteration, unloaded at the end, so construction and unload are timed along
// with the decode.
template <class Loader> void BM_LoaderOurs(benchmark::State& state, const std::vector<uint8_t>* file) {
	for (auto _ : state) {
		Loader loader;
		if (!loader.loadFromMemory(file->data(), file->size(), "bench")) {
			state.SkipWithError("load failed");
			break;
		}
		benchmark::DoNotOptimize(loader.getImage()->getPixels());
		loader.unload();
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s_w * s_h);
}

void BM_JpegDirect(benchmark::State& state) {
	for (auto _ : state) {
		jpeg_decompress_struct c;
		jpeg_error_mgr         e;
		jpeg_source_mgr        src;
		// The standard error manager is installed before the decompressor is created, as libjpeg
		// requires.
		c.err = jpeg_std_error(&e);
		jpeg_create_decompress(&c);
		src.next_input_byte = s_fx->jpeg.data();
		src.bytes_in_buffer = s_fx->jpeg.size();
		src.init_source = s_srcNothing;
		src.fill_input_buffer = s_srcFill;
		src.skip_input_data = s_srcSkip;
		src.resync_to_restart = jpeg_resync_to_restart;
		src.term_source = s_srcNothing;
		c.src = &src;
		jpeg_read_header(&c, TRUE);
		c.out_color_space = JCS_RGB;
		jpeg_start_decompress(&c);
		while (c.output_scanline < c.output_height) {
			// Up to four row pointers go to libjpeg per call. It may fill fewer, so the loop goes
			// by output_scanline, not by the count asked for.
			JSAMPROW rows[4];
			for (int k = 0; k < 4; ++k) {
				// Pointers past the last row are clamped to the last row so that none lies beyond
				// the output. With 480 rows, a multiple of 4, the clamp is never hit:
				// output_scanline 476 asks for rows 476..479.
				JDIMENSION y = c.output_scanline + k < c.output_height ? c.output_scanline + k : c.output_height - 1;
				rows[k] = &s_fx->out[static_cast<size_t>(y) * s_w * 3];
			}
			jpeg_read_scanlines(&c, rows, 4);
		}
		jpeg_finish_decompress(&c);
		jpeg_destroy_decompress(&c);
		benchmark::DoNotOptimize(s_fx->out.data());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s_w * s_h);
}

void BM_PngDirect(benchmark::State& state) {
	for (auto _ : state) {
		// No transforms are set, so each row comes out as stored: 8-bit RGB, 640 * 3 bytes,
		// written straight to its place in the shared buffer.
		png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop   i = png_create_info_struct(p);
		// The reader starts at the file's first byte each pass; png_read_info then consumes the
		// signature and header chunks.
		PngReader   r = { s_fx->png.data(), 0 };
		png_set_read_fn(p, &r, s_pngRead);
		png_read_info(p, i);
		for (int y = 0; y < s_h; ++y) {
			png_read_row(p, &s_fx->out[static_cast<size_t>(y) * s_w * 3], nullptr);
		}
		png_destroy_read_struct(&p, &i, nullptr);
		benchmark::DoNotOptimize(s_fx->out.data());
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s_w * s_h);
}

// The least a TGA read can do: the rows copied into place, bottom row last.
void BM_TgaPlainCopy(benchmark::State& state) {
	const size_t row = static_cast<size_t>(s_w) * 4;
	for (auto _ : state) {
		// A fresh block each pass, so allocation is part of the timed cost.
		uint8_t* pixels = static_cast<uint8_t*>(malloc(row * s_h));
		for (int y = 0; y < s_h; ++y) {
			// Skips the 18-byte TGA header and flips the rows back. File row 0, the picture's
			// bottom row, lands at row 479, and file row 479 lands at row 0.
			memcpy(pixels + static_cast<size_t>(s_h - 1 - y) * row, &s_fx->tga[18 + y * row], row);
		}
		benchmark::DoNotOptimize(pixels);
		free(pixels);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * s_w * s_h);
}

} // namespace

int main(int argc, char** argv) {
	Fixture fixture;
	s_fx = &fixture;
	// These pointers stay valid because members is not resized after the fixture is built.
	const Member* tgaMember = &fixture.members[0];
	const Member* jpegMember = &fixture.members[1];
	std::printf("picture %dx%d: TGA %zu bytes (deflated %zu), JPEG %zu bytes, PNG %zu bytes\n", s_w, s_h,
				fixture.tga.size(), tgaMember->packed.size(), fixture.jpeg.size(), fixture.png.size());

	struct Pair {
		const char* what;
		const char* ours;
		const char* peer;
	};
	// The same strings both register each benchmark and look up its time in the reporter, so a
	// pair's names must match its registrations exactly.
	const Pair pairs[] = {
		{ "deflated member, read whole", "member/deflated/HZIPFile::read", "member/deflated/zlib inflate+crc32" },
		{ "stored member, read whole", "member/stored/HZIPFile::read", "member/stored/memcpy+crc32" },
		{ "JPEG 640x480", "picture/jpeg/HJPGLoader", "picture/jpeg/libjpeg" },
		{ "PNG 640x480", "picture/png/HPNGLoader", "picture/png/libpng" },
		{ "TGA 640x480x32", "picture/tga/HTGALoader", "picture/tga/plain copy" },
	};
	// The expected sizes are the uncompressed member lengths; a read of any other length fails the
	// run.
	benchmark::RegisterBenchmark(pairs[0].ours, BM_ArchiveOurs, "sprites/BOARD.tga", tgaMember->data.size());
	benchmark::RegisterBenchmark(pairs[0].peer, BM_ArchiveZlibInflate, tgaMember);
	benchmark::RegisterBenchmark(pairs[1].ours, BM_ArchiveOurs, "title.jpg", jpegMember->data.size());
	benchmark::RegisterBenchmark(pairs[1].peer, BM_ArchiveMemcpyCrc, jpegMember);
	benchmark::RegisterBenchmark(pairs[2].ours, BM_LoaderOurs<HJPGLoader>, &fixture.jpeg);
	benchmark::RegisterBenchmark(pairs[2].peer, BM_JpegDirect);
	benchmark::RegisterBenchmark(pairs[3].ours, BM_LoaderOurs<HPNGLoader>, &fixture.png);
	benchmark::RegisterBenchmark(pairs[3].peer, BM_PngDirect);
	benchmark::RegisterBenchmark(pairs[4].ours, BM_LoaderOurs<HTGALoader>, &fixture.tga);
	benchmark::RegisterBenchmark(pairs[4].peer, BM_TgaPlainCopy);

	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	// Runs every registered benchmark, or those picked by --benchmark_filter, and records each
	// one's mean seconds per iteration in reporter.seconds.
	benchmark::RunSpecifiedBenchmarks(&reporter);
	for (const Pair& p : pairs) {
		auto a = reporter.seconds.find(p.ours), b = reporter.seconds.find(p.peer);
		// A pair prints only when both sides ran without error. The ratio is ours over direct: 3
		// ms against 2 ms prints 1.50.
		if (a != reporter.seconds.end() && b != reporter.seconds.end()) {
			std::printf("%-28s ours %8.3f ms, direct %8.3f ms, ratio %.2f\n", p.what, a->second * 1e3, b->second * 1e3,
						a->second / b->second);
		}
	}
	benchmark::Shutdown();
	return 0;
}
