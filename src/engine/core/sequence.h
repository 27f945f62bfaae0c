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
    std::exception_ptr fault;    ///< what a step threw; the runner logs it and ends the run

    Sequence get_return_object() noexcept {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { fault = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) noexcept : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  /// Hands the coroutine over to the runner that will resume and destroy it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }
  [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }

 private:
  void reset() noexcept {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Awaitable: suspends the sequence for `seconds` of game time (0 or less: the next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Awaitable: suspends the sequence until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitSeconds wait(double seconds) noexcept { return {seconds}; }
[[nodiscard]] inline NextFrame nextFrame() noexcept { return {}; }

}  // namespace mh
