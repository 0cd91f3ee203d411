#pragma once

#include <cstdint>

// The kinds of message that the window procedure receives: the game's own
// codes, whatever the windowing system underneath calls them.
enum class Message {
    Create,          // the window exists: make its rendering context
    Size,            // lParam: drawable width (low 16 bits), height (high 16 bits)
    CloseRequest,    // the window manager's close button, or SIGTERM
    Close,           // what the default handling makes of a close request
    KeyDown,         // wParam: virtual-key code; repeats while the key is held;
                     // lParam: keyRepeat and altHeld bits
    KeyUp,           // wParam: virtual-key code; lParam: altHeld bit
    MouseMove,       // lParam: client x (low 16 bits), y (high 16 bits), both
                     // signed, y down: above or left of the window is negative
    LeftButtonDown,  // lParam as for MouseMove
    LeftButtonUp,
    RightButtonDown,
    RightButtonUp,
    Paint,  // the window needs drawing again: exposed, shown or restored
    Other,  // anything else the windowing system reports
    Quit,   // wParam: the exit code given to postQuit
};

// One event: a message kind and its two parameters.
struct Event {
    Message message;
    std::uint64_t wParam;
    std::uint32_t lParam;
};

// Virtual-key codes of the keys the game acts on.
namespace VirtualKey {
constexpr std::uint64_t backspace = 0x08;
constexpr std::uint64_t enter = 0x0D;
constexpr std::uint64_t escape = 0x1B;
constexpr std::uint64_t space = 0x20;
constexpr std::uint64_t pageUp = 0x21;
constexpr std::uint64_t pageDown = 0x22;
constexpr std::uint64_t left = 0x25;
constexpr std::uint64_t up = 0x26;
constexpr std::uint64_t right = 0x27;
constexpr std::uint64_t down = 0x28;
constexpr std::uint64_t b = 0x42;
constexpr std::uint64_t h = 0x48;
constexpr std::uint64_t m = 0x4D;
constexpr std::uint64_t n = 0x4E;
constexpr std::uint64_t p = 0x50;
constexpr std::uint64_t r = 0x52;
constexpr std::uint64_t s = 0x53;
constexpr std::uint64_t v = 0x56;
constexpr std::uint64_t w = 0x57;
constexpr std::uint64_t f1 = 0x70;
constexpr std::uint64_t f11 = 0x7A;
}  // namespace VirtualKey

// Bits of a key event's lParam.
namespace KeyFlag {
// A key-down that the window system repeats while the key is held.
constexpr std::uint32_t keyRepeat = 1u << 30;
// An Alt key was held.
constexpr std::uint32_t altHeld = 1u << 29;
}  // namespace KeyFlag

// Two unsigned 16-bit values in one parameter: a position or a size.
constexpr std::uint32_t packWords(unsigned low, unsigned high) {
    return (low & 0xFFFFu) | ((high & 0xFFFFu) << 16);
}
constexpr unsigned lowWord(std::uint32_t value) {
    return value & 0xFFFFu;
}
constexpr unsigned highWord(std::uint32_t value) {
    return (value >> 16) & 0xFFFFu;
}

// Two signed 16-bit values in one parameter: a pointer position, which is
// negative above or left of the window. Values beyond 16 bits are clamped.
constexpr std::uint32_t packSignedWords(int low, int high) {
    const auto word = [](int value) {
        return static_cast<unsigned>(value < -32768 ? -32768 : value > 32767 ? 32767 : value) &
               0xFFFFu;
    };
    return word(low) | (word(high) << 16);
}
constexpr int signedLowWord(std::uint32_t value) {
    return static_cast<std::int16_t>(value & 0xFFFFu);
}
constexpr int signedHighWord(std::uint32_t value) {
    return static_cast<std::int16_t>((value >> 16) & 0xFFFFu);
}
