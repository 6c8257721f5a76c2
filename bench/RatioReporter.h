// Console reporter that keeps each benchmark's mean time, for the ratio lines
// a benchmark prints after its runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
	std::map<std::string, double> seconds;

	void ReportRuns(const std::vector<Run>& runs) override {
		for (const Run& r : runs) {
			if (!r.error_occurred && r.iterations > 0) {
				seconds[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
			}
		}
		ConsoleReporter::ReportRuns(runs);
	}
};
