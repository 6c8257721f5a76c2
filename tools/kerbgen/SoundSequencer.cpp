#include "tools/kerbgen/SoundSequencer.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace {
struct Note {
	float freq;
	float velocity;
};
struct Event {
	std::vector<Note> notes;
	int               slot;  // first slot of the event
	int               slots; // slots it is held
};
} // namespace

static const float s_defaultVelocity = 0.8f;

SoundSequencer::SoundSequencer(int stepFrames) : m_iStepFrames(stepFrames) {
}

bool SoundSequencer::parseNote(const std::string& name, float& freq) {
	static const int s_semitone[7] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
	if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
		return false;
	}
	int    semitone = s_semitone[name[0] - 'A'];
	size_t i = 1;
	if (name[i] == '#') {
		++semitone;
		++i;
	} else if (name[i] == 'b') {
		--semitone;
		++i;
	}
	if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
		return false;
	}
	const int midi = 12 * (name[i] - '0' + 1) + semitone;
	freq = 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
	return true;
}

static bool s_parseToken(const std::string& token, float hitFreq, std::vector<Note>& notes) {
	notes.clear();
	if (token == "x" || token == "X" || token == "o") {
		notes.push_back({ hitFreq, token == "X" ? 1.0f : (token == "o" ? 0.4f : 0.7f) });
		return true;
	}
	std::string body = token;
	float       velocity = s_defaultVelocity;
	if (body.back() == '!') {
		velocity = 1.0f;
		body.pop_back();
	} else if (body.back() == '~') {
		velocity = 0.5f;
		body.pop_back();
	}
	std::stringstream parts(body);
	std::string       name;
	while (std::getline(parts, name, '+')) {
		float freq = 0.0f;
		if (!SoundSequencer::parseNote(name, freq)) {
			return false;
		}
		notes.push_back({ freq, velocity });
	}
	// getline drops an empty last part, so "C4+" would pass as "C4".
	return !notes.empty() && body.back() != '+';
}

bool SoundSequencer::play(SoundBuffer& out, const SoundInstrument& instrument, const std::string& pattern,
						  int slotSteps, float gain, float pan, int startStep) const {
	// Parse everything first, so that a pattern with a typo adds nothing.
	std::vector<Event> events;
	std::stringstream  tokens(pattern);
	std::string        token;
	int                slot = 0;
	while (tokens >> token) {
		if (token == "|") {
			continue;
		}
		if (token == "-") {
			if (!events.empty() && events.back().slot + events.back().slots == slot) {
				++events.back().slots;
			}
		} else if (token != ".") {
			Event e;
			if (!s_parseToken(token, instrument.m_fFreq, e.notes)) {
				return false;
			}
			e.slot = slot;
			e.slots = 1;
			events.push_back(e);
		}
		++slot;
	}

	const int slotFrames = slotSteps * m_iStepFrames;
	for (size_t n = 0; n < events.size(); ++n) {
		const Event& e = events[n];
		const int    start = startStep * m_iStepFrames + e.slot * slotFrames;
		const int    gate = static_cast<int>(e.slots * slotFrames * instrument.m_fGate);
		for (size_t k = 0; k < e.notes.size(); ++k) {
			// The same hit sounds the same wherever it falls, as a drum machine's
			// would: its noise is seeded by what is played, not by when.
			const uint32_t seed = static_cast<uint32_t>(e.notes[k].freq * 16.0f) * 31u +
					static_cast<uint32_t>(e.notes[k].velocity * 100.0f);
			out.addMono(start, instrument.render(e.notes[k].freq, gate, e.notes[k].velocity, seed), gain, pan);
		}
	}
	return true;
}
