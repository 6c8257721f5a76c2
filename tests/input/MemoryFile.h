// MemoryFile: an HFile over a byte vector, for journals and demo files that
// tests build and inspect without touching the disk.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/File.h"

class MemoryFile : public HFile {
public:
	explicit MemoryFile(std::vector<uint8_t> initial = {}) : bytes(std::move(initial)) {}

	int32_t read(void* buffer, int32_t length) override {
		if (length <= 0 || pos >= bytes.size()) {
			return 0;
		}
		size_t n = std::min(size_t(length), bytes.size() - pos);
		memcpy(buffer, bytes.data() + pos, n);
		pos += n;
		return int32_t(n);
	}
	int32_t write(const void* buffer, int32_t length) override {
		if (length <= 0) {
			return 0;
		}
		const uint8_t* p = static_cast<const uint8_t*>(buffer);
		bytes.insert(bytes.end(), p, p + length);
		return length;
	}
	int rewind() override {
		pos = 0;
		return 1;
	}
	void flush() override { ++flushes; }
	void close() override { closed = true; }

	size_t records() const { return bytes.size() / HEvent::RECORD_SIZE; }

	std::vector<uint8_t> bytes;
	size_t               pos = 0;
	int                  flushes = 0;
	bool                 closed = false;
};
