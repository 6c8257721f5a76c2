// Canonical PCM WAVE files read and converted to the bits asked for.
#include "engine/audio/WAVLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Messages.h"
#include "engine/files/FileContents.h"

// The canonical RIFF/WAVE header, all numbers little-endian; nothing may sit
// between the format chunk and the data chunk.
//   0  4  "RIFF"                  must match
//   4  4  RIFF chunk size         not examined
//   8  4  "WAVE"                  must match
//  12  4  format chunk id         not examined
//  16  4  format chunk size       must be 16
//  20  2  format tag              not examined (taken as PCM)
//  22  2  channels                at least 1
//  24  4  sample rate             must be the rate asked for
//  28  4  byte rate               not used
//  32  2  block align             not used
//  34  2  bits per sample         8 or 16
//  36  4  "data"                  must match
//  40  4  data size               bytes of samples, unsigned
//  44     samples, interleaved by channel
struct HWAVHeader {
	char    riff[4];
	uint8_t riffSize[4];
	char    wave[4];
	char    formatId[4];
	uint8_t formatSize[4];
	uint8_t formatTag[2];
	uint8_t channels[2];
	uint8_t rate[4];
	uint8_t byteRate[4];
	uint8_t blockAlign[2];
	uint8_t m_iBitsPerSample[2];
	char    dataId[4];
	uint8_t dataSize[4];
};
static_assert(sizeof(HWAVHeader) == HWAVLoader::HEADER_SIZE, "WAV header layout");
static_assert(offsetof(HWAVHeader, formatSize) == 16, "WAV header layout");
static_assert(offsetof(HWAVHeader, channels) == 22, "WAV header layout");
static_assert(offsetof(HWAVHeader, rate) == 24, "WAV header layout");
static_assert(offsetof(HWAVHeader, m_iBitsPerSample) == 34, "WAV header layout");
static_assert(offsetof(HWAVHeader, dataId) == 36, "WAV header layout");
static_assert(offsetof(HWAVHeader, dataSize) == 40, "WAV header layout");

static uint32_t s_readUInt32LE(const uint8_t* bytes) {
	return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
			(static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

static uint32_t s_readUInt16LE(const uint8_t* bytes) {
	return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8);
}

HWAVLoader::HWAVLoader() {
}

HWAVLoader::~HWAVLoader() {
}

bool HWAVLoader::loadAudioSample(HFileSystem* fileSystem, const char* name, HAudioSampleTemplate* out, int32_t bits,
								 int32_t rate) {
	int32_t  size = 0;
	uint8_t* file = readFileContents(fileSystem, name, &size);
	if (!file) {
		return false;
	}
	const bool ok = decode(file, size, name, out, bits, rate);
	free(file);
	return ok;
}

bool HWAVLoader::decode(const uint8_t* file, int32_t size, const char* name, HAudioSampleTemplate* out, int32_t bits,
						int32_t rate) {
	if (!file || !out || size < HEADER_SIZE) {
		return false;
	}
	HWAVHeader header;
	memcpy(&header, file, sizeof(header));
	if (memcmp(header.riff, "RIFF", 4) != 0 || memcmp(header.wave, "WAVE", 4) != 0 ||
		s_readUInt32LE(header.formatSize) != 16 || memcmp(header.dataId, "data", 4) != 0) {
		return false;
	}
	const int32_t channels = static_cast<int32_t>(s_readUInt16LE(header.channels));
	const int32_t fileBits = static_cast<int32_t>(s_readUInt16LE(header.m_iBitsPerSample));
	const int32_t fileRate = readInt32LE(header.rate);
	if (channels == 0 || (fileBits != 8 && fileBits != 16)) {
		return false;
	}
	if (fileRate != rate) {
		debugPrint("HWAVLoader::loadAudioSample - file '%s' frequency %d != requested frequency %d", name ? name : "",
				   fileRate, rate);
		return false;
	}
	const uint32_t present = static_cast<uint32_t>(size - HEADER_SIZE);
	uint32_t       dataSize = s_readUInt32LE(header.dataSize);
	if (dataSize > present) {
		dataSize = present;
	}
	uint32_t resultSize;
	if (bits == fileBits) {
		resultSize = dataSize;
	} else if (bits == 16 && fileBits == 8) {
		if (dataSize > INT32_MAX / 2) {
			return false;
		}
		resultSize = dataSize * 2;
	} else if (bits == 8 && fileBits == 16) {
		resultSize = dataSize / 2;
	} else {
		debugPrint("HWAVLoader::loadAudioSample - Bit size mismatch %d vs. %d", bits, fileBits);
		return false;
	}
	if (bits != 8 && bits != 16) {
		debugPrint("HWAVLoader::loader - m_iBitsPerSample (%d) unsupported in file '%s'", bits, name ? name : "");
		return false;
	}
	uint8_t* result = static_cast<uint8_t*>(malloc(resultSize > 0 ? resultSize : 1));
	if (!result) {
		return false;
	}
	const uint8_t* samples = file + HEADER_SIZE;
	if (bits == 8 && fileBits == 8) {
		memcpy(result, samples, dataSize);
	} else if (bits == 8) {
		debugPrint("Untested!");
		// The high byte, moved from signed to unsigned.
		for (uint32_t i = 0; i < resultSize; ++i) {
			result[i] = static_cast<uint8_t>((readInt16LE(samples + 2 * i) + 32768) >> 8);
		}
	} else if (fileBits == 16) {
		for (uint32_t i = 0; i + 1 < dataSize; i += 2) {
			const int16_t s = static_cast<int16_t>(readInt16LE(samples + i));
			memcpy(result + i, &s, sizeof(s));
		}
		if (dataSize & 1) {
			result[dataSize - 1] = samples[dataSize - 1];
		}
	} else {
		// v = u - 128 in the high byte and |v| in the low one: 255 -> 32639,
		// 128 -> 0, 127 -> -255, 0 -> -32640.
		for (uint32_t i = 0; i < dataSize; ++i) {
			const int32_t v = static_cast<int32_t>(samples[i]) - 128;
			const int16_t s = static_cast<int16_t>((v * 256) | (v < 0 ? -v : v));
			memcpy(result + 2 * i, &s, sizeof(s));
		}
	}
	out->m_pData = result;
	out->m_iChannels = channels;
	out->m_iBits = bits;
	out->m_iRate = fileRate;
	out->m_iByteSize = static_cast<int32_t>(resultSize);
	return true;
}
