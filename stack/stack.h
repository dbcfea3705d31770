// A last-in-first-out container, generic in what it holds.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tinct {

/// The first element is the bottom, the last the top. A plain value: it can be returned
/// and moved whole.
template <typename T>
struct Stack {
  std::vector<T> elements;

  /// Puts `el` on top, growing the storage when it is full.
  void Push(T el) { elements.push_back(std::move(el)); }

  /// Takes the top element off: (element, true); on an empty stack (empty value, false).
  /// The storage stays allocated.
  std::pair<T, bool> Pop() {
    if (elements.empty()) return {T{}, false};
    T el = std::move(elements.back());
    elements.pop_back();
    return {std::move(el), true};
  }
};

/// A stack with no elements and room reserved for `capacity` of them.
template <typename T>
Stack<T> NewStack(std::size_t capacity) {
  Stack<T> s;
  s.elements.reserve(capacity);
  return s;
}

}  // namespace tinct
