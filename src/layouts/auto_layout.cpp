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

bool AutoLayoutClock::Listening(Millis now) const {
  // The windows a display change shuffles, and those a restore then moves, are not the user's.
  return enabled_ && !stableAt_ && !(quietUntil_ && now < *quietUntil_);
}

void AutoLayoutClock::WindowsMoved(Millis now) {
  if (Listening(now))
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
    currentSetup_ = setupKey;
    // Back to the set-up in force before the change or not, the change may have piled the
    // windows up: the layout of the set-up now in force puts them back.
    if (hasLayout)
      return {Action::Restore, setupKey};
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
