// Start-up of the real program, headless, against the floor of decoding the
// same pictures and sounds straight through zlib, libjpeg and libvorbisfile;
// the peak resident set of a run to the start screen; and the processor time
// an idle start screen takes per second. Prints one line per figure.
//
//   bench_startup [runs]     (default 5; the build's bin/ and Resources/ are found beside bench/)
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#include "engine/input/Event.h"

namespace {

typedef std::chrono::steady_clock Clock;

// Wall time since start in milliseconds, as a fraction, taken on the steady clock so that a change
// to the system clock cannot skew a run.
double s_msSince(Clock::time_point start) {
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string s_buildDir() {
	char   path[4096];
	// Reads the running executable's own path from /proc, then strips two components, the file
	// name and its bench/ directory; e.g. /x/build/bench/bench_startup gives /x/build, which holds
	// bin/ and Resources/.
	size_t n = static_cast<size_t>(readlink("/proc/self/exe", path, sizeof(path) - 1));
	// readlink writes no terminating zero, so one goes after the n bytes it returned; the size
	// passed leaves room for it.
	path[n] = 0;
	std::string p(path);
	p = p.substr(0, p.rfind('/')); // bench/
	return p.substr(0, p.rfind('/'));
}

// The whole file as bytes; a file that cannot be opened, or a short read, gives an empty vector.
std::vector<uint8_t> s_readFile(const std::string& path) {
	std::vector<uint8_t> bytes;
	FILE*                f = fopen(path.c_str(), "rb");
	if (!f) {
		return bytes;
	}
	// The size comes from seeking to the end, and the position is then rewound for the single
	// read.
	fseek(f, 0, SEEK_END);
	bytes.resize(static_cast<size_t>(ftell(f)));
	fseek(f, 0, SEEK_SET);
	if (fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
		bytes.clear();
	}
	fclose(f);
	return bytes;
}

// Little-endian unsigned value of n bytes (n at most 4), built from the last byte down so the
// first byte ends lowest; e.g. bytes 01 02 with n 2 give 0x0201.
uint32_t s_le(const uint8_t* p, int n) {
	uint32_t v = 0;
	for (int i = n - 1; i >= 0; --i) {
		v = v << 8 | p[i];
	}
	return v;
}

// Every member of the archive, inflated by zlib: the first part of the floor.
std::map<std::string, std::vector<uint8_t>> s_inflateAll(const std::vector<uint8_t>& zip) {
	std::map<std::string, std::vector<uint8_t>> out;
	// The end-of-central-directory record is at least 22 bytes long and sits at the end, so the
	// scan starts 22 bytes from the end and walks back until its signature matches.
	size_t                                      end = zip.size() - 22;
	while (end > 0 && s_le(&zip[end], 4) != 0x06054B50) {
		--end;
	}
	// The record gives the central directory's offset at byte 16 and its entry count at byte 10.
	size_t         at = s_le(&zip[end + 16], 4);
	const uint32_t count = s_le(&zip[end + 10], 2);
	for (uint32_t e = 0; e < count; ++e) {
		// Fixed fields of each central directory entry: method, compressed and uncompressed sizes,
		// the lengths of name, extra field and comment, and the local header offset; the name
		// follows the 46-byte fixed part.
		const uint32_t       method = s_le(&zip[at + 10], 2);
		const uint32_t       packed = s_le(&zip[at + 20], 4);
		const uint32_t       size = s_le(&zip[at + 24], 4);
		const uint32_t       nameN = s_le(&zip[at + 28], 2);
		const uint32_t       extraN = s_le(&zip[at + 30], 2);
		const uint32_t       commN = s_le(&zip[at + 32], 2);
		const uint32_t       local = s_le(&zip[at + 42], 4);
		std::string          name(reinterpret_cast<const char*>(&zip[at + 46]), nameN);
		// Data starts after the 30-byte local header plus that header's own name and extra lengths
		// (bytes 26 and 28), which can differ from the central entry's lengths.
		const size_t         data = local + 30 + s_le(&zip[local + 26], 2) + s_le(&zip[local + 28], 2);
		std::vector<uint8_t> bytes(size);
		// Method 0 is stored and copied as is; any other method is inflated as deflate.
		if (method == 0) {
			memcpy(bytes.data(), &zip[data], size);
		} else {
			z_stream s;
			memset(&s, 0, sizeof(s));
			// Negative window bits select raw deflate with no zlib header, as ZIP members carry;
			// one Z_FINISH call fills an output buffer already sized to the member.
			inflateInit2(&s, -MAX_WBITS);
			s.next_in = const_cast<uint8_t*>(&zip[data]);
			s.avail_in = packed;
			s.next_out = bytes.data();
			s.avail_out = size;
			inflate(&s, Z_FINISH);
			inflateEnd(&s);
		}
		// The result is discarded; the call adds one checksum pass over each member to the timed
		// work.
		crc32(0, bytes.data(), size);
		out[name] = std::move(bytes);
		// The next entry follows this one's fixed part and its three variable-length fields.
		at += 46 + nameN + extraN + commN;
	}
	return out;
}

// Decodes an in-memory JPEG one scanline per call into a single buffer and returns its byte count,
// width x components x height; e.g. a 640 x 480 RGB screen gives 921600.
size_t s_decodeJpeg(const std::vector<uint8_t>& bytes) {
	jpeg_decompress_struct info;
	jpeg_error_mgr         err;
	info.err = jpeg_std_error(&err);
	jpeg_create_decompress(&info);
	jpeg_mem_src(&info, const_cast<uint8_t*>(bytes.data()), bytes.size());
	jpeg_read_header(&info, TRUE);
	jpeg_start_decompress(&info);
	std::vector<uint8_t> rows(static_cast<size_t>(info.output_width) * info.output_components * info.output_height);
	while (info.output_scanline < info.output_height) {
		JSAMPROW row = &rows[static_cast<size_t>(info.output_scanline) * info.output_width * info.output_components];
		jpeg_read_scanlines(&info, &row, 1);
	}
	jpeg_finish_decompress(&info);
	jpeg_destroy_decompress(&info);
	return rows.size();
}

// Read cursor over an in-memory file, handed to libvorbisfile as the data source of its callbacks.
struct Memory {
	const std::vector<uint8_t>* bytes;
	size_t                      at;
};

// fread-style callback: copies up to size x n bytes, clamped to what remains, advances the cursor
// and returns whole items; at the end it copies nothing and returns 0, which ends the stream.
size_t s_read(void* dst, size_t size, size_t n, void* src) {
	Memory*      m = static_cast<Memory*>(src);
	const size_t want = std::min(size * n, m->bytes->size() - m->at);
	memcpy(dst, m->bytes->data() + m->at, want);
	m->at += want;
	return size ? want / size : 0;
}

size_t s_decodeOgg(const std::vector<uint8_t>& bytes) {
	Memory         m = { &bytes, 0 };
	// Only read is given; with no seek callback the file is opened as unseekable, so decoding runs
	// straight through once.
	ov_callbacks   callbacks = { s_read, nullptr, nullptr, nullptr };
	OggVorbis_File vf;
	// A buffer that does not open as Ogg Vorbis counts as 0 bytes rather than an error.
	if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) != 0) {
		return 0;
	}
	std::vector<char> pcm;
	char              buffer[8192];
	int               section = 0;
	long              got;
	// ov_read asks for little-endian, 16-bit, signed samples; the loop ends on 0 at the end of the
	// stream or on a negative error, and the PCM is kept so that the copying is timed too.
	while ((got = ov_read(&vf, buffer, sizeof(buffer), 0, 2, 1, &section)) > 0) {
		pcm.insert(pcm.end(), buffer, buffer + got);
	}
	ov_clear(&vf);
	return pcm.size();
}

// The floor: what start-up cannot do with less work: inflate the archive,
// decode its JPEG screens (TGAs are raw once inflated) and the samples that
// start-up decodes (the splash and the five preloaded ones).
double s_floorMs(const std::string& archive) {
	// The timing includes reading the archive from disk.
	const Clock::time_point start = Clock::now();
	const auto              files = s_inflateAll(s_readFile(archive));
	const char* const       screens[] = { "loading.jpg", "background.jpg", "arena.jpg", "pause.jpg" };
	for (const char* name : screens) {
		// files.at throws when a listed member is absent, which ends the benchmark.
		s_decodeJpeg(files.at(name));
	}
	const char* const sounds[] = { "splash.ogg",   "onemoretogo.ogg", "blocked.ogg",
								   "bjbburst.ogg", "klaxon.ogg",      "candycane.ogg" };
	for (const char* name : sounds) {
		s_decodeOgg(files.at(name));
	}
	return s_msSince(start);
}

// Processor time this process has used so far, in ms; the difference taken around s_floorMs is the
// floor's processor time.
double s_cpuMsOfSelf() {
	timespec t;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
	return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Forks and runs the program inside dir, with HOME set to dir, the dummy video driver and stdout
// discarded; with quit it also replays the demo that main writes, so the run ends by itself. A
// failed chdir or exec exits the child with 127.
pid_t s_start(const std::string& program, const std::string& dir, bool quit) {
	fflush(stdout); // the child must not write the parent's pending lines again
	const pid_t pid = fork();
	if (pid == 0) {
		if (chdir(dir.c_str()) != 0) {
			_exit(127);
		}
		setenv("HOME", dir.c_str(), 1);
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		freopen("/dev/null", "w", stdout);
		if (quit) {
			execl(program.c_str(), program.c_str(), "-s", "-demo", "quit.dem", static_cast<char*>(nullptr));
		} else {
			execl(program.c_str(), program.c_str(), "-s", static_cast<char*>(nullptr));
		}
		_exit(127);
	}
	return pid;
}

// User plus system time of a live child in seconds, read from /proc/<pid>/stat; 0 if that file
// cannot be opened.
double s_cpuSeconds(pid_t pid) {
	char path[64];
	snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
	FILE* f = fopen(path, "r");
	if (!f) {
		return 0;
	}
	char text[1024] = {};
	fread(text, 1, sizeof(text) - 1, f);
	fclose(f);
	// The name field is parenthesised and may itself hold spaces or parentheses, so parsing starts
	// at the last ')'; p + 2 skips it and the space after it.
	const char*        p = strrchr(text, ')');
	unsigned long long utime = 0, stime = 0;
	// Fields after the name: state, then 10 numbers up to utime and stime.
	sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime);
	// The stat fields count clock ticks, so dividing by ticks per second gives seconds.
	return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char** argv) {
	// Run count from the first argument, at least 1; a non-number makes atoi return 0, so 1 run.
	const int         runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
	const std::string build = s_buildDir();
	const std::string program = build + "/bin/tumblix";
	const std::string archive = build + "/Resources/kerbon.orz";
	// mkdtemp replaces the X's to make a fresh directory, which serves as the child's working
	// directory and HOME and holds the demo file.
	char              dirTemplate[] = "/tmp/tx_bench_startup_XXXXXX";
	const std::string dir = mkdtemp(dirTemplate);

	// One quit event: the game takes it as its first event, on the start screen.
	HEvent quit;
	quit.type = ET_QUIT;
	quit.time = KyTime(1000, 0);
	uint8_t record[HEvent::RECORD_SIZE];
	// The serialised record, RECORD_SIZE bytes, is the whole demo file.
	quit.toRecord(record);
	FILE* demo = fopen((dir + "/quit.dem").c_str(), "wb");
	fwrite(record, 1, sizeof(record), demo);
	fclose(demo);

	// Wall time and processor time: on a busy machine the second is the fairer one.
	std::vector<double> startup, floor, startupCpu, floorCpu;
	long                peakKb = 0;
	// Each run first times the floor in this process, then one child from fork to exit; wait4 also
	// returns that child's processor time and peak resident set.
	for (int i = 0; i < runs; ++i) {
		const double cpu0 = s_cpuMsOfSelf();
		floor.push_back(s_floorMs(archive));
		floorCpu.push_back(s_cpuMsOfSelf() - cpu0);
		const Clock::time_point start = Clock::now();
		const pid_t             pid = s_start(program, dir, true);
		int                     status = 0;
		rusage                  usage;
		wait4(pid, &status, 0, &usage);
		startup.push_back(s_msSince(start));
		startupCpu.push_back((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
							 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0);
		// Linux reports ru_maxrss in kilobytes; the largest value over all runs is kept.
		peakKb = std::max(peakKb, usage.ru_maxrss);
		// A child that did not exit normally, or exited nonzero, stops the benchmark with status
		// 1.
		if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
			printf("start-up run %d failed (status %d)\n", i, status);
			return 1;
		}
	}
	// Sorting puts the median at index size/2 (the upper middle one when runs is even) and the
	// minimum and maximum at the ends; e.g. 5 runs take index 2.
	std::sort(startup.begin(), startup.end());
	std::sort(floor.begin(), floor.end());
	std::sort(startupCpu.begin(), startupCpu.end());
	std::sort(floorCpu.begin(), floorCpu.end());
	const double s = startup[startup.size() / 2], f = floor[floor.size() / 2];
	printf("start-up to the first frame of the start screen, then quit: median %.1f ms (min %.1f, max %.1f) over %d "
		   "runs\n",
		   s, startup.front(), startup.back(), runs);
	printf("floor (zlib inflate of the archive, libjpeg screens, libvorbisfile samples): median %.1f ms (min %.1f, "
		   "max %.1f)\n",
		   f, floor.front(), floor.back());
	printf("start-up / floor: %.2f (target at most 1.3)\n", s / f);
	const double sc = startupCpu[startupCpu.size() / 2], fc = floorCpu[floorCpu.size() / 2];
	printf("processor time: start-up median %.1f ms, floor median %.1f ms, start-up / floor %.2f\n", sc, fc, sc / fc);
	printf("peak resident set of a run to the start screen: %.1f MB (target under 40)\n", peakKb / 1024.0);

	// Idle: the start screen left alone, its processor time per second.
	const pid_t pid = s_start(program, dir, false);
	// Waits three times the median start-up plus 500 ms, so that the start screen is reached
	// before sampling begins.
	std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(3 * s) + 500));
	// Processor time over a measured wall interval of about 3 s; e.g. 0.03 s over 3.0 s is 1.00 %
	// of one core.
	const double            before = s_cpuSeconds(pid);
	const Clock::time_point t0 = Clock::now();
	std::this_thread::sleep_for(std::chrono::seconds(3));
	const double cpu = s_cpuSeconds(pid) - before;
	const double wall = s_msSince(t0) / 1000.0;
	// The idle child never quits on its own, so it is killed and then reaped.
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
	printf("idle start screen: %.2f %% of one core (target under 2)\n", 100.0 * cpu / wall);

	// The exit status follows whether removing the temporary directory succeeded.
	const std::string cleanup = "rm -rf '" + dir + "'";
	return system(cleanup.c_str()) == 0 ? 0 : 1;
}
