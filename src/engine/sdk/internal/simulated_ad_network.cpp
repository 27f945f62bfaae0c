#include "engine/sdk/internal/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "engine/core/internal/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace mh::engine {
namespace {

using ads::AdError;
using ads::AdErrorCode;
using ads::Format;

ads::AdService* gCurrent = nullptr;

// Game-time comparisons allow for the rounding of summed 1/60 s steps.
constexpr double kTimeEpsilon = 1e-7;
constexpr double kHour = 3600;

double lifetime(Format format) noexcept { return format == Format::appOpen ? 4 * kHour : kHour; }

bool isRewarded(Format format) noexcept {
  return format == Format::rewarded || format == Format::rewardedInterstitial;
}

std::string describeUnit(Format format, const std::string& adUnit) {
  return std::string(ads::formatName(format)) + " ad (unit \"" + adUnit + "\")";
}

class AdCore;
class SimulatedBannerView;

}  // namespace

struct SimulatedAdNetwork::State {
  struct Due {
    double time = 0;          // game time at which it falls due, s
    std::uint64_t order = 0;  // ties fall due in the order they were made
    std::function<void()> deliver;
  };

  void record(AdCall call, std::optional<Format> format, std::string adUnit,
              std::optional<ads::AdSize> size = {}, std::optional<ads::Position> position = {}) {
    calls.push_back({call, format, std::move(adUnit), size, position, time::time()});
  }

  /// Runs `deliver` on the main thread once `latency` game seconds have passed.
  void afterLatency(std::function<void()> deliver) {
    due.push_back({time::time() + latency, nextOrder++, std::move(deliver)});
  }

  /// Decided when the load is made, so that settings changed later apply to later loads only.
  [[nodiscard]] std::optional<AdError> loadOutcome(Format format, const std::string& adUnit,
                                                   std::optional<ads::AdSize> size) const {
    if (adUnit.empty()) return AdError{AdErrorCode::invalidRequest, "the ad-unit id is empty"};
    if (size && (size->height < 0 || (size->width <= 0 && size->width != ads::kFullWidth))) {
      return AdError{AdErrorCode::invalidRequest, "invalid banner size " +
                                                      std::to_string(size->width) + " x " +
                                                      std::to_string(size->height) + " dp"};
    }
    if (!fill.fills(format)) return AdError{AdErrorCode::noFill, failureMessage};
    return std::nullopt;
  }

  AdsFill fill = AdsFill::all();
  double latency = 0.1;                    // s of game time from a load to its result
  std::string failureMessage = "no fill";  // of failed loads
  int screenWidth = 1280;                  // dp
  int screenHeight = 720;                  // dp
  std::vector<RecordedAdCall> calls;
  std::vector<Due> due;
  std::uint64_t nextOrder = 0;
  // The full-screen ad on screen, kept alive until the player closes it: the game may have
  // destroyed it and let go of it, and still counts on its close.
  std::shared_ptr<AdCore> onScreen;
  std::vector<std::weak_ptr<SimulatedBannerView>> banners;  // in creation order
};

namespace {

using State = SimulatedAdNetwork::State;

/// What every simulated full-screen ad shares; the format classes below add their show().
class AdCore : public std::enable_shared_from_this<AdCore> {
 public:
  AdCore(std::weak_ptr<State> network, Format format, std::string adUnit, double loadedAt)
      : network_(std::move(network)),
        format_(format),
        adUnit_(std::move(adUnit)),
        loadedAt_(loadedAt) {}
  virtual ~AdCore() = default;
  AdCore(const AdCore&) = delete;
  AdCore& operator=(const AdCore&) = delete;

  [[nodiscard]] virtual ads::FullScreenAd& events() noexcept = 0;
  [[nodiscard]] Format format() const noexcept { return format_; }
  [[nodiscard]] const std::string& adUnit() const noexcept { return adUnit_; }

  // The network first: without it there is no game time to test expiry against.
  [[nodiscard]] bool ready() const {
    return !network_.expired() && !destroyed_ && !shown_ && !expired();
  }

  void present(ads::RewardCallback onReward) {
    const auto net = network_.lock();
    if (!net) {
      log::error("show of " + describeUnit(format_, adUnit_) + " after the ad network closed");
      return;
    }
    net->record(AdCall::show, format_, adUnit_);
    if (destroyed_) {
      log::error("show of a destroyed " + describeUnit(format_, adUnit_) + " ignored");
      return;
    }
    if (shown_) return failToShow({AdErrorCode::alreadyShown, "the ad was already shown"});
    if (expired()) return failToShow({AdErrorCode::expired, "the ad expired"});
    if (net->onScreen) {
      return failToShow({AdErrorCode::anotherAdShowing, "another full-screen ad is on screen"});
    }
    shown_ = true;
    onScreen_ = true;
    onReward_ = std::move(onReward);
    net->onScreen = shared_from_this();
    post([](AdCore& ad) { fire(ad.events().onImpression); });
  }

  void destroy() {
    if (const auto net = network_.lock()) net->record(AdCall::destroy, format_, adUnit_);
    if (destroyed_) return;
    destroyed_ = true;
    if (!onScreen_) cancelled_ = true;
  }

  /// The player closes the ad (the network has taken it off the screen).
  void close() {
    onScreen_ = false;
    post([](AdCore& ad) { fire(ad.events().onClosed); });
  }

  /// The player earns the reward; false when it was earned before.
  bool earnReward() {
    if (rewardEarned_) return false;
    rewardEarned_ = true;
    post([](AdCore& ad) {
      if (auto handler = ad.onReward_) handler(ads::Reward{"reward", 1});
    });
    return true;
  }

  [[nodiscard]] ads::AdDescription describe() const {
    return {format_, adUnit_, !destroyed_, ready(), onScreen_};
  }

 private:
  [[nodiscard]] bool expired() const {
    return time::time() - loadedAt_ + kTimeEpsilon >= lifetime(format_);
  }

  void failToShow(AdError error) {
    post([error = std::move(error)](AdCore& ad) {
      if (auto handler = ad.events().onFailedToShow) handler(error);
    });
  }

  // A copy runs, so that a handler may replace itself or drop the ad while it runs.
  static void fire(const std::function<void()>& handler) {
    if (auto copy = handler) copy();
  }

  /// Delivers on the main thread; a cancelled ad, or one whose network is gone, says nothing.
  void post(std::function<void(AdCore&)> deliver) {
    postToMainThread([self = shared_from_this(), deliver = std::move(deliver)] {
      if (self->cancelled_ || self->network_.expired()) return;
      deliver(*self);
    });
  }

  std::weak_ptr<State> network_;
  Format format_;
  std::string adUnit_;
  double loadedAt_;               // game time, s
  bool destroyed_ = false;        // destroy() was called
  bool cancelled_ = false;        // destroyed while not on screen: nothing more is reported
  bool shown_ = false;            // it showed once, and never will again
  bool onScreen_ = false;         // on screen until the player closes it
  bool rewardEarned_ = false;     // this showing's reward was given
  ads::RewardCallback onReward_;  // of the current showing
};

template <class Interface>
class SimulatedAd : public Interface, public AdCore {
 public:
  using AdCore::AdCore;
  [[nodiscard]] bool canShow() const override { return ready(); }
  void destroy() override { AdCore::destroy(); }
  [[nodiscard]] ads::AdDescription describe() const override { return AdCore::describe(); }
  [[nodiscard]] ads::FullScreenAd& events() noexcept override { return *this; }
};

class SimulatedInterstitial final : public SimulatedAd<ads::InterstitialAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show() override { present({}); }
};

class SimulatedAppOpen final : public SimulatedAd<ads::AppOpenAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show() override { present({}); }
};

class SimulatedRewarded final : public SimulatedAd<ads::RewardedAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show(ads::RewardCallback onReward) override { present(std::move(onReward)); }
};

class SimulatedRewardedInterstitial final : public SimulatedAd<ads::RewardedInterstitialAd> {
 public:
  using SimulatedAd::SimulatedAd;
  void show(ads::RewardCallback onReward) override { present(std::move(onReward)); }
};

class SimulatedBannerView final : public ads::BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
 public:
  SimulatedBannerView(std::weak_ptr<State> network, std::string adUnit, ads::AdSize size,
                      ads::Position position)
      : network_(std::move(network)),
        adUnit_(std::move(adUnit)),
        size_(size),
        position_(position) {}

  void load(const ads::AdRequest&) override {
    const auto net = record(AdCall::load);
    if (!net || rejectDestroyed("load")) return;
    const std::uint64_t generation = ++generation_;
    std::optional<AdError> error = net->loadOutcome(Format::banner, adUnit_, size_);
    net->afterLatency([view = weak_from_this(), generation, error = std::move(error)] {
      const auto self = view.lock();
      if (!self || self->destroyed_ || self->generation_ != generation ||
          self->network_.expired()) {
        return;
      }
      self->loaded_ = !error;
      if (error) {
        if (auto handler = self->onLoadFailed) handler(*error);
      } else if (auto handler = self->onLoaded) {
        handler();
      }
    });
  }

  void show() override {
    if (!record(AdCall::show) || rejectDestroyed("show")) return;
    hidden_ = false;
  }

  void hide() override {
    if (!record(AdCall::hide) || rejectDestroyed("hide")) return;
    hidden_ = true;
  }

  void destroy() override {
    record(AdCall::destroy);
    destroyed_ = true;
  }

  [[nodiscard]] ads::BannerDescription describe() const override {
    return {adUnit_, size_.kind, size_.width, position_, visible()};
  }

  [[nodiscard]] bool visible() const noexcept { return loaded_ && !hidden_ && !destroyed_; }
  [[nodiscard]] ads::AdSize size() const noexcept { return size_; }

 private:
  std::shared_ptr<State> record(AdCall call) {
    auto net = network_.lock();
    if (net) {
      net->record(call, Format::banner, adUnit_, size_, position_);
    } else {
      log::error(std::string(callName(call)) + " of banner view \"" + adUnit_ +
                 "\" after the ad network closed");
    }
    return net;
  }

  bool rejectDestroyed(std::string_view call) const {
    if (!destroyed_) return false;
    log::error(std::string(call) + " of a destroyed banner view \"" + adUnit_ + "\" at " +
               std::string(ads::positionName(position_)) + " ignored");
    return true;
  }

  std::weak_ptr<State> network_;
  std::string adUnit_;
  ads::AdSize size_;
  ads::Position position_;
  bool loaded_ = false;  // its latest load succeeded
  bool hidden_ = false;  // hide() was the latest of show() and hide()
  bool destroyed_ = false;
  std::uint64_t generation_ = 0;  // of the latest load; earlier results are dropped
};

template <class Impl, class Ad>
void loadFullScreen(const std::shared_ptr<State>& state, Format format, const std::string& adUnit,
                    ads::LoadCallback<Ad> onLoaded) {
  state->record(AdCall::load, format, adUnit);
  std::optional<AdError> error = state->loadOutcome(format, adUnit, std::nullopt);
  state->afterLatency([network = std::weak_ptr<State>(state), format, adUnit,
                       error = std::move(error), onLoaded = std::move(onLoaded)] {
    if (network.expired() || !onLoaded) return;
    if (error) {
      onLoaded(nullptr, error);
      return;
    }
    onLoaded(std::make_shared<Impl>(network, format, adUnit, time::time()), std::nullopt);
  });
}

}  // namespace

AdsFill AdsFill::all() noexcept {
  AdsFill fill;
  fill.formats_.set();
  return fill;
}

std::string_view callName(AdCall call) noexcept {
  switch (call) {
    case AdCall::initialize:
      return "initialize";
    case AdCall::load:
      return "load";
    case AdCall::show:
      return "show";
    case AdCall::hide:
      return "hide";
    case AdCall::destroy:
      return "destroy";
  }
  return "?";
}

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine)
    : engine_(engine), state_(std::make_shared<State>()) {
  engine_.addSystem(*this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (gCurrent == this) gCurrent = nullptr;
  engine_.removeSystem(*this);
}

void SimulatedAdNetwork::makeCurrent() noexcept { gCurrent = this; }

void SimulatedAdNetwork::setFill(AdsFill fill) noexcept { state_->fill = fill; }
AdsFill SimulatedAdNetwork::fill() const noexcept { return state_->fill; }

bool SimulatedAdNetwork::setLatency(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    log::error("ad latency " + std::to_string(seconds) +
               " rejected: it must be a finite number of game seconds >= 0");
    return false;
  }
  state_->latency = seconds;
  return true;
}
double SimulatedAdNetwork::latency() const noexcept { return state_->latency; }

void SimulatedAdNetwork::setFailureMessage(std::string message) {
  state_->failureMessage = std::move(message);
}

bool SimulatedAdNetwork::setScreenSize(int widthDp, int heightDp) {
  if (widthDp < 1 || heightDp < 1) {
    log::error("ad screen size " + std::to_string(widthDp) + " x " + std::to_string(heightDp) +
               " dp rejected: both must be at least 1");
    return false;
  }
  state_->screenWidth = widthDp;
  state_->screenHeight = heightDp;
  return true;
}

std::vector<RecordedAdCall> SimulatedAdNetwork::calls(const AdCallFilter& filter) const {
  std::vector<RecordedAdCall> out;
  for (const RecordedAdCall& c : state_->calls) {
    if (c.time + kTimeEpsilon < filter.since) continue;
    if (filter.call && c.call != *filter.call) continue;
    if (filter.format && c.format != filter.format) continue;
    out.push_back(c);
  }
  return out;
}

std::pair<int, int> SimulatedAdNetwork::layoutSize(ads::AdSize size) const noexcept {
  const int screenW = state_->screenWidth;
  const int screenH = state_->screenHeight;
  const int width = size.width == ads::kFullWidth ? screenW : std::min(size.width, screenW);
  switch (size.kind) {
    case ads::SizeKind::standard:
    case ads::SizeKind::mediumRectangle:
      return {size.width, size.height};
    case ads::SizeKind::smart:
      // The heights a smart banner takes on short, middling and tall screens.
      return {screenW, screenH <= 400 ? 32 : screenH <= 720 ? 50 : 90};
    case ads::SizeKind::adaptive: {
      // An anchored adaptive banner takes about 15% of the screen height, within 50..90 dp.
      const int height = std::clamp(static_cast<int>(std::lround(screenH * 0.15)), 50, 90);
      return {width, height};
    }
  }
  return {0, 0};
}

OnScreenAds SimulatedAdNetwork::onScreen() const {
  OnScreenAds out;
  if (const auto& ad = state_->onScreen) out.fullScreen = {{ad->format(), ad->adUnit()}};
  for (const auto& weak : state_->banners) {
    const auto view = weak.lock();
    if (!view || !view->visible()) continue;
    const auto [w, h] = layoutSize(view->size());
    out.banners.push_back({view->describe(), w, h});
  }
  return out;
}

bool SimulatedAdNetwork::closeFullScreen() {
  const std::shared_ptr<AdCore> ad = std::move(state_->onScreen);
  if (!ad) {
    log::error("close: no full-screen ad is on screen");
    return false;
  }
  ad->close();
  return true;
}

bool SimulatedAdNetwork::earnReward() {
  const auto& ad = state_->onScreen;
  if (!ad || !isRewarded(ad->format())) {
    log::error("reward: no rewarded or rewarded-interstitial ad is on screen");
    return false;
  }
  if (!ad->earnReward()) {
    log::error("reward: the reward of the " + describeUnit(ad->format(), ad->adUnit()) +
               " on screen was already earned");
    return false;
  }
  return true;
}

void SimulatedAdNetwork::initialize(ads::InitializationCallback onComplete) {
  state_->record(AdCall::initialize, std::nullopt, "");
  postToMainThread([network = std::weak_ptr<State>(state_), onComplete = std::move(onComplete)] {
    if (!network.expired() && onComplete) onComplete(ads::InitializationStatus{true});
  });
}

std::shared_ptr<ads::BannerView> SimulatedAdNetwork::createBannerView(const std::string& adUnit,
                                                                      ads::AdSize size,
                                                                      ads::Position position) {
  auto& banners = state_->banners;
  banners.erase(std::remove_if(banners.begin(), banners.end(),
                               [](const auto& weak) { return weak.expired(); }),
                banners.end());
  auto view = std::make_shared<SimulatedBannerView>(state_, adUnit, size, position);
  banners.push_back(view);
  return view;
}

void SimulatedAdNetwork::loadInterstitial(const std::string& adUnit, const ads::AdRequest&,
                                          ads::LoadCallback<ads::InterstitialAd> onLoaded) {
  loadFullScreen<SimulatedInterstitial>(state_, Format::interstitial, adUnit, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewarded(const std::string& adUnit, const ads::AdRequest&,
                                      ads::LoadCallback<ads::RewardedAd> onLoaded) {
  loadFullScreen<SimulatedRewarded>(state_, Format::rewarded, adUnit, std::move(onLoaded));
}

void SimulatedAdNetwork::loadRewardedInterstitial(
    const std::string& adUnit, const ads::AdRequest&,
    ads::LoadCallback<ads::RewardedInterstitialAd> onLoaded) {
  loadFullScreen<SimulatedRewardedInterstitial>(state_, Format::rewardedInterstitial, adUnit,
                                                std::move(onLoaded));
}

void SimulatedAdNetwork::loadAppOpen(const std::string& adUnit, const ads::AdRequest&,
                                     ads::LoadCallback<ads::AppOpenAd> onLoaded) {
  loadFullScreen<SimulatedAppOpen>(state_, Format::appOpen, adUnit, std::move(onLoaded));
}

void SimulatedAdNetwork::frameStart() {
  const double now = engine_.time() + kTimeEpsilon;
  auto& due = state_->due;
  const auto firstLater = std::stable_partition(
      due.begin(), due.end(), [now](const State::Due& d) { return d.time <= now; });
  std::vector<State::Due> ready(std::make_move_iterator(due.begin()),
                                std::make_move_iterator(firstLater));
  due.erase(due.begin(), firstLater);
  std::sort(ready.begin(), ready.end(), [](const State::Due& a, const State::Due& b) {
    return a.time != b.time ? a.time < b.time : a.order < b.order;
  });
  for (auto& d : ready) engine_.post(std::move(d.deliver));
}

}  // namespace mh::engine

namespace mh::ads {

AdService& service() {
  if (!engine::gCurrent) {
    log::error("ads::service() called with no ad service installed");
    std::abort();
  }
  return *engine::gCurrent;
}

}  // namespace mh::ads
