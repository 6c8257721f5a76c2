// Checks of the process-wide class registry, for any linked test program:
// the list is sound, and a table of expected classes is registered as given.
#pragma once

#include <gtest/gtest.h>

#include <vector>

struct ExpectedClass {
	const char* name;
	const char* parentName; // null for the root
};

// Every class the finished system registers, with its base-class name.
extern const std::vector<ExpectedClass> kSystemClasses;

::testing::AssertionResult registryIsSound();                                             // no loop, no duplicate name
::testing::AssertionResult registryHolds(const std::vector<ExpectedClass>& classes);      // all there, as given
::testing::AssertionResult registryAgreesWith(const std::vector<ExpectedClass>& classes); // those there, as given
