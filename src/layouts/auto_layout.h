// When to take and when to restore the automatic layouts: one a display set-up, taken once the
// windows have settled after the user moved one, never for moves in the seconds after a display
// change (whose shuffle of windows is not the user's), and restored whenever a display change
// has settled on a set-up that has one: a monitor that blinks off and on again leaves the same
// set-up in force, but its windows piled up meanwhile. A clock value is passed in with every
// event; nothing here keeps a timer. While off it holds no deadline, so nothing needs to run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantrel::layouts {

using Millis = std::int64_t;

inline constexpr Millis kSettleTime = 3000;        // after the last move, before a take
inline constexpr Millis kDisplayQuietTime = 6000;  // after a display change, no take
inline constexpr Millis kSetupStableTime = 2000;   // a new set-up must last this long

class AutoLayoutClock {
 public:
  enum class Action { None, Take, Restore };
  struct Decision {
    Action action = Action::None;
    std::wstring setupKey;  // of the layout to take or restore
    bool operator==(const Decision&) const = default;
  };

  bool Enabled() const { return enabled_; }
  // Turning it on takes a layout of the current set-up once the windows settle.
  void SetEnabled(bool on, Millis now, const std::wstring& setupKey);

  // The user moved, sized, minimised or restored a window, or one appeared.
  void WindowsMoved(Millis now);
  // Whether a move now would be the user's: not in a display change nor in its quiet time.
  bool Listening(Millis now) const;
  // The display set-up changed; the key is the set-up as read then.
  void DisplayChanged(Millis now, const std::wstring& setupKey);

  // When Tick must next be called; empty when nothing is waiting.
  std::optional<Millis> NextDeadline() const;
  // What is due now. setupKey is the set-up as read now; hasLayout whether an automatic layout
  // of that set-up exists. A set-up without one gets it at the user's first move after the
  // quiet time, so that the places the system gave the windows never become a layout.
  Decision Tick(Millis now, const std::wstring& setupKey, bool hasLayout);

 private:
  bool enabled_ = false;
  std::optional<Millis> takeAt_;
  std::optional<Millis> quietUntil_;
  std::optional<Millis> stableAt_;  // the pending set-up is judged stable then
  std::wstring pendingSetup_;
  std::wstring currentSetup_;
};

}  // namespace vantrel::layouts
