#include "frontend/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "frontend/ui_pass.h"
#include "frontend/ui_text.h"

namespace mh::frontend {
namespace {

UiRect screenOf(float w, float h) { return {ImVec2(0, 0), ImVec2(w, h)}; }

// Where each part sits, placed as scene rectangles are: anchored and pivoted at the same
// point of `parent`, offset and size in px of the reference screen.
UiRect placed(Vec2 anchor, Vec2 offset, Vec2 size, const UiRect& parent, float w, float h) {
  return UiLayout::place(anchor, anchor, offset, size, parent, UiLayout::scaleFor(w, h));
}

UiRect closeRect(float w, float h) {
  return placed({1, 0}, {-24, 24}, {72, 72}, screenOf(w, h), w, h);
}

UiRect consentBox(float w, float h) {
  return placed({0.5f, 0.5f}, {0, 0}, {760, 400}, screenOf(w, h), w, h);
}

// The form's two buttons: consent on the left, do not consent on the right.
UiRect consentButton(float w, float h, bool consent) {
  return placed({0.5f, 1}, {consent ? -180.0f : 180.0f, -36}, {320, 72}, consentBox(w, h), w, h);
}

Vec2 anchorOf(ads::Position p) {
  switch (p) {
    case ads::Position::top:
      return {0.5f, 0};
    case ads::Position::bottom:
      return {0.5f, 1};
    case ads::Position::topLeft:
      return {0, 0};
    case ads::Position::topRight:
      return {1, 0};
    case ads::Position::bottomLeft:
      return {0, 1};
    case ads::Position::bottomRight:
      return {1, 1};
    case ads::Position::center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

// A banner's dp are px of the reference screen: it scales with the interface.
UiRect bannerRect(const engine::ShownBanner& b, float w, float h) {
  return placed(anchorOf(b.view.position), {0, 0},
                {static_cast<float>(b.widthDp), static_cast<float>(b.heightDp)}, screenOf(w, h), w,
                h);
}

bool isRewarded(ads::Format f) {
  return f == ads::Format::rewarded || f == ads::Format::rewardedInterstitial;
}

const char* formatTitle(ads::Format f) {
  switch (f) {
    case ads::Format::banner:
      return "Banner";
    case ads::Format::interstitial:
      return "Interstitial";
    case ads::Format::rewarded:
      return "Rewarded video";
    case ads::Format::rewardedInterstitial:
      return "Rewarded interstitial";
    case ads::Format::appOpen:
      return "App open";
  }
  return "";
}

ImU32 rgba(float r, float g, float b, float a = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, a));
}

void label(const UiFrame& frame, ImDrawList& list, const std::string& text, const UiRect& rect,
           float size, Color color) {
  TextStyle style;
  style.size = size * frame.scale;
  style.color = color;
  style.shadow = false;
  drawText(list, *frame.pass, text, rect, style);
}

UiRect inset(const UiRect& r, float top, float bottom) {
  return {ImVec2(r.min.x, r.min.y + top), ImVec2(r.max.x, r.min.y + bottom)};
}

}  // namespace

AdOverlay::AdOverlay(engine::Engine& engine, engine::SimulatedAdNetwork& ads,
                     engine::SimulatedConsent& consent)
    : engine_(engine), ads_(ads), consent_(consent) {
  consent_.setFormPresenter(
      [this](engine::SimulatedConsent::FormAnswer answer) { answer_ = std::move(answer); });
}

AdOverlay::~AdOverlay() { consent_.setFormPresenter({}); }

void AdOverlay::update(float width, float height) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    const float scale = UiLayout::scaleFor(width, height);
    ads_.setScreenSize(std::max(1, static_cast<int>(std::lround(width / scale))),
                       std::max(1, static_cast<int>(std::lround(height / scale))));
  }
  const auto onScreen = ads_.onScreen().fullScreen;
  if (!onScreen) {
    showing_.reset();
  } else if (!showing_ || showing_->format != onScreen->format ||
             showing_->adUnit != onScreen->adUnit) {
    showing_ = Showing{onScreen->format, onScreen->adUnit, engine_.time()};
    pressed_ = Part::none;
  }
  if (showing_ && rewarded() && !showing_->rewardEarned && secondsLeft() <= 0) {
    showing_->rewardEarned = true;
    ads_.earnReward();
  }
}

bool AdOverlay::capturing() const { return showing_.has_value() || bool(answer_); }

bool AdOverlay::fullScreenAdOnScreen() const { return ads_.onScreen().fullScreen.has_value(); }

bool AdOverlay::rewarded() const noexcept { return showing_ && isRewarded(showing_->format); }

double AdOverlay::secondsLeft() const {
  if (!showing_) return 0;
  const double length = rewarded() ? kRewardCountdown : kCountdown;
  // Summed 1/60 s steps reach the end within a microsecond.
  return std::max(0.0, length - (engine_.time() - showing_->since) - 1e-6);
}

bool AdOverlay::closable() const { return showing_ && (rewarded() || secondsLeft() <= 0); }

AdOverlay::Part AdOverlay::partAt(ImVec2 at) const {
  if (showing_)
    return closable() && closeRect(width_, height_).contains(at) ? Part::close : Part::none;
  if (answer_) {
    if (consentButton(width_, height_, true).contains(at)) return Part::consent;
    if (consentButton(width_, height_, false).contains(at)) return Part::refuse;
    return Part::none;
  }
  for (const auto& b : ads_.onScreen().banners)
    if (bannerRect(b, width_, height_).contains(at)) return Part::banner;
  return Part::none;
}

bool AdOverlay::press(ImVec2 at, std::optional<std::string>& hit) {
  pressed_ = partAt(at);
  hit.reset();
  switch (pressed_) {
    case Part::close:
      hit = "AdOverlay/Close";
      break;
    case Part::banner:
      hit = "AdOverlay/Banner";
      break;
    case Part::consent:
      hit = "ConsentForm/Consent";
      break;
    case Part::refuse:
      hit = "ConsentForm/DoNotConsent";
      break;
    case Part::none:
      break;
  }
  return capturing() || pressed_ != Part::none;
}

void AdOverlay::release(ImVec2 at) {
  const Part pressed = std::exchange(pressed_, Part::none);
  if (pressed == Part::none || partAt(at) != pressed) return;
  if (pressed == Part::close) return closeAd();
  if (pressed == Part::consent || pressed == Part::refuse) {
    auto answer = std::exchange(answer_, {});
    log::info(pressed == Part::consent ? "consent form: the player consents"
                                       : "consent form: the player does not consent");
    answer(pressed == Part::consent);
  }
}

void AdOverlay::back() {
  if (closable()) closeAd();
}

void AdOverlay::closeAd() {
  if (showing_ && rewarded() && !showing_->rewardEarned)
    log::info("rewarded ad closed before its end: no reward");
  showing_.reset();
  ads_.closeFullScreen();
}

void AdOverlay::draw(const UiFrame& frame) {
  drawBanners(frame);
  if (ads_.onScreen().fullScreen) drawFullScreen(frame);
  if (answer_) drawConsent(frame);
}

void AdOverlay::drawBanners(const UiFrame& frame) const {
  ImDrawList& d = *frame.backdrop;
  for (const auto& b : ads_.onScreen().banners) {
    const UiRect r = bannerRect(b, frame.width, frame.height);
    d.AddRectFilled(r.min, r.max, rgba(0.97f, 0.97f, 0.95f));
    d.AddRect(r.min, r.max, rgba(0.1f, 0.45f, 0.85f), 0, 0, std::max(2 * frame.scale, 1.0f));
    const std::string size = std::to_string(b.widthDp) + " x " + std::to_string(b.heightDp);
    const float text = std::min(20.0f, static_cast<float>(b.heightDp) * 0.36f);
    label(frame, d, "Test Ad  " + size, inset(r, 0, r.height() * 0.6f), text,
          {0.1f, 0.3f, 0.6f, 1});
    label(frame, d, b.view.adUnit, inset(r, r.height() * 0.55f, r.height()), text * 0.7f,
          {0.35f, 0.35f, 0.38f, 1});
  }
}

void AdOverlay::drawFullScreen(const UiFrame& frame) const {
  // Over ImGui's own windows too: nothing of the game shows through.
  ImDrawList& d = *ImGui::GetForegroundDrawList();
  const UiRect screen = screenOf(frame.width, frame.height);
  d.AddRectFilled(screen.min, screen.max, rgba(0.08f, 0.1f, 0.16f));
  const UiRect card = placed({0.5f, 0.5f}, {0, 0}, {820, 460}, screen, frame.width, frame.height);
  d.AddRectFilled(card.min, card.max, rgba(0.97f, 0.97f, 0.95f), 12 * frame.scale);
  d.AddRect(card.min, card.max, rgba(0.1f, 0.45f, 0.85f), 12 * frame.scale, 0, 4 * frame.scale);
  const ads::Format format = showing_ ? showing_->format : ads::Format::interstitial;
  const std::string unit = showing_ ? showing_->adUnit : "";
  label(frame, d, "Test Ad", inset(card, 40 * frame.scale, 130 * frame.scale), 72,
        {0.1f, 0.3f, 0.6f, 1});
  label(frame, d, formatTitle(format), inset(card, 150 * frame.scale, 200 * frame.scale), 34,
        {0.2f, 0.2f, 0.22f, 1});
  label(frame, d, unit, inset(card, 220 * frame.scale, 260 * frame.scale), 20,
        {0.4f, 0.4f, 0.42f, 1});
  const double left = secondsLeft();
  std::string status;
  if (rewarded())
    status = left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                      : "Reward earned!";
  else if (left > 0)
    status = "You can close this ad in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
  label(frame, d, status, inset(card, 320 * frame.scale, 380 * frame.scale), 30,
        {0.75f, 0.4f, 0.05f, 1});
  if (!closable()) return;
  const UiRect c = closeRect(frame.width, frame.height);
  const bool held = pressed_ == Part::close;
  d.AddCircleFilled(c.centre(), c.width() / 2,
                    held ? rgba(0.5f, 0.5f, 0.52f) : rgba(0.92f, 0.92f, 0.92f));
  const float arm = c.width() * 0.2f;
  const ImVec2 m = c.centre();
  const ImU32 ink = rgba(0.1f, 0.1f, 0.12f);
  d.AddLine(ImVec2(m.x - arm, m.y - arm), ImVec2(m.x + arm, m.y + arm), ink, 5 * frame.scale);
  d.AddLine(ImVec2(m.x - arm, m.y + arm), ImVec2(m.x + arm, m.y - arm), ink, 5 * frame.scale);
}

void AdOverlay::drawConsent(const UiFrame& frame) const {
  ImDrawList& d = *ImGui::GetForegroundDrawList();
  d.AddRectFilled(ImVec2(0, 0), ImVec2(frame.width, frame.height), rgba(0, 0, 0, 0.6f));
  const UiRect box = consentBox(frame.width, frame.height);
  d.AddRectFilled(box.min, box.max, rgba(0.97f, 0.97f, 0.95f), 12 * frame.scale);
  label(frame, d, "Your privacy", inset(box, 28 * frame.scale, 90 * frame.scale), 40,
        {0.1f, 0.1f, 0.12f, 1});
  UiRect body = inset(box, 110 * frame.scale, 250 * frame.scale);
  body.min.x += 40 * frame.scale;
  body.max.x -= 40 * frame.scale;
  label(frame, d,
        "Mudhaul and its advertising partners would like to use data from this device to show "
        "ads that suit you. Do you consent?",
        body, 24, {0.25f, 0.25f, 0.28f, 1});
  for (bool consent : {true, false}) {
    const UiRect b = consentButton(frame.width, frame.height, consent);
    const bool held = pressed_ == (consent ? Part::consent : Part::refuse);
    const ImU32 fill = consent ? rgba(0.1f, 0.45f, 0.85f) : rgba(0.8f, 0.8f, 0.82f);
    d.AddRectFilled(b.min, b.max, held ? rgba(0.4f, 0.4f, 0.45f) : fill, 8 * frame.scale);
    label(frame, d, consent ? "CONSENT" : "DO NOT CONSENT", b, 24,
          consent ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1});
  }
}

}  // namespace mh::frontend
