#ifndef VANTORA_VANTORAHANDLER_H
#define VANTORA_VANTORAHANDLER_H

#include <map>
#include <memory>
#include <string>

#include "core/app/gamestatehandler.h"
#include "oslayer.h"
#include "sessionlog.h"
#include "statusblock.h"

// Parser state of the command stream.
enum EBlockState { kIdle = 0, kSession = 1, kStatus = 2, kElapsed = 3, kSkip = 4 };

// The session recorder as the host's game-state channel sees it: commands
// open and fill record blocks, other states feed timers, and the end of the
// handler writes the session line, the play time and the hardware report.
class TVantoraHandler : public TGameStateHandler
{
public:
  explicit TVantoraHandler(std::unique_ptr<TOsLayer> os);
  ~TVantoraHandler() override;

  TVantoraHandler(const TVantoraHandler&) = delete;
  TVantoraHandler& operator=(const TVantoraHandler&) = delete;

  bool OnSetState(const char* key, const char* value) override;
  const char* OnGetState(const char* key, const char* value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QueryReserved() override;

  // The key when it is not consumed, an empty text when it is.
  std::string DispatchCommand(const std::string& key, const std::string& value);
  // Writes every elapsed block whose minute mark the play time has reached.
  void CheckElapsedBlocks();
  void LogError(const std::string& message);

  EBlockState GetBlockState() const { return mBlockState; }
  bool IsActive() const { return mActive; }
  TSessionLog& GetSessionLog() { return mSessionLog; }
  size_t GetElapsedBlockCount() const { return mElapsedBlocks.size(); }

  // The newest handler still alive, null when none is.
  static TVantoraHandler* GetLiveHandler();
  // Deletes every handler still alive, newest first: the module's unload hook.
  static void DeleteLiveHandlers();

private:
  std::string ProcessCommand(const std::string& key, const std::string& value);
  std::string ProcessSkip(const std::string& key);
  std::string ProcessBlock(const std::string& key, const std::string& value);
  void Unlink();

  std::unique_ptr<TOsLayer> mOs;  // outlives the log, which reads its clock
  TSessionLog mSessionLog;
  EBlockState mBlockState;
  bool mActive;
  TStatusBlock* mCurrentBlock;
  TStatusBlock mSessionBlock;
  std::map<unsigned, TStatusBlock> mElapsedBlocks;
  TStatusBlock mSkipBlock;
  std::unique_ptr<TStatusBlock> mStatusBlock;  // the open status block, if any
  TVantoraHandler* mOlderLive;
};

#endif
