// HPuzzleGame: pause clock, theme music, sound effects, links, controls, state stack, loading screen.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OggVorbisAudioStream.h"
#include "engine/core/Messages.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vec4.h"
#include "engine/core/ZOLT.h"
#include "engine/files/File.h"
#include "engine/files/FileContents.h"
#include "engine/files/FileSystem.h"
#include "engine/platform/SystemRegistry.h"
#include "engine/video/DisplayDevice.h"
#include "framework/LinkLauncher.h"
#include "framework/PuzzleGame.h"
#include "ui/UIControl.h"

namespace {

// A volume product as a mixer byte: truncated toward zero, NaN silent, the
// ends held (256 must not wrap round to 0).
int s_volumeByte(float value) {
	// The negated test also catches zero, negatives and NaN. Example: 0.5 * 255 = 127.5 gives 127,
	// and 256 gives 255.
	if (!(value > 0.0f)) {
		return 0;
	}
	return value >= 255.0f ? 255 : int(value);
}

float s_unit(float value) {
	// Clamps to [0, 1], and NaN becomes 0. Example: 1.4 gives 1.
	return !(value > 0.0f) ? 0.0f : value > 1.0f ? 1.0f : value;
}

// A partner address is handed to a browser: only a plain web address of
// printable ASCII without blanks or quotes is taken.
bool s_isPartnerURL(const char* url) {
	// strncmp stops at a shorter string's terminator, so a url shorter than the prefix fails here.
	if (strncmp(url, "http://", 7) != 0 && strncmp(url, "https://", 8) != 0) {
		return false;
	}
	for (const char* p = url; *p; ++p) {
		const unsigned char c = static_cast<unsigned char>(*p);
		// Rejects control characters, the space, DEL and every byte above it, and the three quote
		// characters.
		if (c <= ' ' || c >= 0x7F || c == '"' || c == '\'' || c == '`') {
			return false;
		}
	}
	return true;
}

// "config.txt": a first line that is skipped, then "partnerURL=<address>";
// lines end in LF or CR LF. A second line that runs to the end of the text
// counts only when the text is the whole file, so a cut address is never
// taken.
bool s_partnerFromConfig(const char* text, bool whole, char* url, int size) {
	// Text with no LF at all has no second line and gives false.
	const char* line = strchr(text, '\n');
	if (!line) {
		return false;
	}
	++line;
	static const char kKey[] = "partnerURL=";
	if (strncmp(line, kKey, sizeof(kKey) - 1) != 0) {
		return false;
	}
	const char* value = line + sizeof(kKey) - 1;
	// The value ends at the first CR or LF, so a CR LF ending drops the CR as well.
	size_t      length = strcspn(value, "\r\n");
	if (value[length] == '\0' && !whole) {
		return false;
	}
	// The value plus its terminator must fit in size bytes: with size 256, a 255-byte value is the
	// longest accepted.
	if (length >= size_t(size)) {
		return false;
	}
	char candidate[HPuzzleGame::URL_SIZE];
	memcpy(candidate, value, length);
	candidate[length] = '\0';
	if (!s_isPartnerURL(candidate)) {
		return false;
	}
	// url is written only on success, so on any failure the caller's default stays in place.
	stringCopy(url, candidate, size);
	return true;
}

} // namespace

// Pause clock.

void HPuzzleGame::m_beginPause() {
	// Pauses nest, and only the outermost begin records the start time.
	if (m_pauseCount == 0) {
		m_beginPauseTime = m_now;
	}
	++m_pauseCount;
	debugTrace("m_beginPause - pause = %d, beginPause = %d, pauseTime = %d\n", m_pauseCount,
			   int(m_beginPauseTime.getLow()), int(m_pausedTime.getLow()));
}

void HPuzzleGame::m_endPause() {
	// While more than one pause is open, an end only counts down. The last end (or an unmatched
	// one at 0) closes the stretch: begin 1000, end 1600 and paused time 200 give 800.
	if (m_pauseCount - 1 > 0) {
		--m_pauseCount;
	} else {
		m_pauseCount = 0;
		m_endPauseTime = m_now;
		// A zero begin time means no stretch was recorded, so nothing is added.
		if (m_beginPauseTime.getTime64() != 0) {
			m_pausedTime = KyTime::fromTime64(m_pausedTime.getTime64() + m_endPauseTime.getTime64() -
											  m_beginPauseTime.getTime64());
		}
		m_beginPauseTime = KyTime();
	}
	debugTrace("m_endPause - pauseCount = %d, endPause = %d, pauseTime = %d\n", m_pauseCount,
			   int(m_endPauseTime.getLow()), int(m_pausedTime.getLow()));
}

bool HPuzzleGame::m_isPaused() {
	return m_pauseCount > 0;
}

int HPuzzleGame::m_getPauseCount() {
	return m_pauseCount;
}

KyTime HPuzzleGame::m_getPausedTime() {
	if (m_pauseCount == 0) {
		return m_pausedTime;
	}
	// While paused, the open stretch up to m_now is included without being stored.
	return KyTime::fromTime64(m_pausedTime.getTime64() + m_now.getTime64() - m_beginPauseTime.getTime64());
}

void HPuzzleGame::m_resetPausedTime() {
	m_pausedTime = KyTime();
}

// Theme music and sound effects.

bool HPuzzleGame::m_loadThemeMusic(const char* name, HFileSystem* fileSystem, int loopStartSample) {
	// With no stream object, there is nothing to load into, and that counts as success.
	if (!m_pThemeMusic) {
		return true;
	}
	// A null file system or name is treated like a file that failed to open.
	HFile* file = (fileSystem && name) ? fileSystem->openFileForRead(name) : nullptr;
	if (!file) {
		logPrint("...***could not open theme music***\n");
		return false;
	}
	// The stream decodes from the old data until it is detached from the
	// mixer; only then may the new data replace it.
	if (m_pThemeMusicData || m_bThemeMusicPlaying) {
		// The qualified call runs HPuzzleGame's own version and not an override.
		HPuzzleGame::m_playThemeMusic(false);
		m_mixer.waitForChunkEnd();
	}
	int32_t  size = 0;
	uint8_t* data = readFileContents(file, &size);
	file->close();
	// The stream lets go of the old data before it is freed, also when the
	// new file could not be read: it is then left with nothing to decode.
	const bool ok = m_pThemeMusic->setStream(data, size, 16, 22050, loopStartSample) && data;
	// The old buffer is freed only after the stream has been pointed at the new data, which may be
	// null.
	free(m_pThemeMusicData);
	m_pThemeMusicData = data;
	return ok;
}

void HPuzzleGame::m_freeThemeMusic() {
	// Music is stopped before close, so the mixer no longer holds the stream that is deleted next.
	HPuzzleGame::m_playThemeMusic(false);
	if (m_pThemeMusic) {
		m_pThemeMusic->close();
		delete m_pThemeMusic;
		m_pThemeMusic = nullptr;
	}
	free(m_pThemeMusicData);
	m_pThemeMusicData = nullptr;
}

void HPuzzleGame::m_rewindThemeMusic() {
	if (m_pThemeMusic && m_pThemeMusicData) {
		m_pThemeMusic->rewind();
	}
}

void HPuzzleGame::m_playThemeMusic(bool on) {
	// A call that repeats the current state is ignored. A failed start below leaves the flag
	// false, so a later call tries again.
	if (on == m_bThemeMusicPlaying) {
		return;
	}
	if (on) {
		if (!m_pAudioDevice || !m_pThemeMusic) {
			return;
		}
		// The 0..1 volume is scaled to a byte: 0.5 gives 127.
		m_mixer.setMusicStream(&m_musicChannel, m_pThemeMusic, s_volumeByte(m_musicVolume * 255.0f));
	} else {
		// Taken off the mixer also once the device is gone, so that a
		// stream about to be freed is never left attached.
		m_mixer.clearMusicStream();
	}
	m_bThemeMusicPlaying = on;
}

void HPuzzleGame::m_setMusicVolume(float volume) {
	m_musicVolume = s_unit(volume);
	// A channel of -1 means none has been set, so only the stored volume changes.
	if (m_musicChannel != -1) {
		m_mixer.setMusicVolume(s_volumeByte(m_musicVolume * 255.0f));
	}
}

void HPuzzleGame::m_playSound(const char* name, int volume, uint8_t flag, bool allowOverlap) {
	// The effect's volume is scaled by the sound volume: 0.5 * 200 gives 100, and any product
	// above 255 gives 255.
	const int v = s_volumeByte(m_getSoundVolume() * float(volume));
	m_soundManager.playSound(nullptr, name, 0, v, flag, allowOverlap);
}

void HPuzzleGame::m_setAudioMuted(bool muted) {
	m_mixer.setMuted(muted);
}

// Links, controls, activation.

bool HPuzzleGame::m_areLinksDisabled() {
	return m_bLinksDisabled;
}

bool HPuzzleGame::m_isMakerLinkDisabled() {
	return m_bMakerLinkDisabled;
}

void HPuzzleGame::m_openURL(const char* url) {
	if (url) {
		launchLink(url);
	}
}

void HPuzzleGame::m_openPartnerURL(const char* defaultURL, const char* company, const char* product) {
	char url[URL_SIZE];
	// The default, or an empty address when there is none, is used if neither source below
	// supplies a valid address.
	stringCopy(url, defaultURL ? defaultURL : "", URL_SIZE);
	if (m_pFileSystem && m_pFileSystem->fileExists("config.txt")) {
		if (HFile* file = m_pFileSystem->openFileForRead("config.txt")) {
			char          text[CONFIG_TEXT_SIZE];
			// One byte is kept free for the terminator, and a failed (negative) read leaves empty
			// text.
			const int32_t got = file->read(text, CONFIG_TEXT_SIZE - 1);
			text[got > 0 ? got : 0] = '\0';
			// The text is whole only when the read returned the full file size; in a longer file
			// the last line read may be cut, so it is not trusted.
			const bool whole = got >= 0 && got == file->getSize();
			file->close();
			s_partnerFromConfig(text, whole, url, URL_SIZE);
		}
	}
	// A valid registry value overrides both config.txt and the default.
	HSystemRegistry* registry = getSystemRegistry();
	if (registry && registry->open(&m_cvars, company ? company : "", product ? product : "")) {
		char value[URL_SIZE];
		if (registry->getString("partnerURL", value, URL_SIZE) && s_isPartnerURL(value)) {
			stringCopy(url, value, URL_SIZE);
		}
		registry->close();
	}
	launchLink(url);
}

void HPuzzleGame::m_addControl(UIControl* control) {
	// The caller has handed the control over: one the manager refuses (its
	// controls are gone after a shutdown) is released here, not lost.
	if (control && !m_uiManager.addControl(control)) {
		delete control;
	}
}

void HPuzzleGame::m_removeControl(UIControl* control) {
	if (control) {
		m_uiManager.removeControl(control);
	}
}

void HPuzzleGame::m_setActive(bool active) {
	m_bActive = active;
}

// State stack.

bool HPuzzleGame::m_stateContains(int8_t state) {
	// Scans from the bottom up to the top inclusive, never past STATE_COUNT entries.
	for (int i = 0; i <= m_stateTop && i < STATE_COUNT; ++i) {
		if (m_states[i] == state) {
			return true;
		}
	}
	return false;
}

void HPuzzleGame::m_pushState(int8_t state) {
	// A push onto a full stack is dropped silently.
	if (m_stateTop >= STATE_COUNT - 1) {
		return;
	}
	++m_stateTop;
	m_states[m_stateTop] = state;
}

void HPuzzleGame::m_popState() {
	// The top can go down to -1 (empty), and any further pop is ignored.
	if (m_stateTop >= 0) {
		--m_stateTop;
	}
}

void HPuzzleGame::m_resetStates(int8_t state) {
	// Every slot is set to -1, so peeks above the single entry read -1.
	memset(m_states, -1, sizeof(m_states));
	m_stateTop = 0;
	m_states[0] = state;
}

int HPuzzleGame::m_peekState(int offset) {
	// offset counts from the top; 64-bit arithmetic keeps a large offset from wrapping. Example:
	// top 2 with offset -1 reads slot 1, and top 2 with offset -5 gives -1.
	const int64_t index = int64_t(m_stateTop) + offset;
	if (index < 0 || index >= STATE_COUNT) {
		return -1;
	}
	return m_states[index];
}

// The record: the top as a little-endian signed 32-bit number at 0, then the
// 32 entries, one signed byte each, at 4 to 35.
int HPuzzleGame::m_saveStates(void* buffer, int size) {
	// The buffer must hold the whole record. The result is the bytes written, or 0.
	if (!buffer || size < STATE_RECORD_SIZE) {
		return 0;
	}
	uint8_t* out = static_cast<uint8_t*>(buffer);
	ZOLT_putLE32s(out, m_stateTop);
	memcpy(out + 4, m_states, STATE_COUNT);
	return STATE_RECORD_SIZE;
}

bool HPuzzleGame::m_loadStates(const void* buffer, int size) {
	// Only a record of exactly the saved size is accepted, and nothing changes on rejection.
	if (!buffer || size != STATE_RECORD_SIZE) {
		return false;
	}
	const uint8_t* in = static_cast<const uint8_t*>(buffer);
	const int32_t  top = ZOLT_getLE32s(in);
	// The top must lie in [-1, STATE_COUNT - 1], the range push and pop keep.
	if (top < -1 || top >= STATE_COUNT) {
		return false;
	}
	m_stateTop = top;
	memcpy(m_states, in + 4, STATE_COUNT);
	return true;
}

// The generic loading screen.

bool HPuzzleGame::m_setupLoadingScreen(const char* background, const char* leftLogo, const char* rightLogo,
									   const char* bar, int barX, int barY) {
	// The background and bar are required, and the left logo only when one is named. A right logo
	// that fails to load is ignored.
	bool ok = m_loadingSprites[LOADING_BACKGROUND].load(m_pDisplayDevice, m_pFileSystem, background);
	if (leftLogo && !m_loadingSprites[LOADING_LEFT_LOGO].load(m_pDisplayDevice, m_pFileSystem, leftLogo)) {
		ok = false;
	}
	if (rightLogo) {
		m_loadingSprites[LOADING_RIGHT_LOGO].load(m_pDisplayDevice, m_pFileSystem, rightLogo);
	}
	if (!m_loadingSprites[LOADING_BAR].load(m_pDisplayDevice, m_pFileSystem, bar)) {
		ok = false;
	}
	if (!ok) {
		return false;
	}
	// The bar position is stored only when every required sprite loaded.
	m_loadingBarPos[0] = barX;
	m_loadingBarPos[1] = barY;
	return true;
}

void HPuzzleGame::m_drawLoadingProgress(float fraction, const char* text, HFont* font) {
	if (!m_pDisplayDevice) {
		return;
	}
	fraction = s_unit(fraction);
	const int width = m_pDisplayDevice->getWidth();
	const int height = m_pDisplayDevice->getHeight();
	QVSprite& bar = m_loadingSprites[LOADING_BAR];
	const int barX = m_loadingBarPos[0];
	const int barY = m_loadingBarPos[1];
	const int barH = bar.isLoaded() ? bar.getHeight() : 0;
	// A fraction of 0 draws the full screen and resets the drawn bar to zero width; later calls
	// only extend the bar.
	if (fraction == 0.0f) {
		m_loadingSprites[LOADING_BACKGROUND].drawAt(0, 0);
		QVSprite& left = m_loadingSprites[LOADING_LEFT_LOGO];
		if (left.isLoaded()) {
			// Logos sit in the bottom corners, one pixel in from each edge.
			left.drawAt(0, height - left.getHeight() - 1);
		}
		QVSprite& right = m_loadingSprites[LOADING_RIGHT_LOGO];
		if (right.isLoaded()) {
			right.drawAt(width - right.getWidth() - 1, height - right.getHeight() - 1);
		}
		if (text && font) {
			m_pDisplayDevice->drawText(text, 10, 100, HRect(0, 0, width, height), H2DDisplayDevice::ALIGN_LEFT, font,
									   Vec4(1.0f, 1.0f, 1.0f, 1.0f));
		}
		m_loadingBarDrawn = HRect(barX, barY, barX, barY + barH);
	}
	if (bar.isLoaded()) {
		// Only the new strip is drawn: a 200-pixel bar at fraction 0.5 fills up to barX + 100 from
		// the previous right edge, with the source offset to match. A fraction that does not grow
		// draws nothing but still flips.
		const int right = barX + int(fraction * float(bar.getWidth()));
		if (right > m_loadingBarDrawn.x2) {
			const HRect dst(m_loadingBarDrawn.x2, barY, right, barY + barH);
			const HRect src(dst.x1 - barX, 0, right - barX, barH);
			bar.drawBlended(dst, src, BLEND_ALPHA_OVER);
			m_loadingBarDrawn.x2 = right;
		}
	}
	m_pDisplayDevice->flip();
}

void HPuzzleGame::m_unloadLoadingScreen() {
	m_loadingSprites[LOADING_LEFT_LOGO].unload();
	m_loadingSprites[LOADING_BACKGROUND].unload();
	m_loadingSprites[LOADING_BAR].unload();
	m_loadingSprites[LOADING_RIGHT_LOGO].unload();
}

bool HPuzzleGame::m_loadSpriteList(HSpriteListEntry* entries, int count, float span, const char* text, HFont* font) {
	float fraction = 0.0f;
	for (int i = 0; i < count; ++i) {
		// Entries lacking a name or a sprite are skipped but still advance the fraction. The first
		// load that fails stops the list.
		if (entries[i].szName && entries[i].pSprite) {
			m_drawLoadingProgress(fraction, text, font);
			if (!entries[i].pSprite->load(m_pDisplayDevice, m_pFileSystem, entries[i].szName)) {
				debugPrint("Could not load sprite '%s'", entries[i].szName);
				return false;
			}
		}
		// Each entry adds span / count: span 0.75 over 3 entries shows 0, 0.25 and 0.5 before the
		// loads.
		fraction += span / float(count);
	}
	return true;
}

bool HPuzzleGame::m_loadCollisionMapList(HCollisionMapListEntry* entries, int count) {
	for (int i = 0; i < count; ++i) {
		// Same rule as the sprite list: incomplete entries are skipped, and the first failure
		// stops with false.
		if (entries[i].szName && entries[i].pMap && !entries[i].pMap->load(m_pFileSystem, entries[i].szName)) {
			debugPrint("Could not load collision map '%s'", entries[i].szName);
			return false;
		}
	}
	return true;
}

bool HPuzzleGame::m_loadSoundList(const char* musicName, int loopStart, const char* const* names, float from,
								  float to) {
	logPrint("...loading sounds\n");
	m_drawLoadingProgress(from, nullptr, nullptr);
	if (musicName) {
		// The music's load result is not checked.
		m_loadThemeMusic(musicName, m_pFileSystem, loopStart);
	}
	// A missing or empty name list gives false, after the music has been handled.
	if (!names || !names[0]) {
		return false;
	}
	int n = 0;
	while (names[n]) {
		++n;
	}
	float fraction = from;
	for (int i = 0; i < n; ++i) {
		// The fraction advances before each sample, so the last one shows to: from 0.75 to 1 over
		// 2 names shows 0.875, then 1.0.
		fraction += (to - from) / float(n);
		m_drawLoadingProgress(fraction, nullptr, nullptr);
		m_soundManager.preloadAudioSample(names[i]);
	}
	return true;
}

bool HPuzzleGame::m_loadAssetList(HSpriteListEntry* entries, int count, const char* musicName, int loopStart,
								  const char* const* soundNames, const char* background, const char* leftLogo,
								  const char* rightLogo, const char* bar, int barX, int barY, float endFraction,
								  const char* text, HFont* font) {
	// Sprites fill the bar up to three quarters of endFraction, and sounds fill the rest. Neither
	// the setup result nor the sound list's result is checked.
	m_setupLoadingScreen(background, leftLogo, rightLogo, bar, barX, barY);
	if (!m_loadSpriteList(entries, count, endFraction * 0.75f, text, font)) {
		showMessageBox(kMessageBoxFlags, "Error", "Failed to load bitmaps");
		return false;
	}
	m_loadSoundList(musicName, loopStart, soundNames, endFraction * 0.75f, endFraction);
	m_unloadLoadingScreen();
	return true;
}
