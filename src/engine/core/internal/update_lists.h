#pragma once
// The components the frame loop calls every frame or fixed step, in the order they started.
// Only started components whose class overrides a callback are in that callback's list; an
// enabled component waits in the start queue until its onStart has run.
// Removal leaves a hole that is closed after the pass, so a component may be disabled from
// inside any callback.

#include <deque>
#include <vector>

#include "engine/core/component.h"

namespace mh::engine {

class UpdateLists {
 public:
  enum List { kFixed, kUpdate, kLate, kCount };
  /// Runs a component's callback of one list.
  using Call = void (*)(Component&);

  void add(Component& c);
  void remove(Component& c);
  /// Calls `f(component, call)` on each component of the list, where `call(component)` runs
  /// its callback of that list; those added while the pass runs wait for the next pass.
  template <class F>
  void forEach(List list, F&& f) {
    auto& items = lists_[list];
    const std::size_t n = items.size();
    ++passDepth_;
    for (std::size_t i = 0; i < n; ++i) {
      const Entry e = items[i];
      if (e.component) f(*e.component, e.call);
    }
    --passDepth_;
    compact(list);
  }
  /// Runs onStart for every enabled component that has not started.
  void runStarts();
  void clear();

 private:
  void compact(List list);
  void insert(Component& c);

  // The call is kept beside the component (from its type, see TypeInfo::update): reading it
  // from the component's vtable would cost a cache line of every component, every frame.
  struct Entry {
    Component* component;  // nullptr: a hole left by a removal during a pass
    Call call;
  };
  std::vector<Entry> lists_[kCount];
  bool holes_[kCount] = {};
  std::deque<Handle<Component>> startQueue_;
  int passDepth_ = 0;
};

}  // namespace mh::engine
