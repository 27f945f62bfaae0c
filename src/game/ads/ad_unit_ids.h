#pragma once
// The ad service's published sample ad-unit ids. Test mode loads them instead of the
// configured ids, and empty configured ids fall back to them. Internal to src/ads.

namespace mh::ad_ids {

inline constexpr const char* kBannerSample = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kInterstitialSample = "ca-app-pub-3940256099942544/1033173712";
inline constexpr const char* kRewardedInterstitialSample = "ca-app-pub-3940256099942544/5354046379";
inline constexpr const char* kRewardedSample = "ca-app-pub-3940256099942544/5224354917";
/// The app-open format has two samples: test mode uses this one...
inline constexpr const char* kAppOpenTestMode = "ca-app-pub-3940256099942544/9257395921";
/// ...and an empty configured app-open id falls back to this one.
inline constexpr const char* kAppOpenFallback = "ca-app-pub-3940256099942544/3419835294";

}  // namespace mh::ad_ids
