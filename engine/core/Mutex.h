// HMutex: the engine's mutex, a handle over the thread layer that lives
// inside the object it protects (the music stream holds one).
#pragma once

struct HMutexRecord;

class HMutex {
public:
	HMutex();
	~HMutex();

	bool create(); // false when a mutex exists already
	void destroy();
	bool lock();    // false without a mutex, never blocks then
	bool tryLock(); // true when the mutex is now held
	bool unlock();

private:
	HMutex(const HMutex&) = delete;
	HMutex& operator=(const HMutex&) = delete;

	HMutexRecord* m_pMutex;
};
