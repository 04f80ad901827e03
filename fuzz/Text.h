#pragma once
// Turns the fuzzer's bytes into text: UTF-8 when the first byte is even, otherwise the rest
// as UTF-16, so that any character (full-width digits, surrogates, lone halves) is reached.
#include <QString>

#include <cstddef>
#include <cstdint>

inline QString FuzzText(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    if (data[0] % 2 == 0)
        return QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    return QString(reinterpret_cast<const QChar *>(data + 1), qsizetype((size - 1) / 2));
}

// Stops the run where a property that must hold does not.
#define FUZZ_CHECK(condition) \
    do { \
        if (!(condition)) \
            __builtin_trap(); \
    } while (false)
