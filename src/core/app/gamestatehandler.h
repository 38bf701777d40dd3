#ifndef QUILLON_CORE_GAMESTATEHANDLER_H
#define QUILLON_CORE_GAMESTATEHANDLER_H

// An observer of the game-state channel. Handlers may come from a plug-in
// module built apart from the program, so the slot order of the virtual
// operations is fixed and keys and values cross as zero-terminated UTF-8.
class TGameStateHandler
{
public:
  virtual ~TGameStateHandler() {}

  // Told of every change after it is stored; true takes the change, so later
  // handlers and the channel's own rules do not see it.
  virtual bool OnSetState(const char* key, const char* value) = 0;

  // May replace the value a read returns; the caller copies the text at once.
  virtual const char* OnGetState(const char* key, const char* value)
  {
    (void)key;
    return value;
  }

  virtual bool QueryRestartMode() { return false; }
  virtual bool QueryJumpToMenu() { return false; }
  virtual bool QueryMuteGame() { return false; }
  // Never asked by the game; keeps the slot for modules that answer it.
  virtual bool QueryReserved() { return false; }
};

#endif
