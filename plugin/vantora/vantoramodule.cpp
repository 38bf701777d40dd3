// The module's boundary: two plain exports and the unload hook.
#include <memory>
#include <new>

#include "posixoslayer.h"
#include "vantorahandler.h"

extern "C" __attribute__((visibility("default"))) TGameStateHandler* CreateHandler()
{
  std::unique_ptr<TOsLayer> os(new (std::nothrow) TPosixOsLayer());
  if (!os) return nullptr;
  return new (std::nothrow) TVantoraHandler(std::move(os));
}

extern "C" __attribute__((visibility("default"))) void DestroyHandler(TGameStateHandler* handler)
{
  delete handler;
}

// Runs when the module is unloaded (and at process exit, after the host's own
// statics are gone): a handler the host never destroyed still writes its
// end-of-session records.
__attribute__((destructor)) static void UnloadModule()
{
  TVantoraHandler::DeleteLiveHandlers();
}
