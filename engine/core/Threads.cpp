// The thread layer over POSIX threads and unnamed semaphores.
#include "engine/core/Threads.h"

#include <errno.h>
#include <semaphore.h>
#include <stdlib.h>

// The layer's records. The new thread is started on the caller's routine and
// argument directly, so it never reads its record and threadDestroy may
// release the record at any time.
struct HThreadRecord {
	void*               m_pArgument;
	HThreadId           m_id;
	int32_t             m_iValue; // the caller's; kept, never used
	HThreadStartRoutine m_pRoutine;
};

struct HMutexRecord {
	pthread_mutex_t m_mutex;
};

struct HSemaphoreRecord {
	sem_t m_semaphore;
};

static HThreadAllocateFunc s_allocate = nullptr;
static HThreadReleaseFunc  s_release = nullptr;

int threadsInit(const HThreadAllocator* allocator) {
	if (s_allocate || s_release) {
		return TR_ALREADY_INITIALISED;
	}
	if (allocator && (!allocator->allocate) != (!allocator->release)) {
		return TR_BAD_ARGUMENT;
	}
	if (allocator && allocator->allocate) {
		s_allocate = allocator->allocate;
		s_release = allocator->release;
	} else {
		s_allocate = malloc;
		s_release = free;
	}
	return TR_OK;
}

int threadsShutdown() {
	s_allocate = nullptr;
	s_release = nullptr;
	return TR_OK;
}

bool threadsIsInitialised() {
	return s_allocate && s_release;
}

// The checks every operation on a handle makes first, in their order.
static int s_checkHandle(const void* handle) {
	if (!handle) {
		return TR_BAD_ARGUMENT;
	}
	return threadsIsInitialised() ? TR_OK : TR_NOT_INITIALISED;
}

// Copying the bytes of a live POSIX mutex or semaphore gives an object the
// system does not know about; there is no portable way to duplicate one.
static int s_refuseCopy(const void* source, const void* destination) {
	if (!source || !destination) {
		return TR_BAD_ARGUMENT;
	}
	return threadsIsInitialised() ? TR_UNSUPPORTED : TR_NOT_INITIALISED;
}

int threadCreate(HThreadRecord** outHandle, HThreadStartRoutine routine, void* argument, int32_t value) {
	if (!threadsIsInitialised()) {
		return TR_NOT_INITIALISED;
	}
	if (!outHandle || !routine || !argument) {
		return TR_BAD_ARGUMENT;
	}
	HThreadRecord* record = static_cast<HThreadRecord*>(s_allocate(sizeof(HThreadRecord)));
	if (!record) {
		*outHandle = nullptr;
		return TR_OUT_OF_MEMORY;
	}
	record->m_pArgument = argument;
	record->m_pRoutine = routine;
	if (pthread_create(&record->m_id, nullptr, routine, argument) != 0) {
		s_release(record);
		return TR_SYSTEM_FAILURE;
	}
	record->m_iValue = value;
	*outHandle = record;
	return TR_OK;
}

int threadDestroy(HThreadRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	s_release(handle);
	return TR_OK;
}

int threadGetId(HThreadRecord* handle, HThreadId* outId) {
	if (!handle || !outId) {
		return TR_BAD_ARGUMENT;
	}
	if (!threadsIsInitialised()) {
		return TR_NOT_INITIALISED;
	}
	*outId = handle->m_id;
	return TR_OK;
}

int mutexCreate(HMutexRecord** outHandle) {
	if (!outHandle) {
		return TR_BAD_ARGUMENT;
	}
	if (!threadsIsInitialised()) {
		return TR_NOT_INITIALISED;
	}
	*outHandle = nullptr;
	HMutexRecord* record = static_cast<HMutexRecord*>(s_allocate(sizeof(HMutexRecord)));
	if (!record) {
		return TR_OUT_OF_MEMORY;
	}
	if (pthread_mutex_init(&record->m_mutex, nullptr) != 0) {
		s_release(record);
		return TR_SYSTEM_FAILURE;
	}
	*outHandle = record;
	return TR_OK;
}

int mutexDestroy(HMutexRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	// A mutex that is still held may have a waiter inside it: keep the
	// memory rather than pull it from under that thread.
	if (pthread_mutex_destroy(&handle->m_mutex) != 0) {
		return TR_SYSTEM_FAILURE;
	}
	s_release(handle);
	return TR_OK;
}

int mutexLock(HMutexRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	return pthread_mutex_lock(&handle->m_mutex) == 0 ? TR_OK : TR_SYSTEM_FAILURE;
}

int mutexTryLock(HMutexRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	int rc = pthread_mutex_trylock(&handle->m_mutex);
	if (rc == 0) {
		return TR_OK;
	}
	return rc == EBUSY ? TR_BUSY : TR_SYSTEM_FAILURE;
}

int mutexUnlock(HMutexRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	return pthread_mutex_unlock(&handle->m_mutex) == 0 ? TR_OK : TR_SYSTEM_FAILURE;
}

int mutexCopy(HMutexRecord* source, HMutexRecord* destination) {
	return s_refuseCopy(source, destination);
}

int semaphoreCreate(HSemaphoreRecord** outHandle, int initialCount) {
	if (!outHandle || initialCount <= 0) {
		return TR_BAD_ARGUMENT;
	}
	if (!threadsIsInitialised()) {
		return TR_NOT_INITIALISED;
	}
	*outHandle = nullptr;
	HSemaphoreRecord* record = static_cast<HSemaphoreRecord*>(s_allocate(sizeof(HSemaphoreRecord)));
	if (!record) {
		return TR_OUT_OF_MEMORY;
	}
	if (sem_init(&record->m_semaphore, 0, static_cast<unsigned>(initialCount)) != 0) {
		s_release(record);
		return TR_SYSTEM_FAILURE;
	}
	*outHandle = record;
	return TR_OK;
}

int semaphoreDestroy(HSemaphoreRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	sem_destroy(&handle->m_semaphore);
	s_release(handle);
	return TR_OK;
}

int semaphoreWait(HSemaphoreRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	// A signal handler running on this thread is no reason to give up.
	int rc;
	do {
		rc = sem_wait(&handle->m_semaphore);
	} while (rc != 0 && errno == EINTR);
	return rc == 0 ? TR_OK : TR_SYSTEM_FAILURE;
}

int semaphoreTryWait(HSemaphoreRecord* handle) {
	if (int rc = s_checkHandle(handle)) {
		return rc;
	}
	int rc;
	do {
		rc = sem_trywait(&handle->m_semaphore);
	} while (rc != 0 && errno == EINTR);
	if (rc == 0) {
		return TR_OK;
	}
	return errno == EAGAIN ? TR_BUSY : TR_SYSTEM_FAILURE;
}

int semaphoreCopy(HSemaphoreRecord* source, HSemaphoreRecord* destination) {
	return s_refuseCopy(source, destination);
}
