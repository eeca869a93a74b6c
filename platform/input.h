#pragma once
// What comes from the user: keys (one character, or "\0" + scan code),
// pastes, mouse reports, the keyboard status byte, and a resized terminal.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// The keyboard status byte bits the editor reads.
constexpr std::uint8_t kInsertFlag = 0x80;
constexpr std::uint8_t kCapsLockFlag = 0x40;
constexpr std::uint8_t kNumLockFlag = 0x20;

// A mouse report from the terminal: the cell (1-based, as Locate counts),
// which button or wheel, pressed or released, and the keys held with it. A
// Shift-click never comes: terminals keep it for their own selection.
struct MouseEvent {
  enum class Button { kLeft, kMiddle, kRight, kWheelUp, kWheelDown };
  int row = 1;
  int column = 1;
  Button button = Button::kLeft;
  bool press = true;  // false: released (the wheel only presses)
  bool alt = false;
  bool ctrl = false;
};

// One thing from the user: a DOS key (as PollKey returns them), a paste, or
// a mouse report.
struct InputEvent {
  enum class Kind { kKey, kPaste, kMouse, kNotice };
  Kind kind = Kind::kKey;
  // kKey: one character, or "\0" + scan code.
  std::string key;
  // kPaste: the pasted text in code page 437. Characters the code page
  // lacks are plain look-alikes already (typographic quotes become " and ',
  // dashes -, the ellipsis ..., the euro sign EUR, a no-break space a blank,
  // anything else ?); every line break is one "\n"; a tab stays "\t" for the
  // editor to expand to the next ruler stop; no other control character is
  // left in it.
  // kNotice: advice about the terminal for the user, to be shown once on
  // the last row (that tmux holds Esc too long); it comes soon after start.
  std::string text;
  MouseEvent mouse;  // kMouse
  // kPaste: how many characters past the paste limit were left out of text.
  std::size_t leftOut = 0;
};

// Thrown by a key read when no more input can ever come: the terminal went
// away (end of file, hang-up) or a test script ran out of keys.
struct InputClosed {};

class Input {
 public:
  virtual ~Input() = default;

  // ---- Keyboard. A key is one character, or "\0" + scan code.
  // PollKey returns "" when no key is waiting; it may block until input or a
  // signal arrives (the host must not let a polling loop spin).
  virtual std::string PollKey() = 0;
  virtual std::string WaitKey() = 0;
  // A key that is already waiting, or "" at once; never blocks. A print run
  // looks for Esc with it between two lines.
  virtual std::string PollKeyNow() { return ""; }
  // The next key, paste or mouse report; WaitEvent waits for one, PollEvent
  // returns nullopt where PollKey would return "". PollKey, WaitKey and
  // PollKeyNow see keys only: pastes, mouse reports and notices are dropped.
  virtual InputEvent WaitEvent() { return {InputEvent::Kind::kKey, WaitKey(), "", {}}; }
  virtual std::optional<InputEvent> PollEvent() {
    std::string key = PollKey();
    if (key.empty()) return std::nullopt;
    return InputEvent{InputEvent::Kind::kKey, std::move(key), "", {}};
  }
  // PollEvent that gives up after waiting about maxWaitMs milliseconds
  // (negative: as long as PollEvent would), so that the caller can do
  // something due at a moment of its own.
  virtual std::optional<InputEvent> PollEventWithin(int /*maxWaitMs*/) { return PollEvent(); }
  virtual std::uint8_t KeyboardFlags() = 0;
  virtual void SetKeyboardFlags(std::uint8_t flags) = 0;
  virtual void DiscardPendingKeys() = 0;

  // ---- The terminal resized by the user. Told the old height when the
  // screen's height (Display::ScreenRows) has changed. The host calls it
  // only from inside a key read or a pause, before it presents the cells, so
  // the editor can draw the new rows.
  using HeightChanged = std::function<void(int oldRows)>;
  virtual void OnHeightChange(HeightChanged /*changed*/) {}
};

}  // namespace platform
