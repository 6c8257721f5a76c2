// Portable thread layer over POSIX threads and unnamed semaphores: numeric
// result codes and an installable allocator for the layer's records.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

enum HThreadResult {
	TR_OK = 0,
	TR_BUSY = 1, // try forms only: held elsewhere, or count 0
	TR_UNSUPPORTED = 3,
	TR_NOT_INITIALISED = 4,
	TR_ALREADY_INITIALISED = 5,
	TR_OUT_OF_MEMORY = 6,
	TR_BAD_ARGUMENT = 7,
	TR_SYSTEM_FAILURE = 8,
};

typedef void* (*HThreadAllocateFunc)(size_t size); // null when out of memory
typedef void (*HThreadReleaseFunc)(void* pointer);
typedef void* (*HThreadStartRoutine)(void* argument);
typedef pthread_t HThreadId;

struct HThreadAllocator {
	HThreadAllocateFunc allocate;
	HThreadReleaseFunc  release;
};

struct HThreadRecord;
struct HMutexRecord;
struct HSemaphoreRecord;

int  threadsInit(const HThreadAllocator* allocator); // null: malloc and free
int  threadsShutdown();
bool threadsIsInitialised();

int threadCreate(HThreadRecord** outHandle, HThreadStartRoutine routine, void* argument, int32_t value);
int threadDestroy(HThreadRecord* handle); // releases the record; the thread runs on
int threadGetId(HThreadRecord* handle, HThreadId* outId);

int mutexCreate(HMutexRecord** outHandle);
int mutexDestroy(HMutexRecord* handle);
int mutexLock(HMutexRecord* handle);
int mutexTryLock(HMutexRecord* handle);
int mutexUnlock(HMutexRecord* handle);
int mutexCopy(HMutexRecord* source, HMutexRecord* destination); // always TR_UNSUPPORTED

int semaphoreCreate(HSemaphoreRecord** outHandle, int initialCount);
int semaphoreDestroy(HSemaphoreRecord* handle);
int semaphoreWait(HSemaphoreRecord* handle);
int semaphoreTryWait(HSemaphoreRecord* handle);
int semaphoreCopy(HSemaphoreRecord* source, HSemaphoreRecord* destination); // always TR_UNSUPPORTED
