// Environment variables changed for a scope and put back after it.
#include "tests/support/ScopedEnv.h"

#include <stdlib.h>

void ScopedEnv::set(const char* name, const char* value) {
	bool known = false;
	// Only a name's first change is saved, so setting it twice still restores the value from
	// before the first set.
	for (const Saved& saved : m_saved) {
		known = known || saved.name == name;
	}
	if (!known) {
		const char* old = getenv(name);
		m_saved.push_back({ name, old != nullptr, old ? old : "" });
	}
	if (value) {
		setenv(name, value, 1);
	} else {
		unsetenv(name);
	}
}

void ScopedEnv::restore() {
	for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
		if (it->had) {
			setenv(it->name.c_str(), it->value.c_str(), 1);
		} else {
			unsetenv(it->name.c_str());
		}
	}
	// A later restore, or the destructor after an explicit restore, then finds nothing to undo.
	m_saved.clear();
}
