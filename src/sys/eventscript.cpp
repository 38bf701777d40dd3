/*
 * Replays a text script as synthetic SDL input. FromEnvironment reads the file and hands its text
 * to FromText, which cuts the lines into steps of words. Pump has to be called again and again:
 * each call runs steps until it meets a wait that is not over or the end of the script. Run turns
 * a step into events on SDL's queue, where the program meets them like real input, or into frame
 * capture requests. The last pointer position is kept between steps for the capture steps.
 */
#include "sys/eventscript.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include "sys/framecapture.h"
#include "sys/syslog.h"

namespace sys {

namespace {

void Log(const std::string& text)
{
  WriteErrorLine(text.c_str());
}

// Prefers the window with keyboard focus, then the one under the mouse, then id 1, so an event
// carries a window id even while no window has focus.
Uint32 WindowId()
{
  SDL_Window* w = SDL_GetKeyboardFocus();
  if (!w) w = SDL_GetMouseFocus();
  if (!w) w = SDL_GetWindowFromID(1);
  return w ? SDL_GetWindowID(w) : 1;
}

SDL_Keycode KeyNamed(const std::string& name)
{
  static const struct { const char* name; SDL_Keycode key; } kKeys[] = {
    {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE}, {"backspace", SDLK_BACKSPACE},
    {"tab", SDLK_TAB}, {"delete", SDLK_DELETE}, {"left", SDLK_LEFT}, {"right", SDLK_RIGHT},
    {"up", SDLK_UP}, {"down", SDLK_DOWN}, {"space", SDLK_SPACE}, {"shift", SDLK_LSHIFT},
    {"ctrl", SDLK_LCTRL}, {"alt", SDLK_LALT},
  };
  for (const auto& k : kKeys)
    if (name == k.name) return k.key;
  // Needs a digit after the f, so that "f" alone falls through to the single letter rule below.
  if (name.size() >= 2 && name[0] == 'f' && isdigit(static_cast<unsigned char>(name[1])))
  {
    int n = atoi(name.c_str() + 1);
    // SDL's codes for F1 to F12 are consecutive, so "f10" is SDLK_F1 + 9. They do not run on after
    // F12, hence the upper limit; "f13" ends as unknown.
    if (n >= 1 && n <= 12) return SDLK_F1 + (n - 1);
  }
  // SDL's code for a letter key is its lower case character, so "A" and "a" name the same key.
  if (name.size() == 1) return SDL_Keycode(tolower(static_cast<unsigned char>(name[0])));
  return SDLK_UNKNOWN;
}

Uint16 ModsNamed(const std::string& text)
{
  Uint16 mod = 0;
  if (text.find("shift") != std::string::npos) mod |= KMOD_LSHIFT;
  if (text.find("ctrl") != std::string::npos) mod |= KMOD_LCTRL;
  if (text.find("alt") != std::string::npos) mod |= KMOD_LALT;
  return mod;
}

void PushKey(Uint32 type, SDL_Keycode key, Uint16 mod)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.key.windowID = WindowId();
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  // SDL copies the event into its queue, so the local variable may go out of scope.
  SDL_PushEvent(&e);
}

// The modifier keys of mod pressed before a key or released after it, as a keyboard
// sends them.
void PushModifiers(Uint32 type, Uint16 mod)
{
  static const struct { Uint16 mod; SDL_Keycode key; } kKeys[] = {
    {KMOD_LSHIFT, SDLK_LSHIFT}, {KMOD_LCTRL, SDLK_LCTRL}, {KMOD_LALT, SDLK_LALT}};
  // Starts with nothing held on the way down and with all of mod on the way up.
  Uint16 held = type == SDL_KEYDOWN ? 0 : mod;
  for (const auto& k : kKeys)
  {
    if (!(mod & k.mod)) continue;
    // Each event reports the state after its own change. For ctrl and shift together, the presses
    // carry shift, then shift and ctrl; the releases carry ctrl, then nothing.
    held = type == SDL_KEYDOWN ? Uint16(held | k.mod) : Uint16(held & ~k.mod);
    PushKey(type, k.key, held);
  }
}

void PushText(const std::string& utf8)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  // The zeroed event and the limit of one less than the array keep the text terminated; longer
  // text is cut.
  strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

void PushButton(Uint32 type, int x, int y, const std::string& name)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = type;
  e.button.windowID = WindowId();
  // Any other name, also an empty one, means the left button, so a script may leave the button
  // out.
  e.button.button = name == "right" ? SDL_BUTTON_RIGHT : name == "middle" ? SDL_BUTTON_MIDDLE
                                                                         : SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // Every press counts as a single click, so two click steps in a row do not report a double click
  // here.
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushMove(int x, int y)
{
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

}  // namespace

// Returns null when there is no script to run: silently if the variable is unset or empty, with a
// log line if the file cannot be opened.
std::unique_ptr<TEventScript> TEventScript::FromEnvironment()
{
  const char* path = getenv("QUILLON_EVENTSCRIPT");
  if (!path || !*path) return nullptr;
  std::ifstream in(path);
  if (!in)
  {
    Log(std::string("Event script not found: ") + path);
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str());
}

std::unique_ptr<TEventScript> TEventScript::FromText(const std::string& text)
{
  std::unique_ptr<TEventScript> script(new TEventScript);
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line))
  {
    // Counted before blank and # lines are skipped, so that the number in a log message matches
    // the line in the text.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    TStep step;
    step.line = number;
    std::istringstream words(line);
    std::string word;
    // "type" keeps the rest of the line as one word.
    words >> word;
    // Pushed for every step, since Pump and Run read words[0] without checking.
    step.words.push_back(word);
    if (word == "type")
    {
      std::string rest;
      std::getline(words, rest);
      // Only the one separating space goes; "type" followed by two spaces and "hi" types a space
      // and then "hi".
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      step.words.push_back(rest);
    }
    else
    {
      while (words >> word) step.words.push_back(word);
    }
    if (!step.words.empty()) script->mSteps.push_back(step);
  }
  return script;
}

void TEventScript::Pump()
{
  while (mNext < mSteps.size())
  {
    if (mWaiting)
    {
      // Returns without advancing mNext, so the next call comes back to the same wait. Once the
      // time is reached, the step is passed and the following ones run in the same call.
      if (SDL_GetTicks64() < mWaitUntil) return;
      mWaiting = false;
      ++mNext;
      continue;
    }
    const TStep& step = mSteps[mNext];
    if (step.words[0] == "wait")
    {
      mWaiting = true;
      // Time counts from the moment the step is reached, not from the script's start: "wait 500"
      // reached at tick 2000 holds until 2500. A missing number gives 0, which passes at once.
      mWaitUntil = SDL_GetTicks64() + (step.words.size() > 1 ? atoi(step.words[1].c_str()) : 0);
      continue;
    }
    Run(step);
    ++mNext;
  }
}

void TEventScript::Run(const TStep& step)
{
  const std::vector<std::string>& w = step.words;
  // Missing words read as 0 or as an empty string, so a short line such as "click 40" still runs,
  // with y as 0.
  auto num = [&](size_t i) { return i < w.size() ? atoi(w[i].c_str()) : 0; };
  auto word = [&](size_t i) { return i < w.size() ? w[i] : std::string(); };
  const std::string& verb = w[0];
  if (verb == "move" || verb == "down" || verb == "up" || verb == "click")
  {
    mPointerX = num(1);
    mPointerY = num(2);
  }
  if (verb == "move")
  {
    PushMove(num(1), num(2));
  }
  else if (verb == "down" || verb == "up")
  {
    PushButton(verb == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, num(1), num(2), word(3));
  }
  else if (verb == "click")
  {
    // The move goes first, so the program sees the pointer arrive before the button is pressed.
    PushMove(num(1), num(2));
    PushButton(SDL_MOUSEBUTTONDOWN, num(1), num(2), word(3));
    PushButton(SDL_MOUSEBUTTONUP, num(1), num(2), word(3));
  }
  else if (verb == "key")
  {
    SDL_Keycode key = KeyNamed(word(1));
    // Only this one word is searched for modifiers, so several must be joined, as in "ctrl+shift".
    Uint16 mod = ModsNamed(word(2));
    PushModifiers(SDL_KEYDOWN, mod);
    PushKey(SDL_KEYDOWN, key, mod);
    PushKey(SDL_KEYUP, key, mod);
    PushModifiers(SDL_KEYUP, mod);
  }
  else if (verb == "type")
  {
    for (char c : word(1))
    {
      // A capital is sent as its lower case key with shift around it: "A" gives shift down, a
      // down, the text "A", a up, shift up.
      Uint16 mod = isupper(static_cast<unsigned char>(c)) ? KMOD_LSHIFT : 0;
      SDL_Keycode key = SDL_Keycode(tolower(static_cast<unsigned char>(c)));
      PushModifiers(SDL_KEYDOWN, mod);
      PushKey(SDL_KEYDOWN, key, mod);
      PushText(std::string(1, c));
      PushKey(SDL_KEYUP, key, mod);
      PushModifiers(SDL_KEYUP, mod);
    }
  }
  else if (verb == "capture")
  {
    // A move where the pointer stands makes the window manager draw a frame to take.
    PushMove(mPointerX, mPointerY);
    RequestFrameCapture(word(1));
  }
  else if (verb == "frames")
  {
    PushMove(mPointerX, mPointerY);
    int count = num(2);
    for (int i = 1; i <= count; ++i)
    {
      char suffix[16];
      // "frames shot 3" requests shot-01.png, shot-02.png and shot-03.png, after a single move for
      // the whole series. Without a count nothing is requested.
      snprintf(suffix, sizeof suffix, "-%02d.png", i);
      RequestFrameCapture(word(1) + suffix);
    }
  }
  else if (verb == "close")
  {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId();
    // Asks for one window to be closed, whereas the quit step asks the whole application to end.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
  }
  else if (verb == "quit")
  {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  else
  {
    // An unknown verb is only logged; Pump then goes on with the next step.
    Log("Event script line " + std::to_string(step.line) + ": unknown step " + verb);
  }
}

}  // namespace sys
