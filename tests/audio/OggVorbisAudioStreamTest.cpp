/*
 * Tests HOggVorbisAudioStream, which decodes Ogg Vorbis held in memory. The order is fixed: open
 * creates the decoder record, setStream attaches data and reads the header, readNextChunk returns
 * PCM, and rewind or close follow. Decoded bytes are compared with decodeReference, looping is
 * checked from each loop start, and bad or truncated input is checked too. The static ogg
 * callbacks, which read and seek over the in-memory data, are called directly with data set
 * through the base class HCompressedAudioStream, without any decoder.
 */
#include "engine/audio/OggVorbisAudioStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/audio/AudioFixtures.h"

using namespace audiofixture;

namespace {

// Encoded once: a second of stereo and a short mono sound.
const Bytes& stereoSecond() {
	// 22050 stereo frames decode to 88200 bytes, the length asserted below.
	static const Bytes b = encodeOgg(tone(22050, 2), 2);
	return b;
}

// Long enough for several audio pages, so that a cut leaves some whole.
const Bytes& stereoLong() {
	static const Bytes b = encodeOgg(tone(22050 * 4, 2, 5), 2);
	return b;
}

const Bytes& monoShort() {
	static const Bytes b = encodeOgg(tone(3000, 1, 3), 1);
	return b;
}

// The buffer is filled with 0xEE first, so any byte the stream leaves unwritten stays visible. The
// tests expect zeros there, which means the stream must clear what it does not fill.
Bytes readAll(HOggVorbisAudioStream& s, int32_t length, int32_t* result = nullptr) {
	Bytes         out(static_cast<size_t>(length), 0xEE);
	const int32_t n = s.readNextChunk(out.data(), length);
	if (result) {
		*result = n;
	}
	return out;
}

Bytes slice(const Bytes& b, size_t from, size_t n) {
	// There is no bounds check: the caller keeps from + n within b.
	return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

} // namespace

TEST(OggVorbisAudioStream, LengthOfOneSecondOfStereoAndItsDecode) {
	ASSERT_FALSE(stereoSecond().empty());
	HOggVorbisAudioStream s;
	ASSERT_TRUE(s.open());
	ASSERT_TRUE(s.setStream(stereoSecond().data(), static_cast<int32_t>(stereoSecond().size()), 16, 22050, 0));
	EXPECT_TRUE(s.isDecoderOpen());
	EXPECT_EQ(2, s.getChannels());
	EXPECT_EQ(22050, s.getRate()) << "the rate passed is kept";
	// 88200 = 22050 frames × 2 channels × 2 bytes.
	EXPECT_EQ(88200, s.getLength());
	const Reference ref = decodeReference(stereoSecond());
	ASSERT_TRUE(ref.ok);
	ASSERT_EQ(88200u, ref.pcm.size());
	int32_t n = 0;
	EXPECT_EQ(ref.pcm, readAll(s, 88200, &n));
	EXPECT_EQ(88200, n);
	s.close();
	EXPECT_FALSE(s.isDecoderOpen());
	// After close the decoder is gone, and the length reads 0.
	EXPECT_EQ(0, s.getLength());
}

struct OggLoopCase {
	const char* name;
	int32_t     loopStart;
	bool        splices; // false: the stream ends at its end
};

void PrintTo(const OggLoopCase& c, std::ostream* os) {
	*os << c.name;
}

class OggLoop : public ::testing::TestWithParam<OggLoopCase> {};

TEST_P(OggLoop, EndOfDataGoesOnFromTheLoopStart) {
	const OggLoopCase c = GetParam();
	const Bytes&      ogg = monoShort();
	const Reference   whole = decodeReference(ogg);
	ASSERT_TRUE(whole.ok);
	// 3000 mono 16-bit frames are 6000 bytes.
	ASSERT_EQ(6000u, whole.pcm.size());
	HOggVorbisAudioStream s;
	ASSERT_TRUE(s.open());
	ASSERT_TRUE(s.setStream(ogg.data(), static_cast<int32_t>(ogg.size()), 16, 22050, c.loopStart));
	// Three times the sound in one request, longer than the sound itself.
	int32_t     n = 0;
	// 18000 bytes is three times the 6000-byte sound, so one request must cross the end at least
	// twice.
	const Bytes out = readAll(s, 18000, &n);
	EXPECT_EQ(whole.pcm, slice(out, 0, 6000)) << "the sound first";
	if (!c.splices) {
		EXPECT_EQ(6000, n) << "a short read, not a hang";
		EXPECT_EQ(Bytes(12000, 0), slice(out, 6000, 12000)) << "unwritten bytes are zero";
		return;
	}
	EXPECT_EQ(18000, n);
	const Reference tail = decodeReference(ogg, c.loopStart);
	ASSERT_TRUE(tail.ok);
	const size_t loopBytes = tail.pcm.size();
	// loopStart counts frames, and mono 16-bit uses 2 bytes per frame. For Middle: 6000 − 2 × 1234
	// = 3532 bytes from the loop start to the end.
	EXPECT_EQ(6000u - 2u * static_cast<size_t>(c.loopStart), loopBytes);
	EXPECT_EQ(tail.pcm, slice(out, 6000, loopBytes)) << "spliced at the loop start, without a gap";
	// At most 100 bytes of the second loop pass are compared. NearTheEnd (2990) leaves only 20
	// bytes per pass.
	const size_t again = loopBytes < 100 ? loopBytes : 100;
	EXPECT_EQ(slice(tail.pcm, 0, again), slice(out, 6000 + loopBytes, again)) << "and again";
}

// AtTheEnd (3000) and PastTheEnd (5000) leave no frames to loop, so they stop after one pass just
// as NO_LOOP does. The name generator turns each case name into the test name.
INSTANTIATE_TEST_SUITE_P(Starts, OggLoop,
						 ::testing::Values(OggLoopCase{ "Zero", 0, true }, OggLoopCase{ "Middle", 1234, true },
										   OggLoopCase{ "NearTheEnd", 2990, true },
										   OggLoopCase{ "AtTheEnd", 3000, false },
										   OggLoopCase{ "PastTheEnd", 5000, false },
										   OggLoopCase{ "NoLoop", HCompressedAudioStream::NO_LOOP, false }),
						 [](const ::testing::TestParamInfo<OggLoopCase>& i) { return std::string(i.param.name); });

TEST(OggVorbisAudioStream, RewindStartsOver) {
	HOggVorbisAudioStream s;
	ASSERT_TRUE(s.open());
	ASSERT_TRUE(s.setStream(monoShort().data(), static_cast<int32_t>(monoShort().size()), 16, 22050, 0));
	EXPECT_EQ(1, s.getChannels());
	const Bytes first = readAll(s, 1000);
	readAll(s, 2000);
	s.rewind();
	// 3000 bytes were read in total, half the sound, and after rewind the first 1000 bytes come
	// out again.
	EXPECT_EQ(first, readAll(s, 1000));
}

TEST(OggVorbisAudioStream, DataThatIsNotOggIsRefused) {
	// The cases are empty data, 500 repeated bytes, a WAV file, and the first 40 bytes of a real
	// Ogg file.
	const Bytes cases[] = { Bytes(), Bytes(500, 0x4F), makeWav(1, 16, 22050, Bytes(100, 1)),
							slice(stereoSecond(), 0, 40) };
	for (const Bytes& data : cases) {
		HOggVorbisAudioStream s;
		ASSERT_TRUE(s.open());
		// Empty data is passed as nullptr rather than as data() of an empty vector.
		EXPECT_FALSE(s.setStream(data.empty() ? nullptr : data.data(), static_cast<int32_t>(data.size()), 16, 22050, 0))
				<< data.size() << " bytes";
		EXPECT_FALSE(s.isDecoderOpen());
		EXPECT_EQ(0, s.getLength());
		Bytes out(64, 0xEE);
		// After a refusal, reading returns 0, and rewind and close still run on the stream.
		EXPECT_EQ(0, s.readNextChunk(out.data(), 64));
		s.rewind();
		s.close();
	}
	// Without open there is no decoder record, so setStream refuses even valid data.
	HOggVorbisAudioStream unopened;
	EXPECT_FALSE(unopened.setStream(monoShort().data(), static_cast<int32_t>(monoShort().size()), 16, 22050, 0))
			<< "no decoder record before open";
}

TEST(OggVorbisAudioStream, TruncatedFileDecodesWhatIsThereAndEnds) {
	const Bytes& ogg = stereoLong();
	int          accepted = 0;
	// Cuts at a third, a half, three quarters, and one byte short. setStream may refuse some of
	// them at the header.
	for (size_t keep : { ogg.size() / 3, ogg.size() / 2, ogg.size() * 3 / 4, ogg.size() - 1 }) {
		const Bytes           cut = slice(ogg, 0, keep);
		HOggVorbisAudioStream s;
		ASSERT_TRUE(s.open());
		if (!s.setStream(cut.data(), static_cast<int32_t>(cut.size()), 16, 22050, 0)) {
			continue; // refused at the start: no decode either
		}
		const Reference ref = decodeReference(cut);
		int32_t         n = 0;
		const Bytes     out = readAll(s, 200000, &n);
		EXPECT_EQ(!ref.pcm.empty(), n > 0) << keep << ": no whole audio page is no sound";
		EXPECT_LT(ref.pcm.size(), 4u * 88200u) << keep;
		accepted += n > 0;
		// What there is, then again from the loop start, or zeros after
		// damage; never a hang.
		const size_t head = static_cast<size_t>(n) < ref.pcm.size() ? static_cast<size_t>(n) : ref.pcm.size();
		EXPECT_EQ(slice(ref.pcm, 0, head), slice(out, 0, head)) << keep;
		// Every byte past the n that was returned must be zero, which also rules out a hang that
		// keeps returning data.
		EXPECT_EQ(Bytes(200000 - static_cast<size_t>(n), 0),
				  slice(out, static_cast<size_t>(n), 200000 - static_cast<size_t>(n)));
		EXPECT_GE(s.getLength(), 0);
	}
	// At least two of the four cuts must give some sound.
	EXPECT_GE(accepted, 2);
}

TEST(OggVorbisAudioStream, SecondStreamReplacesTheFirst) {
	HOggVorbisAudioStream s;
	ASSERT_TRUE(s.open());
	ASSERT_TRUE(s.setStream(stereoSecond().data(), static_cast<int32_t>(stereoSecond().size()), 16, 22050, 0));
	readAll(s, 4000);
	// A second setStream without close replaces the first stream. Channels and length now come
	// from the mono sound: 6000 bytes.
	ASSERT_TRUE(s.setStream(monoShort().data(), static_cast<int32_t>(monoShort().size()), 16, 22050, 0));
	EXPECT_EQ(1, s.getChannels());
	EXPECT_EQ(6000, s.getLength());
	EXPECT_EQ(decodeReference(monoShort()).pcm, readAll(s, 6000));
	// Calling open again on an open stream releases the decoder that was open.
	s.open(); // a second open releases the first record
	EXPECT_FALSE(s.isDecoderOpen());
}

TEST(OggVorbisAudioStream, DestructorReleasesAnOpenDecoder) {
	HOggVorbisAudioStream* s = new HOggVorbisAudioStream();
	ASSERT_TRUE(s->open());
	ASSERT_TRUE(s->setStream(monoShort().data(), static_cast<int32_t>(monoShort().size()), 16, 22050, 0));
	delete s; // the leak checker of the sanitizer build watches this
}

struct SeekCase {
	const char* name;
	int64_t     offset;
	int         whence;
	int         result;
	int64_t     position; // -1: unchanged from 10
};

void PrintTo(const SeekCase& c, std::ostream* os) {
	*os << c.name;
}

class CompressedSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(CompressedSeek, SeeksWithinTheDataAndClampsTheRest) {
	const SeekCase        c = GetParam();
	const Bytes           data(100, 1);
	HOggVorbisAudioStream s;
	// The base-class setStream only sets the in-memory data and position; no decoder is involved.
	// The start position is then put at 10.
	s.HCompressedAudioStream::setStream(data.data(), 100, 16, 22050, 0);
	ASSERT_EQ(0, s.m_seekStream(10, SEEK_SET));
	// The seek callback returns 0 on success and -1 on failure. The tell callback then shows where
	// the position ended up.
	EXPECT_EQ(c.result, HOggVorbisAudioStream::oggSeekCallback(&s, c.offset, c.whence));
	EXPECT_EQ(c.position < 0 ? 10 : c.position, HOggVorbisAudioStream::oggTellCallback(&s));
}

// A failed seek that names a spot outside the data still clamps the position. SetPastTheEnd 101
// returns -1 and leaves the position at 100, while EndBeforeTheStart 101 leaves it at 0. With
// SEEK_END the offset counts backwards, so 30 gives 70. An unknown whence leaves the position at
// 10.
INSTANTIATE_TEST_SUITE_P(
		Table, CompressedSeek,
		::testing::Values(
				SeekCase{ "EndZeroIsTheSize", 0, SEEK_END, 0, 100 }, SeekCase{ "EndCountsBack", 30, SEEK_END, 0, 70 },
				SeekCase{ "EndBeforeTheStart", 101, SEEK_END, -1, 0 }, SeekCase{ "EndNegative", -1, SEEK_END, -1, 100 },
				SeekCase{ "SetToTheEnd", 100, SEEK_SET, 0, 100 }, SeekCase{ "SetPastTheEnd", 101, SEEK_SET, -1, 100 },
				SeekCase{ "SetNegative", -1, SEEK_SET, -1, 0 }, SeekCase{ "SetHuge", INT64_MAX, SEEK_SET, -1, 100 },
				SeekCase{ "CurBackToTheStart", -10, SEEK_CUR, 0, 0 }, SeekCase{ "CurToTheEnd", 90, SEEK_CUR, 0, 100 },
				SeekCase{ "CurPastTheEnd", 91, SEEK_CUR, -1, 100 },
				SeekCase{ "CurHugeNegative", INT64_MIN, SEEK_CUR, -1, 0 }, SeekCase{ "NoSuchWhence", 0, 7, -1, -1 }),
		[](const ::testing::TestParamInfo<SeekCase>& i) { return std::string(i.param.name); });

// Like fread, the read callback copies only whole items and returns how many it copied.
TEST(CompressedAudioStream, ReadCallbackDeliversWholeItemsOnly) {
	Bytes data(10);
	for (size_t i = 0; i < data.size(); ++i) {
		data[i] = static_cast<uint8_t>(i);
	}
	HOggVorbisAudioStream s;
	s.HCompressedAudioStream::setStream(data.data(), 10, 16, 22050, 0);
	uint8_t out[16] = { 0 };
	// 3 items of 4 bytes are asked for, but only 10 bytes exist. That gives 2 items, 8 bytes
	// consumed, and a position of 8.
	EXPECT_EQ(2u, HOggVorbisAudioStream::oggReadCallback(out, 4, 3, &s)) << "two items of four bytes";
	EXPECT_EQ(8, HOggVorbisAudioStream::oggTellCallback(&s));
	EXPECT_EQ(7, out[7]);
	// Nothing is consumed here, because the next call still finds both remaining bytes.
	EXPECT_EQ(0u, HOggVorbisAudioStream::oggReadCallback(out, 4, 1, &s)) << "two bytes left are no item";
	EXPECT_EQ(2u, HOggVorbisAudioStream::oggReadCallback(out, 1, 5, &s));
	// An item size of zero gives zero items.
	EXPECT_EQ(0u, HOggVorbisAudioStream::oggReadCallback(out, 0, 5, &s));
	EXPECT_EQ(0, HOggVorbisAudioStream::oggCloseCallback(&s));
}
