#ifndef QUILLON_TESTS_MAC_HISCORESERVER_H
#define QUILLON_TESTS_MAC_HISCORESERVER_H

// Starts the local hiscore test server (tests/mac/hiscoreserver.py) on 127.0.0.1 and
// stops it again; the port is the one the server found free.

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class THiscoreTestServer
{
public:
  THiscoreTestServer() = default;
  ~THiscoreTestServer() { Stop(); }

  // False when the server did not report its port in time. certOut: with tls, where the
  // server writes its self-signed certificate before it reports the port.
  bool Start(const std::string& key, bool tls = false, double slowSeconds = 5.0,
             const std::string& certOut = std::string())
  {
    // The tests talk to 127.0.0.1 only; a proxy from the environment must not get in between.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    int out[2];
    if (pipe(out) != 0) return false;
    std::string script = std::string(QUILLON_SOURCE_DIR) + "/tests/mac/hiscoreserver.py";
    std::string slow = std::to_string(slowSeconds);
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    mPid = fork();
    if (mPid == 0)
    {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      std::vector<const char*> argv = {python, script.c_str(), "--key", key.c_str(), "--slow",
                                       slow.c_str()};
      if (tls) argv.push_back("--tls");
      if (tls && !certOut.empty())
      {
        argv.push_back("--cert-out");
        argv.push_back(certOut.c_str());
      }
      argv.push_back(nullptr);
      execvp(python, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(out[1]);
    if (mPid < 0)
    {
      close(out[0]);
      return false;
    }
    std::string line;
    struct pollfd p = {out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0)
    {
      char buf[64];
      ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, size_t(n));
    }
    close(out[0]);
    if (line.compare(0, 5, "PORT ") != 0) return false;
    mPort = atoi(line.c_str() + 5);
    return mPort > 0;
  }

  void Stop()
  {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
  }

  int Port() const { return mPort; }
  // The base address, e.g. http://127.0.0.1:4711
  std::string Base(bool tls = false) const
  {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(mPort);
  }
  // The service address of a mode ("" for the well-behaved one).
  std::string Service(const std::string& mode = "", bool tls = false) const
  {
    return Base(tls) + (mode.empty() ? "" : "/" + mode) + "/go/hiscore";
  }

private:
  pid_t mPid = -1;
  int mPort = 0;
};

#endif
