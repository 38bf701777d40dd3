#ifndef QUILLON_SYS_INPUTEVENT_H
#define QUILLON_SYS_INPUTEVENT_H

namespace sys {

// One input event of the window system, in terms the platform back end translates:
// no window-system types leak out of src/sys.
struct TInputEvent
{
  enum EKind
  {
    kNone,             // nothing the back end knows
    kKeyDown,
    kKeyRepeat,
    kKeyUp,
    kText,             // one typed code point
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kMouseEnter,
    kMouseLeave,
    kWheel,
    kAppActivated,     // keyboard focus came to the window
    kAppDeactivated,
    kAppHidden,
    kAppShown,
    kWindowCollapsed,  // minimised
    kWindowExpanded,   // restored
    kWindowClose,      // the window's close button
    kWindowMoved,      // moved or resized
    kWindowExposed,    // uncovered: its pixels must be drawn again
    kQuitRequest,      // the system asks the program to end
    kDisplayChanged,
  };

  // Modifier bits, the same as the framework's event record.
  enum
  {
    kShift = 1,
    kControl = 2,
    kAlt = 4,
  };

  // The character a key stands for: printable ASCII as the unshifted key (letters in
  // lower case), and the control characters Return 13, Escape 27, Backspace 8, Tab 9,
  // Delete 127, Home 1, End 4, Page Up 11, Page Down 12, arrows left 28, right 29,
  // up 30, down 31; function keys 16; 0 for keys without one.
  static const int kFunctionKey = 16;

  EKind kind = kNone;
  int character = 0;    // keys: see above; kText: the code point
  int functionKey = 0;  // 1 for F1 ... when character is kFunctionKey
  int button = 0;       // 1 left, 2 right, 3 middle, 4 and up other buttons
  int wheelX = 0;       // wheel steps, positive right
  int wheelY = 0;       // wheel steps, positive up (away from the user)
  int x = 0;            // pointer in content pixels, as tracked when delivered
  int y = 0;
  unsigned modifiers = 0;  // modifier keys held, as tracked when delivered
};

}  // namespace sys

#endif
