#ifndef QUILLON_SYS_FOLDERS_H
#define QUILLON_SYS_FOLDERS_H

#include <functional>
#include <string>

namespace sys {

// The three folders the program keeps files in. Paths carry no trailing '/';
// an empty path means the folder is not available.
class TFolders
{
public:
  virtual ~TFolders() {}
  // The user's own data folder of the application, made (private to the user) when missing.
  virtual std::string UserFolder(const std::string& app) = 0;
  // The machine-wide data folder of the application: only one that already exists.
  virtual std::string CommonFolder(const std::string& app) = 0;
  // The user's desktop, when there is one.
  virtual std::string DesktopFolder() = 0;
};

// The XDG base-directory and user-directory rules. The environment is read through
// a function so tests can give one of their own.
class TXdgFolders : public TFolders
{
public:
  using TEnvironment = std::function<std::string(const char* name)>;

  // A null environment reads the process's own.
  explicit TXdgFolders(TEnvironment env = nullptr);

  std::string UserFolder(const std::string& app) override;
  std::string CommonFolder(const std::string& app) override;
  std::string DesktopFolder() override;

private:
  std::string Env(const char* name) const;

  TEnvironment mEnv;
};

// Fixed answers and no disk access, for runs without a user account to write to.
class TFixedFolders : public TFolders
{
public:
  TFixedFolders(std::string user = "", std::string common = "", std::string desktop = "")
    : mUser(std::move(user)), mCommon(std::move(common)), mDesktop(std::move(desktop))
  {
  }
  std::string UserFolder(const std::string&) override { return mUser; }
  std::string CommonFolder(const std::string&) override { return mCommon; }
  std::string DesktopFolder() override { return mDesktop; }

private:
  std::string mUser, mCommon, mDesktop;
};

// True when the path names an existing folder.
bool IsFolder(const std::string& path);
// Makes the folder and any missing parents with the given mode; true when it exists after.
bool MakeFolders(const std::string& path, unsigned mode);
// The process's working folder; false when it cannot be changed.
bool SetWorkingFolder(const std::string& path);

}  // namespace sys

#endif
