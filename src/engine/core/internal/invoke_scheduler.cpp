#include "engine/core/internal/invoke_scheduler.h"

#include <algorithm>

#include "engine/core/internal/guard.h"
#include "engine/core/registry.h"

namespace mh::engine {

void InvokeScheduler::schedule(Component& owner, std::string method, double dueAt, double rate) {
  calls_.push_back({&owner, &owner, std::move(method), dueAt, rate, nextOrder_++, false});
}

void InvokeScheduler::cancel(const Component& owner, std::string_view method) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner && c.method == method) c.cancelled = true;
}

void InvokeScheduler::cancelAll(const Component& owner) {
  for (auto& c : calls_)
    if (c.ownerKey == &owner) c.cancelled = true;
}

bool InvokeScheduler::pending(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.ownerKey == &owner && c.method == method && c.owner;
  });
}

void InvokeScheduler::runDue(double time) {
  if (calls_.empty()) return;
  // Calls made by these handlers wait for a later pass, even when due at once.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].dueAt <= time) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].dueAt != calls_[b].dueAt ? calls_[a].dueAt < calls_[b].dueAt
                                              : calls_[a].order < calls_[b].order;
  });
  std::vector<unsigned long long> order;
  order.reserve(due.size());
  for (std::size_t i : due) order.push_back(calls_[i].order);
  for (unsigned long long o : order) {
    auto it =
        std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == o; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* owner = it->owner.get();
    if (!owner) {
      it->cancelled = true;
      continue;
    }
    const std::string method = it->method;
    if (it->rate > 0) {
      it->dueAt += it->rate;
    } else {
      it->cancelled = true;
    }
    const TypeInfo* type = owner->typeInfo();
    const HandlerInfo* h = type ? type->handler(method) : nullptr;
    if (h) guarded(owner, method, [&] { h->call(*owner, {}); });
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace mh::engine
