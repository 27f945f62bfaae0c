#include "engine/core/internal/update_lists.h"
#include "engine/core/internal/object_access.h"

#include <algorithm>

#include "engine/core/internal/guard.h"
#include "engine/core/reflection.h"

namespace mh::engine {
namespace {

bool wants(const Component& c, UpdateLists::List list) {
  const TypeInfo* t = c.typeInfo();
  if (!t) return true;
  switch (list) {
    case UpdateLists::kFixed: return t->hasFixedUpdate;
    case UpdateLists::kUpdate: return t->hasUpdate;
    case UpdateLists::kLate: return t->hasLateUpdate;
    case UpdateLists::kCount: break;
  }
  return false;
}

// The type's direct call of the list's callback; a virtual call for a component of no
// registered type.
UpdateLists::Call callOf(const Component& c, UpdateLists::List list) {
  const TypeInfo* t = c.typeInfo();
  switch (list) {
    case UpdateLists::kFixed:
      if (t && t->fixedUpdate) return t->fixedUpdate;
      return [](Component& x) { x.onFixedUpdate(); };
    case UpdateLists::kUpdate:
      if (t && t->update) return t->update;
      return [](Component& x) { x.onUpdate(); };
    case UpdateLists::kLate:
      if (t && t->lateUpdate) return t->lateUpdate;
      return [](Component& x) { x.onLateUpdate(); };
    case UpdateLists::kCount: break;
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
  for (int l = 0; l < kCount; ++l) {
    if (st.slots[l] >= 0 || !wants(c, static_cast<List>(l))) continue;
    st.slots[l] = static_cast<int>(lists_[l].size());
    lists_[l].push_back({&c, callOf(c, static_cast<List>(l))});
  }
}

void UpdateLists::remove(Component& c) {
  auto& st = ObjectAccess::state(c);
  for (int l = 0; l < kCount; ++l) {
    if (st.slots[l] < 0) continue;
    lists_[l][static_cast<std::size_t>(st.slots[l])].component = nullptr;
    st.slots[l] = -1;
    holes_[l] = true;
  }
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

void UpdateLists::compact(List list) {
  if (passDepth_ > 0 || !holes_[list]) return;
  auto& items = lists_[list];
  std::size_t out = 0;
  for (const Entry& e : items) {
    if (!e.component) continue;
    ObjectAccess::state(*e.component).slots[list] = static_cast<int>(out);
    items[out++] = e;
  }
  items.resize(out);
  holes_[list] = false;
}

void UpdateLists::clear() {
  for (auto& l : lists_) {
    for (const Entry& e : l)
      if (e.component)
        std::fill(std::begin(ObjectAccess::state(*e.component).slots),
                  std::end(ObjectAccess::state(*e.component).slots), -1);
    l.clear();
  }
  startQueue_.clear();
}

}  // namespace mh::engine
