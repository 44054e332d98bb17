#pragma once
// The subcommands of slideshow-pack. Each gets the arguments from its own name on
// (argv[0] is the subcommand) and returns the exit status: 0 success, 1 failure, 2 bad usage.

#include <cstdio>
#include <string>

namespace slideshow {

inline constexpr int exitFailure = 1;
inline constexpr int exitUsage = 2;

int runCreate(int argc, char** argv);
int runList(int argc, char** argv);
int runExtract(int argc, char** argv);
int runCheck(int argc, char** argv);
int runSet(int argc, char** argv);

void printUsage(std::FILE* stream);

// Prints the usage text to standard error and returns exitUsage.
int usageError(const char* problem);

// Prints "slideshow-pack: " and the message to standard error and returns exitFailure.
int fail(const std::string& message);

}  // namespace slideshow
