// What a read from the keyboard gives: the value read, or, when no key will ever come again,
// why (the window was closed, a signal asked the program to end, the key script is used up).
// Whatever asks the user something returns one, and its caller passes an end on up to the key
// loop, where the run ends by returning its status: the end of input is no exception.
#pragma once

#include <optional>
#include <utility>

#include "screen/backend.h"

namespace velmorance {

template <typename T>
class Answer {
 public:
  Answer(T value) : value_(std::move(value)) {}  // NOLINT: an answer is its value
  Answer(InputEnd end) : end_(end) {}            // NOLINT: or the end of input

  bool ended() const { return end_.has_value(); }
  const InputEnd& end() const { return *end_; }  // only when ended()
  const T& operator*() const { return *value_; }  // only when not ended()
  const T* operator->() const { return &*value_; }
  // An answer equals a value when it is that value, never when the input ended.
  friend bool operator==(const Answer& a, const T& value) { return !a.ended() && *a.value_ == value; }

 private:
  std::optional<T> value_;
  std::optional<InputEnd> end_;
};

// The value of a screen that asks and has nothing to give back but that it finished.
struct Done {};

}  // namespace velmorance
