/*
 * Ties the window system to a Lua state: script globals call methods here, and each registered
 * window type becomes a Lua constructor whose descriptions end up in GenericCreate. A stack of
 * current windows decides which parent adopts a new window, and a change of the top modal resets
 * it. The script can run as a coroutine that yields in HandleGetMessage and is resumed by
 * OnMessage, InjectFunction or its delay. mWaitState tells whether it is suspended at that very
 * yield, since only there may a message be handed over; otherwise messages go to a Lua queue.
 */
#include "core/ui/windowscript.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/ui/button.h"
#include "core/ui/image.h"
#include "core/ui/layeredwindow.h"
#include "core/lua/scriptdeadline.h"
#include "core/ui/luabinding.h"
#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/ui/screeninit.h"
#include "core/ui/slider.h"
#include "core/io/stringtable.h"
#include "core/ui/text.h"
#include "core/ui/textedit.h"
#include "core/gfx/texture.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "lauxlib.h"
#include "lua.h"
#include "core/base/log.h"
#include "mac/flashhost.h"

namespace {

// The types scripts create by name from the start. The widgets add theirs here as their
// classes arrive.
struct TBuiltinType
{
  const char* mName;
  TClassId (*mClassId)();
};

const TBuiltinType kBuiltinTypes[] = {
  {"Slider", &TSlider::ClassId},
  {"Bitmap", &TImage::ClassId},
  {"Button", &TButton::ClassId},
  {"Text", &TText::ClassId},
  {"TextEdit", &TTextEdit::ClassId},
  {"Window", &TWindow::ClassId},
};

// The type name fills all three places. For "Text" this defines a global Text(table) that calls
// Creating, stores 'Text' as the table's typename and returns a function that calls DoWindow.
// Evaluating a description therefore creates no window until the returned function is called.
// GenericCreate later reads the typename.
const char* const kTypeConstructor =
  "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n"
  "\treturn function() DoWindow( table ) end end;";

// Type names become script globals, so they must read as identifiers.
bool IsIdentifier(const str& name)
{
  // The name is pasted into Lua source, where a quote or a space would break the generated
  // function. "Button2" passes; "2Button", "My-Button" and an empty name do not. The casts matter
  // because the character tests are undefined for negative values.
  const char* p = name.c_str();
  if (!*p || std::isdigit(static_cast<unsigned char>(*p))) return false;
  for (; *p; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '_') return false;
  return true;
}

TWindowManager* Manager()
{
  return TWindowManager::GetInstance();
}

TWindow* TopModal()
{
  // The result comes from the modal stack, so callers may cast it back to TModalWindow without a
  // check.
  TWindowManager* wm = Manager();
  return wm ? wm->GetTopModalWindow() : nullptr;
}

void Invalidate()
{
  if (TWindowManager* wm = Manager()) wm->InvalidateScreen();
}

// Sets script globals to bound members of one object or to free functions.
template <class T>
struct TGlobalBinder
{
  lua_State* L;
  T* self;

  template <class F>
  void operator()(const char* name, F f)
  {
    // lua_settable takes the name and the closure off the stack again, so each binding leaves the
    // stack as it was. The closure refers to self, which is why the destructor invalidates the
    // bindings.
    lua_pushstring(L, name);
    lua_pushdirectclosure(L, self, f, 0);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  template <class F>
  void Free(const char* name, F f)
  {
    lua_pushstring(L, name);
    lua_pushdirectclosure(L, f, 0);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
};

unsigned ClampUnsigned(double v)
{
  return lua_number2unsignedclamped(v);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L)
  : TScript(L), mWaitState(kNotWaited), mStringTable(false), mMovie(nullptr)
{
  // The order matters: the start-up script runs last, so it finds the globals, the window types
  // and the message metatable in place. If it fails, that is only logged and the object is still
  // built.
  BindGlobals();
  for (const TBuiltinType& type : kBuiltinTypes) AddWindowType(type.mName, type.mClassId());
  TMessage::CreateMetatable(GetState());

  lua_State* S = GetState();
  int top = lua_gettop(S);
  if (luaL_loadbuffer(S, reinterpret_cast<const char*>(gScreenInit), gScreenInitSize, "gScreenInit") != 0)
  {
    const char* error = lua_tostring(S, -1);
    WriteDbg("The start-up script could not be loaded: %s", error ? error : "(no message)");
  }
  else if (RunFunction(0, 0) != 0)
  {
    WriteDbg("The start-up script failed");
  }
  // Drops whatever the load or the run left behind, such as an error message.
  lua_settop(S, top);
}

TWindowScript::~TWindowScript()
{
  if (mMovie)
  {
    mMovie->Stop();
    delete mMovie;
    mMovie = nullptr;
  }
  LPCD::InvalidateBindings(this);
  // Every message box is collected now, which deletes its message.
  lua_setgcthreshold(GetState(), 0);
  mWindowTypes.clear();
  mWindowStack.clear();
}

void TWindowScript::BindGlobals()
{
  lua_State* L = GetState();
  TGlobalBinder<TWindowScript> bind{L, this};

  bind("PostCreate", &TWindowScript::PostCreate);
  bind("GetLabel", &TWindowScript::GetLabel);
  bind("_RegisterHotkey", &TWindowScript::RegisterHotkey);
  bind("SetLabel", &TWindowScript::SetLabel);
  bind("TagHotKey", &TWindowScript::TagHotKey);
  bind("_SetBitmap", &TWindowScript::SetBitmap);
  bind("SetPosition", &TWindowScript::SetPosition);
  bind("SetCommand", &TWindowScript::SetCommand);
  bind("StripKeyFromLabel", &TWindowScript::StripKeyFromLabel);
  bind("SetWindowName", &TWindowScript::SetWindowName);
  bind("FillRect", &TWindowScript::FillRect);
  bind("GetTimer", &TWindowScript::GetTimer);
  // These functions belong to no object, so they are bound without self.
  bind.Free("GetConfig", &TPlatform::GetConfig);
  bind.Free("IsEnabled", &TPlatform::IsEnabled);
  bind("DoSelectLayer", &TWindowScript::SelectLayer);
  bind("EnableWindow", &TWindowScript::EnableWindow);
  bind("GetButtonToggleState", &TWindowScript::GetButtonToggleState);
  bind("SetButtonToggleState", &TWindowScript::SetButtonToggleState);
  bind("PopWindow", &TWindowScript::BoundPopWindow);
  bind("RealSetFocus", &TWindowScript::SetFocus);
  bind("StringToClipboard", &TWindowScript::StringToClipboard);
  bind("UpdateWindow", &TWindowScript::UpdateWindow);
  bind("PushModal", &TWindowScript::PushModal);
  bind("ClearModalChildren", &TWindowScript::ClearModalChildren);
  bind("GetWindowDepth", &TWindowScript::GetWindowDepth);
  bind("DoPopModal", &TWindowScript::DoPopModal);
  bind("HandleGetMessage", &TWindowScript::HandleGetMessage);
  bind("GenericCreate", &TWindowScript::GenericCreate);
  bind.Free("CreateNamedMessage", &CreateNamedMessage);
  bind("CreateCloseMessage", &TWindowScript::CreateCloseMessage);
  bind("PostMessage", &TWindowScript::PostMessage);
  bind("PostMessageToParent", &TWindowScript::PostMessageToParent);
  bind("_GetString", &TWindowScript::LookupString);
  bind("StartMovie", &TWindowScript::StartMovie);
  bind("IsMoviePlaying", &TWindowScript::IsMoviePlaying);
  bind("StopMovie", &TWindowScript::StopMovie);
  bind("ImageLoaded", &TWindowScript::ImageLoaded);
  bind("DestroyWindow", &TWindowScript::DestroyWindow);
  bind("DoFitToChildren", &TWindowScript::FitToChildren);
}

void TWindowScript::AddWindowType(str name, TClassId classId)
{
  if (!IsIdentifier(name))
  {
    WriteDbg("Window type '%s' is not a valid name", name.c_str());
    return;
  }
  const char* n = name.c_str();
  DoLuaString(str::getFormatted(kTypeConstructor, n, n, n));
  // Registering a name again replaces its class id.
  mWindowTypes[name] = classId;
}

TClassId TWindowScript::GetWindowType(str name) const
{
  // Uses find rather than the index operator, which would insert an entry for every unknown name.
  // An unknown name yields 0.
  auto it = mWindowTypes.find(name);
  return it == mWindowTypes.end() ? 0 : it->second;
}

void TWindowScript::PushWindow(TWindow* w)
{
  mWindowStack.push_back(w);
}

void TWindowScript::PopWindow()
{
  // The bottom entry stays, so surplus pops cannot leave the script without a current window. With
  // a modal, a panel and a text on the stack, two pops leave the modal and a third does nothing.
  if (mWindowStack.size() > 1) mWindowStack.pop_back();
}

void TWindowScript::NewModalWindow(TWindow* m)
{
  // Windows of the previous layer must not stay current. m is null when the last modal has gone;
  // the stack then holds one null and GetCurrentWindow returns null, which its callers have to
  // check.
  mWindowStack.clear();
  mWindowStack.push_back(m);
}

TWindow* TWindowScript::GetCurrentWindow() const
{
  return mWindowStack.empty() ? nullptr : mWindowStack.back();
}

bool TWindowScript::InitWindow(TWindow* w, TWindowStyle& style)
{
  // Takes charge of w in every case. Adoption comes before Init, so that the window already has a
  // parent when it works out its size. It then becomes the current window, so the children in its
  // description are created inside it until PopWindow is called.
  TWindow* parent = GetCurrentWindow();
  if (!parent || !parent->AdoptChild(w, true))
  {
    // Nobody owns a window that refused its parent.
    if (TWindowManager* wm = Manager())
      wm->SafeDestroyWindow(w);
    else
      delete w;
    return false;
  }
  w->Init(style);
  PushWindow(w);
  // The rest of the description can size itself on the new window.
  lua_State* L = GetState();
  lua_pushnumber(L, int(w->GetWindowWidth()));
  lua_setglobal(L, "gDialogWidth");
  lua_pushnumber(L, int(w->GetWindowHeight()));
  lua_setglobal(L, "gDialogHeight");
  return true;
}

void TWindowScript::AppendToQueue(const char* queue)
{
  // Expects the value to append on top of the Lua stack and removes it in every case. If the
  // global is no table, the value is dropped along with it.
  lua_State* L = GetState();
  lua_getglobal(L, queue);
  if (!lua_istable(L, -1))
  {
    lua_pop(L, 2);
    return;
  }
  // Swaps value and table, so the table lies below the value. With two entries present, the value
  // is stored at index 3 and the recorded size becomes 3.
  lua_insert(L, -2);
  int n = luaL_getn(L, -2);
  lua_rawseti(L, -2, n + 1);
  luaL_setn(L, -1, n + 1);
  lua_pop(L, 1);
}

bool TWindowScript::OnMessage(TMessage* m, TLuaFunction* command)
{
  lua_State* L = GetState();
  // With no coroutine to resume, both parts are left in global queues for the script to collect.
  // The result is false only when the script is suspended somewhere other than the message wait.
  if (!CoroutineActive())
  {
    if (m)
    {
      TMessage::PushScriptValue(L, m);
      AppendToQueue("gMessageQueue");
    }
    if (command)
    {
      command->Push();
      AppendToQueue("gCommandQueue");
    }
    return true;
  }

  if (mWaitState != kWaitingForMessage)
  {
    // Suspended elsewhere: the message waits in the queue the next message wait reads;
    // the command cannot wait for it and runs now.
    if (m)
    {
      TMessage::PushScriptValue(L, m);
      AppendToQueue("gMessageQueue");
    }
    if (command)
    {
      int top = lua_gettop(L);
      TScriptDeadline run("button command");
      // _ALERT is pushed first, at index top + 1, which is the error handler's index given to
      // lua_pcall. A command whose deadline is refused is not called, and lua_settop clears the
      // stack either way.
      lua_getglobal(L, "_ALERT");
      command->Push();
      if (lua_isfunction(L, -1) && !run.Refused()) lua_pcall(L, 0, 1, top + 1);
      lua_settop(L, top);
    }
    return false;
  }

  // The wait receives a message and perhaps a command. A command without a message is preceded by
  // a kCommandOnly message, so the first value is a message in both cases.
  int nargs = 1;
  if (m)
    TMessage::PushScriptValue(L, m);
  else
    TMessage::PushBox(L, CreateNamedMessage(TMessage::kCommandOnly, str()));
  if (command)
  {
    command->Push();
    ++nargs;
  }
  ResumeWait(nargs);
  return true;
}

bool TWindowScript::ResumeWait(int nargs)
{
  // Until the script waits again, it is suspended (if at all) somewhere else.
  mWaitState = kNotWaited;
  // The script may reach HandleGetMessage again inside Resume, which sets kWaitingForMessage.
  // Resetting the state after this call would wipe out that new wait.
  if (Resume(nargs) == 0) return true;
  mWaitState = kResumeFailed;
  return false;
}

bool TWindowScript::InjectFunction()
{
  // Expects the function on top of the Lua stack and consumes it even when the result is false, so
  // the caller needs its own hold on it to run it then.
  lua_State* L = GetState();
  // Only the message wait runs what it is handed; a script suspended elsewhere would
  // drop it, so the caller runs it at once.
  if (mWaitState != kWaitingForMessage)
  {
    lua_pop(L, 1);
    return false;
  }
  // Nil takes the place of the message, so the wait receives nil and the function in the same
  // order as a message and its command.
  lua_pushnil(L);
  lua_insert(L, -2);
  return ResumeWait(2);
}

bool TWindowScript::Animate()
{
  // The task itself resumes the script here, without a message, so the wait is over. If the script
  // waits again during this step, HandleGetMessage sets the state anew.
  mWaitState = kNotWaited;
  return TScript::Animate();
}

bool TWindowScript::EnableStringTable(bool enable)
{
  // The previous setting is returned so that a caller can restore it.
  bool previous = mStringTable;
  mStringTable = enable;
  return previous;
}

void TWindowScript::CloseRequested()
{
  if (!mMovie) return;
  mMovie->Stop();
  delete mMovie;
  // Cleared before the script is resumed, so that it sees no movie playing and can start another
  // one.
  mMovie = nullptr;
  lua_State* L = GetState();
  int top = lua_gettop(L);
  if (CoroutineActive()) ResumeWait(0);
  lua_settop(L, top);
}

int TWindowScript::HandleGetMessage(lua_State* L)
{
  // One argument makes the wait end by itself after that delay; a zero or negative delay counts as
  // 0. Without an argument the task stays paused until something resumes it.
  if (lua_gettop(L) == 1)
  {
    double delay = lua_tonumber(L, 1);
    SetDelay(delay > 0 ? ClampUnsigned(delay) : 0, true, true, false);
  }
  else
  {
    Pause();
  }
  // Has to be set before the yield, since OnMessage and InjectFunction look at it to decide
  // whether the coroutine may be resumed.
  mWaitState = kWaitingForMessage;
  lua_getglobal(L, "gYieldResult");
  // lua_yield must be the return expression of a C function. It hands gYieldResult to whoever
  // resumed the script.
  return lua_yield(L, 1);
}

int TWindowScript::GenericCreate(lua_State* L)
{
  if (!lua_istable(L, 1)) return 0;
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  TWindowStyle style(&table);
  // Only registered names create: looking a name up never adds it.
  TClassId classId = GetWindowType(style.GetString("typename", str()));
  if (classId == 0) return 0;
  TWindow* w = TWindow::CreateFromId(classId);
  // InitWindow has already disposed of a window it could not place. The script gets true on
  // success and no value on failure.
  if (!w || !InitWindow(w, style)) return 0;
  lua_pushboolean(L, 1);
  return 1;
}

void TWindowScript::PostCreate(TLuaTable* table, str)
{
  // Works on the window InitWindow pushed last, so the script must call it after the children are
  // done and before it pops that window.
  TWindow* w = GetCurrentWindow();
  if (!w || !table) return;
  TWindowStyle style(table);
  w->PostChildrenInit(style);
}

TWindow* TWindowScript::FindInTopModal(str name) const
{
  TWindow* top = TopModal();
  return top ? top->GetChildWindow(name, -1) : nullptr;
}

TWindow* TWindowScript::FindFromTopModalDown(str name) const
{
  // Each modal is a child of the one below, so going up the parents means going down the layers.
  // The match nearest the top wins.
  for (TWindow* w = TopModal(); w; w = w->GetParent())
    if (TWindow* found = w->GetChildWindow(name, -1)) return found;
  return nullptr;
}

str TWindowScript::GetLabel(str name)
{
  if (!TopModal()) return str();
  TWindow* w = FindInTopModal(name);
  // The script gets a readable marker instead of an error: a missing "title" gives
  // "title_is_not_found". An empty string is returned only when there is no modal, or when the
  // label itself is empty.
  if (!w) return name + "_is_not_found";
  if (TText* text = w->GetCast<TText>()) return text->GetText();
  if (TButton* button = w->GetCast<TButton>()) return button->GetLabel();
  return name + "_is_not_a_TText_window_or_TButton";
}

void TWindowScript::RegisterHotkey(str key, str button)
{
  TWindow* top = TopModal();
  if (key.length() == 0 || !top) return;
  static_cast<TModalWindow*>(top)->AddHotkey(key, button);
}

void TWindowScript::SetLabel(str name, str text)
{
  TWindow* w = FindInTopModal(name);
  if (!w) return;
  if (TText* t = w->GetCast<TText>())
    t->SetText(text);
  else if (TButton* b = w->GetCast<TButton>())
    b->SetLabel(text);
}

str TWindowScript::TagHotKey(str key, str label)
{
  if (key.length() == 0) return label;
  // Only the last character of the key counts, so "@q" and "q" act alike. Case is ignored: in
  // "Quit" the match is at position 0, and the "Q" gets the underline tags with its own case kept.
  // A label without the character comes back unchanged.
  char c = key.c_str()[key.length() - 1];
  int p = label.find(c, kStrNoCase);
  if (p < 0) return label;
  return label.substr(0, unsigned(p)) + "<u>" + label.substr(unsigned(p), 1) + "</u>" +
         label.substr(unsigned(p) + 1);
}

void TWindowScript::SetBitmap(str name, str file, float scale)
{
  TWindow* w = FindInTopModal(name);
  if (TImage* image = w ? w->GetCast<TImage>() : nullptr) image->SetTexture(TTexture::Get(file, 0), scale);
}

void TWindowScript::SetPosition(str name, int x, int y)
{
  TWindow* w = FindInTopModal(name);
  if (!w) return;
  // FixSize may write to the sizes as well as the positions. These are local copies, so anchors
  // such as kCenter are resolved for x and y while the window's own size stays as it is.
  int width = int(w->GetWindowWidth()), height = int(w->GetWindowHeight());
  w->FixSize(&x, &width, &TWindow::GetWindowWidth, false, false, false);
  w->FixSize(&y, &height, &TWindow::GetWindowHeight, false, false, false);
  w->SetWindowPos(x, y);
}

int TWindowScript::SetCommand(lua_State* L)
{
  str name(lua_tostring(L, 1));
  lua_pushvalue(L, 2);
  TLuaFunction* function = new TLuaFunction(L);
  TWindow* w = FindInTopModal(name);
  TButton* button = w ? w->GetCast<TButton>() : nullptr;
  // The button's action takes over the function object. If no such button exists, the object is
  // deleted here, or it would leak.
  if (button)
    button->SetCommand(new TButton::LuaAction(function));
  else
    delete function;
  return 0;
}

int TWindowScript::StripKeyFromLabel(lua_State* L)
{
  str label(lua_tostring(L, lua_gettop(L)));
  // "Save &As" has the mark at position 5 and gives "Save As" and "@A"; a label without a mark
  // comes back with an empty key. Only the first mark is removed. At the end of the label, or
  // before a byte of 192 or more, the mark goes but the key stays empty.
  int p = label.find('&');
  if (p < 0)
  {
    lua_pushstring(L, label.c_str());
    lua_pushstring(L, "");
    return 2;
  }
  str key;
  unsigned char next = static_cast<unsigned char>(label.c_str()[p + 1]);
  if (next != 0 && next < 192) key = str("@") + char(next);
  str stripped = label.substr(0, unsigned(p)) + label.substr(unsigned(p) + 1);
  lua_pushstring(L, stripped.c_str());
  lua_pushstring(L, key.c_str());
  return 2;
}

void TWindowScript::SetWindowName(str name)
{
  if (TWindow* w = GetCurrentWindow()) w->SetName(name);
}

void TWindowScript::FillRect(TLuaTable* rect, TLuaTable* colour)
{
  if (!rect || !colour) return;
  TURect r(ClampUnsigned(rect->GetNumber(1, 0)), ClampUnsigned(rect->GetNumber(2, 0)),
           ClampUnsigned(rect->GetNumber(3, 0)), ClampUnsigned(rect->GetNumber(4, 0)));
  TColor c{float(colour->GetNumber(1, 0)), float(colour->GetNumber(2, 0)), float(colour->GetNumber(3, 0)),
           float(colour->GetNumber(4, 0))};
  TWindowManager* wm = Manager();
  TWindow* screen = wm ? static_cast<TWindow*>(wm->GetScreen()) : nullptr;
  if (screen)
  {
    TRect s;
    screen->GetWindowRect(&s);
    // A negative screen edge is raised to 0 before the conversion, which would otherwise turn it
    // into a huge unsigned number.
    r.left = std::max<uint32_t>(r.left, uint32_t(std::max(s.left, 0)));
    r.top = std::max<uint32_t>(r.top, uint32_t(std::max(s.top, 0)));
    r.right = std::min<uint32_t>(r.right, uint32_t(std::max(s.right, 0)));
    r.bottom = std::min<uint32_t>(r.bottom, uint32_t(std::max(s.bottom, 0)));
  }
  // Clipping can turn the rectangle inside out: with left at 900 and the screen ending at 800,
  // right becomes 800. It is then moved back to 900, which leaves an empty rectangle.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->PushClippingRectangle(r);
  renderer->FillRect(TRect{int(r.left), int(r.top), int(r.right), int(r.bottom)}, c,
                     boost::shared_ptr<TTexture>());
  renderer->PopClippingRectangle();
}

unsigned TWindowScript::GetTimer()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->Timer() : 0;
}

void TWindowScript::SelectLayer(int layer)
{
  TWindow* w = GetCurrentWindow();
  if (TLayeredWindow* layered = w ? w->GetCast<TLayeredWindow>() : nullptr) layered->SetCurrentLayer(layer);
}

bool TWindowScript::EnableWindow(str name, bool enable)
{
  TWindow* w = FindFromTopModalDown(name);
  if (!w) return false;
  if (enable)
  {
    // SetFlags changes bits 8 to 15 only, so the other bits of that byte have to be passed along.
    // Disabling a window with flags 0x900 leaves 0x800.
    w->SetFlags(w->GetFlags() | TWindow::kEnabled);
  }
  else
  {
    w->SetFlags(w->GetFlags() & ~unsigned(TWindow::kEnabled));
    // A hidden button must not keep its hover or pressed look.
    if (TButton* button = w->GetCast<TButton>()) button->OnMouseLeave();
  }
  Invalidate();
  return true;
}

bool TWindowScript::GetButtonToggleState(str name)
{
  TWindow* w = FindFromTopModalDown(name);
  TButton* button = w ? w->GetCast<TButton>() : nullptr;
  // A missing window, or one that is no button, reads as off.
  return button && (button->GetButtonFlags() & TButton::kOn) != 0;
}

void TWindowScript::SetButtonToggleState(str name, bool on)
{
  // Does not stop at the first match as GetButtonToggleState does, but asks every layer from the
  // top down.
  for (TWindow* w = TopModal(); w; w = w->GetParent())
  {
    TWindow* found = w->GetChildWindow(name, -1);
    if (TButton* button = found ? found->GetCast<TButton>() : nullptr) button->SetOn(on);
  }
}

void TWindowScript::BoundPopWindow()
{
  PopWindow();
}

void TWindowScript::SetFocus(str name)
{
  TWindowManager* wm = Manager();
  TWindow* current = GetCurrentWindow();
  if (!wm || !current) return;
  // Searches the current window, not the whole top modal. An unknown name clears the focus, and
  // keys then go to the top modal.
  TWindow* w = current->GetChildWindow(name, -1);
  TWindow* previous = wm->GetFocusWindow();
  wm->SetFocusWindow(w);
  if (w) w->OnSetFocus(previous);
}

bool TWindowScript::StringToClipboard(str text)
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->StringToClipboard(text);
}

void TWindowScript::UpdateWindow()
{
  Invalidate();
}

str TWindowScript::PushModal(str name)
{
  TWindowManager* wm = Manager();
  if (!wm) return str();
  TModalWindow* m = new TModalWindow;
  m->SetName(name);
  wm->PushModal(m);
  // The modal stack has the window from here on. The id text also works as a name for DoPopModal,
  // which helps when several modals share a name.
  return m->GetIdText();
}

void TWindowScript::ClearModalChildren()
{
  TModalWindow* top = static_cast<TModalWindow*>(TopModal());
  if (!top) return;
  // The tasks go first, as an animation task holds a pointer to its window. The modal itself stays
  // on the stack, reset to 0 by 0 at the origin for a new description.
  top->DestroyTasks();
  top->DestroyAllChildren();
  top->SetWindowSize(0, 0);
  top->SetWindowPos(0, 0);
}

int TWindowScript::GetWindowDepth()
{
  int depth = 0;
  // Each modal is a child of the one below, so the chain of parents gives the depth; it is 0
  // without a modal.
  for (TWindow* w = TopModal(); w; w = w->GetParent()) ++depth;
  return depth;
}

void TWindowScript::DoPopModal(str name)
{
  if (TWindowManager* wm = Manager()) wm->PopModal(name);
}

TMessage* TWindowScript::CreateCloseMessage()
{
  TWindow* w = GetCurrentWindow();
  // The id text identifies the current window even when it has no name or shares one.
  return CreateNamedMessage(TMessage::kCloseWindow, w ? w->GetIdText() : str());
}

int TWindowScript::Post(lua_State* L, bool toParent)
{
  TWindowManager* wm = Manager();
  if (!wm || !TMessage::FromLua(L, 1)) return 0;
  // The wrapper belongs to the message queue once posted. An argument that is no message has been
  // turned away above.
  TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L, 1);
  if (toParent)
  {
    TWindow* top = TopModal();
    // The parent of the top modal is the layer beneath it. If there is none, the target is null
    // and the message takes the usual route through the focus window.
    wrapper->SetTarget(top ? top->GetParent() : nullptr);
  }
  wm->PostWindowMessage(wrapper);
  return 0;
}

int TWindowScript::PostMessage(lua_State* L)
{
  return Post(L, false);
}

int TWindowScript::PostMessageToParent(lua_State* L)
{
  return Post(L, true);
}

str TWindowScript::LookupString(str label, str p1, str p2, str p3, str p4, str p5)
{
  // A leading '#' marks literal text: "#Hello" gives "Hello" without a lookup. Without a string
  // table the label itself is returned.
  if (label.length() > 0 && label.c_str()[0] == '#') return label.substr(1);
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, p1, p2, p3, p4, p5) : label;
}

bool TWindowScript::StartMovie(str file, bool translate, bool allowInput)
{
  if (file.length() == 0) return false;
  // A new movie replaces the one before. If it fails to start, mMovie goes back to null, so
  // IsMoviePlaying reports false.
  delete mMovie;
  mMovie = new TFlashHost(file.c_str());
  if (mMovie->Start(false, translate, allowInput)) return true;
  delete mMovie;
  mMovie = nullptr;
  return false;
}

bool TWindowScript::IsMoviePlaying()
{
  return mMovie && mMovie->IsPlaying();
}

void TWindowScript::StopMovie()
{
  // Unlike CloseRequested, this does not resume the coroutine, because it is the script itself
  // that calls here.
  if (!mMovie) return;
  mMovie->Stop();
  delete mMovie;
  mMovie = nullptr;
}

bool TWindowScript::ImageLoaded(str name)
{
  TWindow* w = FindInTopModal(name);
  TImage* image = w ? w->GetCast<TImage>() : nullptr;
  return image && image->GetTexture();
}

void TWindowScript::DestroyWindow(str name)
{
  TWindowManager* wm = Manager();
  TWindow* current = GetCurrentWindow();
  if (!wm || !current) return;
  TWindow* found = nullptr;
  // The search starts at the children, so the current window cannot remove itself.
  for (TWindow* child : current->GetChildren())
    if ((found = child->GetChildWindow(name, -1))) break;
  if (!found || !found->GetParent()) return;
  // Unlinked first, so that the parent no longer holds a pointer when the deletion happens at the
  // next event. Until then, handlers still running in the window can finish.
  found->GetParent()->OrphanChild(found);
  wm->SafeDestroyWindow(found);
}


void TWindowScript::FitToChildren()
{
  if (TWindow* w = GetCurrentWindow()) w->FitToChildren();
}
