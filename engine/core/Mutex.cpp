// The engine's mutex over the thread layer.
#include "engine/core/Mutex.h"

#include "engine/core/Threads.h"

// Set by the first create of the process, which brings the layer up with
// the default allocator; nothing brings it down again.
static bool s_bLayerStarted = false;

HMutex::HMutex() : m_pMutex(nullptr) {
}

HMutex::~HMutex() {
	if (m_pMutex) {
		destroy();
	}
}

bool HMutex::create() {
	if (m_pMutex) {
		return false;
	}
	if (!s_bLayerStarted) {
		// A layer set up elsewhere answers 5 here and is used as it is.
		threadsInit(nullptr);
		s_bLayerStarted = true;
	}
	return mutexCreate(&m_pMutex) == TR_OK;
}

void HMutex::destroy() {
	if (m_pMutex) {
		mutexDestroy(m_pMutex);
		m_pMutex = nullptr;
	}
}

bool HMutex::lock() {
	return mutexLock(m_pMutex) == TR_OK;
}

bool HMutex::tryLock() {
	return mutexTryLock(m_pMutex) == TR_OK;
}

bool HMutex::unlock() {
	return mutexUnlock(m_pMutex) == TR_OK;
}
