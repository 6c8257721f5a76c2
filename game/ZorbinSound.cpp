// Zorbin's sound policy: the sound and music toggles, the effect volume and
// the low-time alarm.
#include "game/Zorbin.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Messages.h"

static const char* const kAlarmSample = "klaxon.ogg";

float Zorbin::m_getMusicVolume() {
	// The music level is either 128 or 0, with nothing in between.
	return m_settings.m_musicEnabled != 0 ? 128.0f : 0.0f;
}

float Zorbin::m_getSoundVolume() {
	return m_settings.m_soundEnabled != 0 ? 1.0f : 0.0f;
}

void Zorbin::m_playThemeMusic(bool on) {
	// With music off, the base class is always passed false, whatever the caller asks for.
	HPuzzleGame::m_playThemeMusic(on && m_settings.m_musicEnabled != 0);
}

void Zorbin::toggleMusic() {
	logPrint("...entered toggleMusic()\n");
	m_settings.m_musicEnabled = m_settings.m_musicEnabled != 0 ? 0 : 1;
	m_playThemeMusic(m_settings.m_musicEnabled != 0);
}

void Zorbin::toggleSound() {
	m_settings.m_soundEnabled = m_settings.m_soundEnabled != 0 ? 0 : 1;
	m_setAudioMuted(m_settings.m_soundEnabled == 0);
	if (m_settings.m_soundEnabled == 0) {
		// Turning sound off also silences the alarm, and m_startAlarm will not restart it while
		// sound stays off.
		m_stopAlarm();
	}
}

void Zorbin::m_startAlarm(int volume) {
	if (m_settings.m_soundEnabled == 0 || m_settings.m_alarmEnabled == 0) {
		return;
	}
	// A channel of -1 means no klaxon voice exists yet. The first call starts one, and every later
	// call reuses that channel.
	if (m_klaxonChannel == -1) {
		m_soundManager.playSound(&m_klaxonChannel, kAlarmSample, -1, volume, 0, false);
	}
	if (!m_alarmPlaying) {
		// A voice paused by m_stopAlarm is resumed only on the first call after it; later calls
		// only change the volume.
		m_soundManager.pauseVoice(m_klaxonChannel, false);
	}
	m_soundManager.setVoiceVolume(m_klaxonChannel, volume);
	m_alarmPlaying = true;
}

void Zorbin::m_stopAlarm() {
	m_alarmPlaying = false;
	if (m_klaxonChannel != -1) {
		m_soundManager.pauseVoice(m_klaxonChannel, true);
		// The voice is paused and rewound rather than freed, so the channel is kept and the next
		// alarm starts the klaxon from its beginning.
		m_soundManager.rewindVoice(m_klaxonChannel);
	}
}

void Zorbin::m_playGuiClick() {
	m_playSound("guiclick.wav", 128, 0, false);
}
