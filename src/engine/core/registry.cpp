#include "engine/core/registry.h"

#include <cassert>

namespace mh {
namespace {

template <class Items>
auto findByName(const Items& items, std::string_view n) -> decltype(&items.front()) {
  for (const auto& i : items)
    if (i.name == n) return &i;
  return nullptr;
}

}  // namespace

const FieldInfo* TypeInfo::field(std::string_view n) const noexcept {
  return findByName(fields, n);
}
const HandlerInfo* TypeInfo::handler(std::string_view n) const noexcept {
  return findByName(handlers, n);
}
const SequenceInfo* TypeInfo::sequence(std::string_view n) const noexcept {
  return findByName(sequences, n);
}
const StaticInfo* TypeInfo::staticField(std::string_view n) const noexcept {
  return findByName(statics, n);
}

Registry& Registry::get() {
  static Registry r;
  return r;
}

void Registry::insert(std::unique_ptr<TypeInfo> type) {
  assert(!byName_.contains(type->name) && "two component classes are registered under one name");
  byType_[type->type] = type.get();
  byName_[type->name] = std::move(type);
}

const TypeInfo* Registry::find(std::string_view name) const noexcept {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const noexcept {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace mh
