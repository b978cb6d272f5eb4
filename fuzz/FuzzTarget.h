#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// One reader driven by arbitrary bytes. Built with -fsanitize=fuzzer the body becomes the
// libFuzzer entry point; in the normal build the targets register themselves with the replay
// program, which runs the kept inputs of each as a test.
using FuzzFunction = int (*)(const uint8_t* aData, size_t aSize);

namespace fuzz {
bool Register(const char* aName, FuzzFunction aFunction);
} // namespace fuzz

// A property every input must keep; a broken one ends the run as a crash would, so that
// libFuzzer keeps the input and the replay test fails on it.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

#ifdef TAVERNICA_LIBFUZZER
#define FUZZ_TARGET(name)                                                                          \
    static int FuzzOne(const uint8_t* aData, size_t aSize);                                        \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {                    \
        return FuzzOne(aData, aSize);                                                              \
    }                                                                                              \
    static int FuzzOne(const uint8_t* aData, size_t aSize)
#else
#define FUZZ_TARGET(name)                                                                          \
    static int FuzzOne_##name(const uint8_t* aData, size_t aSize);                                 \
    [[maybe_unused]] static const bool kRegistered_##name = fuzz::Register(#name, FuzzOne_##name); \
    static int FuzzOne_##name(const uint8_t* aData, size_t aSize)
#endif
