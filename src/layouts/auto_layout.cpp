#include "layouts/auto_layout.h"

#include <algorithm>

namespace vantrel::layouts {

void AutoLayoutClock::SetEnabled(bool on, Millis now, const std::wstring& setupKey) {
  if (on == enabled_)
    return;
  *this = AutoLayoutClock{};
  enabled_ = on;
  if (on) {
    currentSetup_ = setupKey;
    takeAt_ = now + kSettleTime;
  }
}

void AutoLayoutClock::WindowsMoved(Millis now) {
  if (!enabled_)
    return;
  // The windows a display change shuffles, and those a restore then moves, are not the user's.
  if ((quietUntil_ && now < *quietUntil_) || stableAt_)
    return;
  takeAt_ = now + kSettleTime;
}

void AutoLayoutClock::DisplayChanged(Millis now, const std::wstring& setupKey) {
  if (!enabled_)
    return;
  takeAt_.reset();
  quietUntil_ = now + kDisplayQuietTime;
  pendingSetup_ = setupKey;
  stableAt_ = now + kSetupStableTime;
}

std::optional<Millis> AutoLayoutClock::NextDeadline() const {
  if (!enabled_)
    return std::nullopt;
  std::optional<Millis> next = stableAt_;
  if (takeAt_) {
    // A take is not due before the quiet time after a display change is over.
    const Millis due = quietUntil_ ? std::max(*takeAt_, *quietUntil_) : *takeAt_;
    next = next ? std::min(*next, due) : due;
  }
  return next;
}

AutoLayoutClock::Decision AutoLayoutClock::Tick(Millis now, const std::wstring& setupKey,
                                                bool hasLayout) {
  if (!enabled_)
    return {};
  if (stableAt_) {
    if (setupKey != pendingSetup_) {
      // Still changing: the two seconds start again from the set-up seen now.
      pendingSetup_ = setupKey;
      stableAt_ = now + kSetupStableTime;
      quietUntil_ = std::max(quietUntil_.value_or(now), now + kDisplayQuietTime);
      return {};
    }
    if (now < *stableAt_)
      return {};
    stableAt_.reset();
    const bool changed = setupKey != currentSetup_;
    currentSetup_ = setupKey;
    if (changed && hasLayout)
      return {Action::Restore, setupKey};
    // A set-up seen for the first time gets its layout once the quiet time is over.
    if (!hasLayout)
      takeAt_ = now + kSettleTime;
    return {};
  }
  if (takeAt_ && now >= *takeAt_ && (!quietUntil_ || now >= *quietUntil_)) {
    takeAt_.reset();
    if (setupKey != currentSetup_) {
      // The set-up changed without a word: judge it like a display change.
      DisplayChanged(now, setupKey);
      return {};
    }
    return {Action::Take, setupKey};
  }
  return {};
}

}  // namespace vantrel::layouts
