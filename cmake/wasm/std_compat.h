// Included first in every file of the wasm build: what C++20's library has
// and the libc++ that Debian's emscripten 3.1.6 ships lacks.
#pragma once

#include <bit>
#include <type_traits>

#ifndef __cpp_lib_bit_cast
namespace std {

// The object representation of `from` as a To (the compiler's builtin, which
// that libc++'s <bit> does not wrap yet).
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
