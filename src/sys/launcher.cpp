/*
 * Checks web addresses and passes accepted ones to xdg-open in a separate process, which the
 * caller does not wait for.
 */
#include "sys/launcher.h"

#include <cerrno>
#include <strings.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sys {

bool IsWebAddress(const std::string& url)
{
  size_t rest = 0;
  if (strncasecmp(url.c_str(), "http://", 7) == 0)
    rest = 7;
  else if (strncasecmp(url.c_str(), "https://", 8) == 0)
    rest = 8;
  else
    return false;
  if (url.size() == rest) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

bool OpenWebAddress(const std::string& url)
{
  if (!IsWebAddress(url)) return false;
  // The opener's process is left to init, so no child of ours lingers as a zombie.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0)
  {
    if (fork() == 0)
    {
      const char* argv[] = {"xdg-open", url.c_str(), nullptr};
      execvp(argv[0], const_cast<char* const*>(argv));
      // _exit skips the exit handlers and stream buffers copied from the parent, which would
      // otherwise run or be written twice.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return true;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sys
