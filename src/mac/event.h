#ifndef QUILLON_MAC_EVENT_H
#define QUILLON_MAC_EVENT_H

// One input event as the platform layer hands it to the window manager.
struct TEvent
{
  enum EType
  {
    kEvIdle = 1,
    kEvCloseRequest = 3,
    kEvQuit = 4,
    kEvMouseDown = 5,
    kEvMouseButton = 6,  // param: a TPlatform::ExtendedMouseEvents value
    kEvMouseUp = 7,
    kEvMouseMove = 8,
    kEvMouseExit = 9,
    kEvKeyDown = 11,
    kEvKeyUp = 12,
    kEvChar = 13,
    kEvUnicodeChar = 14,  // param: a Unicode code point
    kEvActivate = 18,
    kEvFullscreenToggled = 19,
  };

  // Modifier bits.
  enum
  {
    kShift = 1,
    kControl = 2,
    kOption = 4,
  };

  // The Return and Escape characters as key and character events carry them.
  static constexpr int kEnter = 13;
  static constexpr int kEscape = 27;
  // Editing keys as key-down events carry them.
  static constexpr int kPaste = 0;
  static constexpr int kLeft = 28;
  static constexpr int kRight = 29;
  static constexpr int kDelete = 127;

  unsigned type;
  int param;
  int x;
  int y;
  unsigned modifiers;
};

static_assert(sizeof(TEvent) == 20, "five 32-bit fields");

#endif
