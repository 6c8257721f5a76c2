// HAudioSampleTemplate: a decoded sample in memory, as the loaders make it and
// the mixer plays it. Two channels interleave left, right; 8-bit samples are
// unsigned around 128, 16-bit samples signed in host (little-endian) order.
#pragma once

#include <cstdint>

struct HAudioSampleTemplate {
	uint8_t* m_pData; // owned by the sound manager
	int32_t  m_iChannels;
	int32_t  m_iBits;
	int32_t  m_iRate;
	int32_t  m_iByteSize; // bytes at m_pData
};
