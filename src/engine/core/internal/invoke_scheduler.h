#pragma once
// Scheduled calls: a component's handler run by name after a delay of game time, optionally
// repeating at a rate. They run whether or not the component's object is active, until
// cancelled or until the component is destroyed.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace mh::engine {

class InvokeScheduler {
 public:
  /// `rate` <= 0: once.
  void schedule(Component& owner, std::string method, double dueAt, double rate);
  void cancel(const Component& owner, std::string_view method);
  void cancelAll(const Component& owner);
  [[nodiscard]] bool pending(const Component& owner, std::string_view method) const;
  /// Runs the calls due at this game time, earliest first.
  void runDue(double time);
  void clear() { calls_.clear(); }

 private:
  struct Call {
    Handle<Component> owner;
    const Component* ownerKey = nullptr;
    std::string method;
    double dueAt = 0;
    double rate = 0;
    unsigned long long order = 0;  // ties run in the order they were scheduled
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  unsigned long long nextOrder_ = 0;
};

}  // namespace mh::engine
