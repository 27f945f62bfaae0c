#pragma once
// A banner view: one banner of a fixed size at one of the anchored screen positions, made by
// ads::service().createBannerView. A new view becomes visible by itself once it has loaded,
// unless it was hidden before that; hide and show move it off and back on screen without a
// new request. A destroyed view is gone for good: its pending load reports nothing.

#include <memory>
#include <type_traits>

#include "engine/sdk/ad_types.h"

namespace mh::ads {

class BannerView {
 public:
  BannerView() = default;
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;
  virtual ~BannerView() = default;

  /// Requests a creative; onLoaded or onLoadFailed follows. A new load replaces a pending one,
  /// whose result is then never reported.
  virtual void load(const AdRequest& request) = 0;
  /// Puts the view on screen (at once when loaded, else as soon as it loads).
  virtual void show() = 0;
  /// Takes the view off screen; it stays loaded.
  virtual void hide() = 0;
  /// Removes the view for good and cancels its pending load. Calling it again does nothing.
  virtual void destroy() = 0;

  [[nodiscard]] virtual BannerDescription describe() const = 0;

  // Events, set by the game (empty: not listened to). Each runs on the main thread.
  std::function<void()> onLoaded;                    ///< a load succeeded
  std::function<void(const AdError&)> onLoadFailed;  ///< a load failed; the view shows nothing
};

}  // namespace mh::ads

namespace mh {

/// A banner view the game holds shows itself as its description, none as nothing.
template <class View>
requires std::is_base_of_v<ads::BannerView, View>
struct ValueOf<std::shared_ptr<View>> {
  static Value of(const std::shared_ptr<View>& view) {
    return view ? valueOf(view->describe()) : Value();
  }
};

}  // namespace mh
