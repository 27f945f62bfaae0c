#pragma once
// The components the frame loop calls every frame or fixed step, in the order they started.
// Only started components whose class overrides a callback are in that callback's list; an
// enabled component waits in the start queue until its onStart has run.
// Each stretch of consecutive components of one class is called by one run of that class's
// function (frame_run.h). A removal leaves a hole, and a component that joins while a pass
// runs is held aside; both settle when the pass ends, so a component may be enabled or
// disabled from inside any callback.

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/frame_run.h"

namespace mh::engine {

class UpdateLists {
 public:
  enum class List { fixed, update, late };
  static constexpr int kListCount = 3;

  void add(Component& c);
  void remove(Component& c);
  /// Calls the list's callback on each of its components. A fault is logged with the
  /// component and `what` and abandons that one callback; components that join while the
  /// pass runs wait for the next pass.
  void run(List list, std::string_view what);
  /// Runs onStart for every enabled component that has not started.
  void runStarts();
  void clear();

 private:
  struct Run {
    std::size_t begin;  // its first entry; it ends where the next run begins
    FrameRun call;
  };
  struct Joining {
    Component* component;  // nullptr: it left again before the pass ended
    FrameRun call;
  };
  struct Members {
    std::vector<Component*> items;  // nullptr: a hole left by a removal
    std::vector<Run> runs;          // cover items; the calls of neighbouring runs differ
    std::vector<Joining> joining;   // joined during a pass, in that order; empty between passes
    bool holes = false;
  };

  void insert(Component& c);
  void append(Members& m, List list, Component& c, FrameRun call);
  /// After the outermost pass: holes closed, then those that joined placed at the end.
  void settle();
  void compact(Members& m, List list);

  Members lists_[kListCount];
  std::deque<Handle<Component>> startQueue_;
  int passDepth_ = 0;
};

}  // namespace mh::engine
