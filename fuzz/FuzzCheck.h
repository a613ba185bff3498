#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every harness shares: the entry point libFuzzer (or the replay driver) calls, a check
// that stops the run with a message when a property does not hold, and a reader that takes
// texts and small numbers from the fuzzer's bytes.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace FuzzCheck {
[[noreturn]] void fail(const char* condition, const QString& detail, const char* file, int line);
// The text with its unusual characters as \x{..}, so a failure message shows what differs.
QString visible(const QString& text);
} // namespace FuzzCheck

// Stops the run (abort) when the property does not hold: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzCheck::fail(#condition, (detail), __FILE__, __LINE__);                                       \
    } while (false)

// Takes values from the front of the input, and zeros once it runs out.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    // A number from 0 to limit - 1 (from two bytes when one cannot reach it).
    int below(int limit) {
        if (limit <= 0)
            return 0;
        const int value = limit > 256 ? byte() << 8 | byte() : byte();
        return value % limit;
    }
    // A text of at most maxBytes UTF-8 bytes (invalid sequences read as U+FFFD).
    QString text(int maxBytes);
    // Whatever is left, as bytes.
    QByteArray rest();

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
