// Ogg Vorbis files decoded whole into 16-bit PCM.
#include "engine/audio/OGGLoader.h"

#include <cstdlib>

#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/core/File.h"
#include "engine/core/Messages.h"
#include "engine/files/FileContents.h"
#include "engine/files/FileSystem.h"

// The decoded sample's buffer starts at this size and doubles up to the
// length the file claims, so a file that claims more than it holds costs
// only about what it decodes to.
static const int32_t s_firstRoom = 1 << 20;

HOGGLoader::HOGGLoader() {
}

HOGGLoader::~HOGGLoader() {
}

bool HOGGLoader::loadAudioSample(HFileSystem* fileSystem, const char* name, HAudioSampleTemplate* out, int32_t bits,
								 int32_t rate) {
	HFile* handle = fileSystem && name ? fileSystem->openFileForRead(name) : nullptr;
	if (!handle) {
		debugPrint("HOGGLoader::loadAudioSample - could not open file '%s'", name ? name : "");
		return false;
	}
	// A read that comes up short fails the load.
	int32_t  size = 0;
	uint8_t* file = readFileContents(handle, &size);
	handle->close();
	if (!file) {
		return false;
	}
	const bool ok = decode(file, size, out, bits, rate);
	free(file);
	return ok;
}

bool HOGGLoader::decode(const uint8_t* file, int32_t size, HAudioSampleTemplate* out, int32_t bits, int32_t rate) {
	if (!file || size <= 0 || !out) {
		return false;
	}
	HOggVorbisAudioStream stream;
	if (!stream.open()) {
		debugPrint("HOGGLoader::load - could not initialize ovas");
		return false;
	}
	// Decoded once from start to end: the end of the data ends the sample.
	if (!stream.setStream(file, size, bits, rate, HCompressedAudioStream::NO_LOOP)) {
		stream.close();
		return false;
	}
	const int32_t length = stream.getLength();
	uint8_t*      pcm = nullptr;
	int32_t       decoded = 0;
	int32_t       room = 0;
	while (decoded < length) {
		if (decoded == room) {
			const int64_t wish = room == 0 ? s_firstRoom : static_cast<int64_t>(room) * 2;
			const int32_t next = wish < length ? static_cast<int32_t>(wish) : length;
			uint8_t*      bigger = static_cast<uint8_t*>(realloc(pcm, static_cast<size_t>(next)));
			if (!bigger) {
				free(pcm);
				stream.close();
				return false;
			}
			pcm = bigger;
			room = next;
		}
		const int32_t want = room - decoded;
		const int32_t got = stream.readNextChunk(pcm + decoded, want);
		decoded += got;
		if (got < want) {
			break; // the end of the data, or damage
		}
	}
	stream.close();
	if (decoded <= 0) {
		free(pcm);
		return false;
	}
	out->m_pData = pcm;
	out->m_iChannels = stream.getChannels();
	out->m_iBits = bits;
	out->m_iRate = rate;
	out->m_iByteSize = decoded;
	return true;
}
