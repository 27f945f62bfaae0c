#include "engine/core/internal/update_lists.h"

#include <algorithm>

#include "engine/core/internal/guard.h"
#include "engine/core/internal/object_access.h"
#include "engine/core/registry.h"

namespace mh::engine {
namespace {

bool wants(const Component& c, UpdateLists::List list) {
  const TypeInfo* t = c.typeInfo();
  if (!t) return true;
  switch (list) {
    case UpdateLists::List::fixed:
      return t->hasFixedUpdate;
    case UpdateLists::List::update:
      return t->hasUpdate;
    case UpdateLists::List::late:
      return t->hasLateUpdate;
  }
  return false;
}

// A component of a class that is not registered: called through its vtable.
template <reflect::FrameCallback K>
std::size_t virtualRun(Component* const* items, std::size_t begin, std::size_t end,
                       FrameFault& fault) noexcept {
  return reflect::runEach(items, begin, end, fault, [](Component& c) {
    if constexpr (K == reflect::FrameCallback::fixed) {
      c.onFixedUpdate();
    } else if constexpr (K == reflect::FrameCallback::update) {
      c.onUpdate();
    } else {
      c.onLateUpdate();
    }
  });
}

FrameRun runOf(const Component& c, UpdateLists::List list) {
  const TypeInfo* t = c.typeInfo();
  switch (list) {
    case UpdateLists::List::fixed:
      return t && t->fixedUpdate ? t->fixedUpdate : &virtualRun<reflect::FrameCallback::fixed>;
    case UpdateLists::List::update:
      return t && t->update ? t->update : &virtualRun<reflect::FrameCallback::update>;
    case UpdateLists::List::late:
      return t && t->lateUpdate ? t->lateUpdate : &virtualRun<reflect::FrameCallback::late>;
  }
  return nullptr;
}

}  // namespace

void UpdateLists::add(Component& c) {
  if (ObjectAccess::state(c).started) {
    insert(c);
  } else {
    startQueue_.emplace_back(&c);
  }
}

void UpdateLists::insert(Component& c) {
  auto& st = ObjectAccess::state(c);
  for (int l = 0; l < kListCount; ++l) {
    const auto list = static_cast<List>(l);
    if (st.slots[l] >= 0 || !wants(c, list)) continue;
    Members& m = lists_[l];
    // While a pass runs the entries stay where they are: the run reads them in place.
    if (passDepth_ > 0) {
      st.slots[l] = static_cast<int>(m.items.size() + m.joining.size());
      m.joining.push_back({&c, runOf(c, list)});
    } else {
      append(m, list, c, runOf(c, list));
    }
  }
}

void UpdateLists::append(Members& m, List list, Component& c, FrameRun call) {
  ObjectAccess::state(c).slots[static_cast<int>(list)] = static_cast<int>(m.items.size());
  if (m.runs.empty() || m.runs.back().call != call) m.runs.push_back({m.items.size(), call});
  m.items.push_back(&c);
}

void UpdateLists::remove(Component& c) {
  auto& st = ObjectAccess::state(c);
  for (int l = 0; l < kListCount; ++l) {
    if (st.slots[l] < 0) continue;
    Members& m = lists_[l];
    const auto slot = static_cast<std::size_t>(st.slots[l]);
    if (slot < m.items.size()) {
      m.items[slot] = nullptr;
      m.holes = true;
    } else {
      m.joining[slot - m.items.size()].component = nullptr;
    }
    st.slots[l] = -1;
  }
}

void UpdateLists::run(List list, std::string_view what) {
  const Members& m = lists_[static_cast<int>(list)];
  ++passDepth_;
  for (std::size_t r = 0; r < m.runs.size(); ++r) {
    const Run& stretch = m.runs[r];
    const std::size_t end = r + 1 < m.runs.size() ? m.runs[r + 1].begin : m.items.size();
    FrameFault fault;
    std::size_t i = stretch.begin;
    // A fault abandons that one callback: the stretch goes on from the next component.
    while ((i = stretch.call(m.items.data(), i, end, fault)) < end) {
      reportFault(fault.component, what, fault.exception);
      ++i;
    }
  }
  --passDepth_;
  if (passDepth_ == 0) settle();
}

void UpdateLists::runStarts() {
  // A start may enable further components; they start in this same pass.
  while (!startQueue_.empty()) {
    Handle<Component> h = startQueue_.front();
    startQueue_.pop_front();
    Component* c = h.get();
    if (!c || ObjectAccess::state(*c).started || !c->isActiveAndEnabled()) continue;
    ObjectAccess::state(*c).started = true;
    guarded(c, "onStart", [&] { c->onStart(); });
    if (c->isActiveAndEnabled()) insert(*c);
  }
}

void UpdateLists::settle() {
  for (int l = 0; l < kListCount; ++l) {
    Members& m = lists_[l];
    if (m.holes) compact(m, static_cast<List>(l));
    for (const Joining& j : m.joining)
      if (j.component) append(m, static_cast<List>(l), *j.component, j.call);
    m.joining.clear();
  }
}

void UpdateLists::compact(Members& m, List list) {
  // Runs are rebuilt in place: the one written is never ahead of the one read.
  std::size_t out = 0, runsOut = 0;
  const std::size_t runs = m.runs.size();
  for (std::size_t r = 0; r < runs; ++r) {
    const FrameRun call = m.runs[r].call;
    const std::size_t begin = m.runs[r].begin;
    const std::size_t end = r + 1 < runs ? m.runs[r + 1].begin : m.items.size();
    for (std::size_t i = begin; i < end; ++i) {
      Component* c = m.items[i];
      if (!c) continue;
      if (runsOut == 0 || m.runs[runsOut - 1].call != call) m.runs[runsOut++] = {out, call};
      ObjectAccess::state(*c).slots[static_cast<int>(list)] = static_cast<int>(out);
      m.items[out++] = c;
    }
  }
  m.items.resize(out);
  m.runs.resize(runsOut);
  m.holes = false;
}

void UpdateLists::clear() {
  for (int l = 0; l < kListCount; ++l) {
    Members& m = lists_[l];
    for (Component* c : m.items)
      if (c) ObjectAccess::state(*c).slots[l] = -1;
    for (const Joining& j : m.joining)
      if (j.component) ObjectAccess::state(*j.component).slots[l] = -1;
    m = Members();
  }
  startQueue_.clear();
}

}  // namespace mh::engine
