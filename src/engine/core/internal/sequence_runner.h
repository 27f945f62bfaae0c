#pragma once
// Runs the delayed sequences of every component: resumes those whose wait is over, stops
// those of deactivated or destroyed components, and logs a step that faults (the sequence
// then ends).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace mh::engine {

class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();

  /// Takes the sequence over and runs its first step at once.
  void start(Component& owner, Sequence sequence, std::string name);
  /// Stops every sequence of this component (at once, or after the step now running).
  void stopAll(const Component& owner);
  /// Resumes the sequences that are due at this game time and frame.
  void resumeDue(double time, long long frame);
  [[nodiscard]] std::size_t running() const noexcept;
  void clear();

 private:
  struct Entry {
    Handle<Component> owner;
    const Component* ownerKey = nullptr;  // identity while the owner is being destroyed
    Sequence::Coroutine coroutine;
    std::string name;
    bool running = false;
    bool stopped = false;
  };
  void step(Entry& entry);
  static void finish(Entry& entry);

  std::vector<std::unique_ptr<Entry>> entries_;  // stable addresses: steps may start more
};

}  // namespace mh::engine
