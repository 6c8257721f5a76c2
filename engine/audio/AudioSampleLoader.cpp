// One sound file of a file system decoded into a new sample template.
#include "engine/audio/AudioSampleLoader.h"

HAudioSampleLoader::HAudioSampleLoader() {
}

HAudioSampleLoader::~HAudioSampleLoader() {
}
