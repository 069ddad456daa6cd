// <bit>, <charconv> and <memory> under names of the project's own: the standard library's
// functions where it has them, and where it lacks them (the libc++ of the WebAssembly toolchain
// has neither std::bit_cast, nor the floating-point to_chars / from_chars, nor
// make_unique_for_overwrite) the same results from the compiler's builtin, the C library (whose
// printf and strtod round exactly) and a plain new.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <memory>
#include <system_error>
#include <type_traits>

namespace velmorance {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

// An array of n elements left uninitialised (as std::make_unique_for_overwrite<T[]>).
template <class T>
  requires std::is_unbounded_array_v<T>
std::unique_ptr<T> MakeUniqueForOverwrite(std::size_t n) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<T>(n);
#else
  return std::unique_ptr<T>(new std::remove_extent_t<T>[n]);  // default-initialised, as the standard's
#endif
}

// The stand-ins, built everywhere so that the native tests can hold them against the standard
// library's own functions. Same contracts as std::to_chars / std::from_chars.
namespace portable {
// The shortest text that reads back to the same single, fixed or scientific, whichever is
// shorter (fixed on a tie), as std::to_chars(first, last, value) writes it.
std::to_chars_result ToChars(char* first, char* last, float value);
// `precision` digits after the point in the given format, as printf's %e, %f and %g write them.
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
// Decimal text in the general format ([-]digits[.digits][e[+-]digits], inf, nan), correctly
// rounded; result_out_of_range, value untouched, when it is too large or rounds to zero.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace portable

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
  return std::to_chars(first, last, value, format, precision);
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
using portable::FromChars;
using portable::ToChars;
#endif

}  // namespace velmorance
