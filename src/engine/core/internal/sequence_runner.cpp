#include "engine/core/internal/sequence_runner.h"

#include <algorithm>

#include "engine/core/internal/engine.h"
#include "engine/core/internal/guard.h"

namespace mh {

void WaitSeconds::await_suspend(Sequence::Coroutine c) const noexcept {
  const auto& engine = engine::Engine::current();
  c.promise().wakeAt = engine.time() + seconds;
  c.promise().wakeFrame = engine.frameCount() + 1;
}

void NextFrame::await_suspend(Sequence::Coroutine c) const noexcept {
  const auto& engine = engine::Engine::current();
  c.promise().wakeAt = engine.time();
  c.promise().wakeFrame = engine.frameCount() + 1;
}

}  // namespace mh

namespace mh::engine {

SequenceRunner::~SequenceRunner() { clear(); }

void SequenceRunner::start(Component& owner, Sequence sequence, std::string name) {
  if (!sequence.valid()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = &owner;
  entry->ownerKey = &owner;
  entry->coroutine = sequence.release();
  entry->name = std::move(name);
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  step(e);
}

void SequenceRunner::step(Entry& e) {
  e.running = true;
  e.coroutine.resume();
  e.running = false;
  auto& promise = e.coroutine.promise();
  if (promise.fault) {
    try {
      std::rethrow_exception(promise.fault);
    } catch (const std::exception& ex) {
      reportFault(e.owner.get(), e.name.empty() ? "sequence" : "sequence " + e.name, ex);
    } catch (...) {
      reportFault(e.owner.get(), "sequence", std::runtime_error("unknown fault"));
    }
    e.stopped = true;
  }
  if (e.stopped || e.coroutine.done()) finish(e);
}

void SequenceRunner::finish(Entry& e) {
  if (e.coroutine) e.coroutine.destroy();
  e.coroutine = {};
  e.stopped = true;
}

void SequenceRunner::stopAll(const Component& owner) {
  for (auto& e : entries_) {
    if (e->ownerKey != &owner || e->stopped) continue;
    e->stopped = true;
    // The step now running ends by itself; its frame is freed when it returns.
    if (!e->running) finish(*e);
  }
}

void SequenceRunner::resumeDue(double time, long long frame) {
  if (entries_.empty()) return;
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped) continue;
    if (!e.owner) {
      finish(e);
      continue;
    }
    const auto& p = e.coroutine.promise();
    if (frame >= p.wakeFrame && time >= p.wakeAt) step(e);
  }
  std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
}

std::size_t SequenceRunner::running() const noexcept {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void SequenceRunner::clear() {
  for (auto& e : entries_)
    if (!e->running) finish(*e);
  entries_.clear();
}

}  // namespace mh::engine
