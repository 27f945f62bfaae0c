#include "engine/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/internal/engine.h"
#include "engine/core/internal/log_tail.h"

namespace mh::log {
namespace {

constexpr std::size_t kRingSize = 4096;

struct Ring {
  std::mutex mutex;
  std::deque<Line> lines;
  bool echo = true;
  unsigned long long written = 0;
};

Ring& ring() {
  static Ring r;
  return r;
}

// Constant-initialised: a crash handler may read it before anything ran.
constinit LogTail gTail;

void write(Level level, std::string_view text) {
  // Worker threads log too; game time belongs to the main thread, so they stamp 0.
  const double t = engine::Engine::onMainThread() ? engine::Engine::current().time() : 0;
  Ring& r = ring();
  std::lock_guard lock(r.mutex);
  if (r.echo) {
    std::fprintf(stderr, "[%s] %.*s\n", level == Level::error ? "error" : "info",
                 static_cast<int>(text.size()), text.data());
  }
  gTail.record(level, t, text);
  r.lines.push_back({level, std::string(text), t, ++r.written});
  if (r.lines.size() > kRingSize) r.lines.pop_front();
}

}  // namespace

void info(std::string_view text) { write(Level::info, text); }
void error(std::string_view text) { write(Level::error, text); }

std::vector<Line> recent(double since) {
  Ring& r = ring();
  std::lock_guard lock(r.mutex);
  std::vector<Line> out;
  for (const Line& l : r.lines)
    if (l.time >= since) out.push_back(l);
  return out;
}

void setEcho(bool toStandardError) {
  Ring& r = ring();
  std::lock_guard lock(r.mutex);
  r.echo = toStandardError;
}

std::string excerpt(std::string_view text) {
  if (text.size() <= kQuoteLimit) return std::string(text);
  std::size_t cut = kQuoteLimit;
  // Back off over UTF-8 continuation bytes, so that the cut falls between characters.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

const LogTail& tail() noexcept { return gTail; }

}  // namespace mh::log
