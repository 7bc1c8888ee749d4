#pragma once
// Failures of work nobody is waiting on (threads, timers, tray clicks, writes whose
// caller goes on regardless) leave one line on standard error: "[kivra] <where>: <what>".

#include <string_view>

#include "util/result.h"

namespace ilvane {

// Written whole in one call, so lines from different threads never mix.
void log_failure(std::string_view where, std::string_view what);

// Logs the error of `done` under `where` when it failed; a success leaves no line.
template <class T>
void log_if_failed(std::string_view where, const Result<T>& done) {
  if (!done) log_failure(where, done.error());
}

}  // namespace ilvane
