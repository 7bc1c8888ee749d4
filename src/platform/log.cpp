/*
 * Builds the whole line first, hands it to standard error in a single write, then flushes it.
 */
#include "platform/log.h"

#include <cstdio>
#include <string>

namespace ilvane {

void log_failure(std::string_view where, std::string_view what) {
  std::string line = "[kivra] ";
  line.append(where).append(": ").append(what).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ilvane
