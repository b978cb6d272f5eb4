# One place for warnings and Qt defines; every target links it.
add_library(tavernica_options INTERFACE)
target_compile_options(tavernica_options INTERFACE
    -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Wno-deprecated-enum-enum-conversion)
target_compile_definitions(tavernica_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER)

# A fuzzing build (scripts/fuzz, clang): every library is instrumented for libFuzzer's coverage
# and checked by the address sanitizer.
option(TAVERNICA_FUZZ "Build the libFuzzer targets instead of the replay test" OFF)
if(TAVERNICA_FUZZ)
    target_compile_options(tavernica_options INTERFACE
        -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
    target_link_options(tavernica_options INTERFACE -fsanitize=address)
endif()
