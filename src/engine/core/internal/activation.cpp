#include "engine/core/internal/activation.h"

#include "engine/core/internal/engine.h"
#include "engine/core/internal/guard.h"
#include "engine/core/internal/object_access.h"

namespace mh::engine {
namespace {

void collectChanges(GameObject& o, std::vector<GameObject*>& raised,
                    std::vector<GameObject*>& lowered) {
  const bool now = ObjectAccess::parentActive(o) && o.activeSelf();
  if (now == o.activeInHierarchy()) return;  // nothing below changes either
  ObjectAccess::setActiveInHierarchyRaw(o, now);
  (now ? raised : lowered).push_back(&o);
  for (const auto& child : o.children()) collectChanges(*child, raised, lowered);
}

template <class F>
void forComponents(const std::vector<GameObject*>& objects, F&& f) {
  // Handles: a callback may destroy or reshape what the loop is about to visit.
  std::vector<Handle<Component>> all;
  for (GameObject* o : objects)
    for (const auto& c : o->components()) all.emplace_back(c.get());
  for (auto& h : all)
    if (Component* c = h.get()) f(*c);
}

}  // namespace

void createComponent(Component& c) {
  if (ObjectAccess::state(c).created) return;
  ObjectAccess::state(c).created = true;
  guarded(&c, "onCreate", [&] { c.onCreate(); });
}

void enableComponent(Component& c) {
  if (c.isActiveAndEnabled()) return;
  ObjectAccess::setEffective(c, true);
  Engine::current().updateLists().add(c);
  guarded(&c, "onEnable", [&] { c.onEnable(); });
}

void disableComponent(Component& c) {
  if (!c.isActiveAndEnabled()) return;
  ObjectAccess::setEffective(c, false);
  Engine::current().updateLists().remove(c);
  guarded(&c, "onDisable", [&] { c.onDisable(); });
}

void refreshActivation(const std::vector<GameObject*>& tops) {
  std::vector<GameObject*> raised, lowered;
  for (GameObject* o : tops) collectChanges(*o, raised, lowered);

  forComponents(lowered, [](Component& c) {
    Engine::current().sequences().stopAll(c);
    if (!c.gameObject().activeInHierarchy()) disableComponent(c);
  });
  forComponents(raised, [](Component& c) {
    if (c.gameObject().activeInHierarchy()) createComponent(c);
  });
  forComponents(raised, [](Component& c) {
    if (c.gameObject().activeInHierarchy() && c.enabled()) enableComponent(c);
  });
}

}  // namespace mh::engine
