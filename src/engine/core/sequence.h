#pragma once
// Delayed sequences: C++20 coroutines that run in steps separated by waits of game time or
// by one frame. A sequence belongs to the component that starts it; it stops when that
// component's object is deactivated or destroyed, or when the component stops all its
// sequences. Starting one runs it at once up to its first wait.
//
//   Sequence Gameplay::NDly() {
//     co_await wait(2.5);      // 2.5 s of game time
//     co_await nextFrame();    // the next frame
//   }

#include <coroutine>
#include <exception>
#include <utility>

namespace mh {

class Sequence {
 public:
  struct promise_type {
    double wakeAt = 0;         ///< game time at which the current wait ends, s
    long long wakeFrame = 0;   ///< first frame the sequence may resume in (always a later one)
    std::exception_ptr fault;  ///< what a step threw; the runner logs it and ends the run

    Sequence get_return_object() noexcept { return Sequence(Coroutine::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { fault = std::current_exception(); }
  };
  /// The coroutine a sequence owns until the runner takes it over.
  using Coroutine = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Coroutine c) noexcept : coroutine_(c) {}
  Sequence(Sequence&& o) noexcept : coroutine_(std::exchange(o.coroutine_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      coroutine_ = std::exchange(o.coroutine_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  /// Hands the coroutine over to the runner that will resume and destroy it.
  [[nodiscard]] Coroutine release() noexcept { return std::exchange(coroutine_, {}); }
  [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(coroutine_); }

 private:
  void reset() noexcept {
    if (coroutine_) coroutine_.destroy();
    coroutine_ = {};
  }
  Coroutine coroutine_;  // owned until released to the runner
};

/// Awaitable: suspends the sequence for `seconds` of game time (0 or less: the next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Coroutine c) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: suspends the sequence until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Coroutine c) const noexcept;
  void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitSeconds wait(double seconds) noexcept { return {seconds}; }
[[nodiscard]] inline NextFrame nextFrame() noexcept { return {}; }

}  // namespace mh
