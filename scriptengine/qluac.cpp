// qluac: compiles dialect scripts to chunks and lists their code.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lfunc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lprint.h"
#include "lstate.h"
#include "lstring.h"
#include "lua.h"
#include "lundump.h"

namespace {

const char *gProgName = "qluac";

struct TOptions {
  bool mList = false;
  bool mParseOnly = false;
  bool mStrip = false;
  int mEndianness = -1;  // -1 this host's order
  const char *mOutput = "luac.out";
  std::vector<const char *> mFiles;
};

void Usage(const char *message) {
  if (message) std::fprintf(stderr, "%s: %s\n", gProgName, message);
  std::fprintf(stderr,
               "usage: %s [options] [filenames]. Available options are:\n"
               "  -        process stdin\n"
               "  -l       list\n"
               "  -o name  output to file `name' (default is \"luac.out\")\n"
               "  -p       parse only\n"
               "  -s       strip debug information\n"
               "  -b       write a big-endian chunk\n"
               "  -L       write a little-endian chunk\n"
               "  -v       show version information\n"
               "  --       stop handling options\n",
               gProgName);
  std::exit(EXIT_FAILURE);
}

bool ParseArgs(int argc, char **argv, TOptions &opt) {
  int i = 1;
  for (; i < argc; i++) {
    const char *a = argv[i];
    // Options end at the first plain name, so in `a.lua -l' the `-l' counts as a second file name.
    if (a[0] != '-' || a[1] == 0) break;  // a file name, or `-' for stdin
    if (std::strcmp(a, "--") == 0) {
      ++i;
      break;
    }
    if (std::strcmp(a, "-l") == 0) {
      opt.mList = true;
    } else if (std::strcmp(a, "-o") == 0) {
      // Usage exits the process, so the read of argv[i] below stays in range.
      if (++i >= argc) Usage("`-o' needs argument");
      opt.mOutput = argv[i];
    } else if (std::strcmp(a, "-p") == 0) {
      opt.mParseOnly = true;
    } else if (std::strcmp(a, "-s") == 0) {
      opt.mStrip = true;
    } else if (std::strcmp(a, "-b") == 0) {
      opt.mEndianness = 0;
    } else if (std::strcmp(a, "-L") == 0) {
      opt.mEndianness = 1;
    } else if (std::strcmp(a, "-v") == 0) {
      std::printf("%s (dialect chunks)\n", LUA_VERSION);
      // Alone, -v is a complete request. Together with other arguments parsing goes on, and an
      // input file is still required.
      if (argc == 2) std::exit(EXIT_SUCCESS);
    } else {
      Usage(("unrecognized option `" + std::string(a) + "'").c_str());
    }
  }
  for (; i < argc; i++) opt.mFiles.push_back(argv[i]);
  return !opt.mFiles.empty();
}

struct TSource {
  std::vector<char> mBytes;
  bool mDone = false;
};

// Hands the whole file over as one block, then reports the end with a null block of size 0. An
// empty file reports the end at once. The block points into the vector, so the TSource must
// outlive the lua_load call that reads it.
const char *ReadSource(lua_State *, void *ud, size_t *size) {
  TSource *s = static_cast<TSource *>(ud);
  if (s->mDone || s->mBytes.empty()) {
    *size = 0;
    return nullptr;
  }
  s->mDone = true;
  *size = s->mBytes.size();
  return s->mBytes.data();
}

bool ReadFile(const char *name, std::vector<char> &bytes) {
  FILE *f = (std::strcmp(name, "-") == 0) ? stdin : std::fopen(name, "rb");
  if (!f) return false;
  char buff[4096];
  size_t n;
  while ((n = std::fread(buff, 1, sizeof(buff), f)) > 0) bytes.insert(bytes.end(), buff, buff + n);
  // A zero from fread means either end of file or an error. ferror tells them apart and has to be
  // asked before the stream is closed.
  bool ok = !std::ferror(f);
  if (f != stdin) std::fclose(f);
  return ok;
}

// i is a negative offset from the stack top, -1 being the last file loaded. The slot must hold a
// Lua function, as nothing is checked here.
Proto *ToProto(lua_State *L, int i) { return clvalue(L->top + i)->l.p; }

// One main function that runs each file's chunk in turn.
Proto *Combine(lua_State *L, int n) {
  // A single file needs no wrapper; its own main function is written out.
  if (n == 1) return ToProto(L, -1);
  Proto *f = luaF_newproto(L);
  f->source = luaS_newliteral(L, "=(luac)");
  f->maxstacksize = 1;
  // Two instructions per file, closure and call, plus the final return: three files give 7.
  int pc = 2 * n + 1;
  f->code = luaM_newvector(L, pc, Instruction);
  f->sizecode = pc;
  f->p = luaM_newvector(L, n, Proto *);
  f->sizep = n;
  pc = 0;
  for (int i = 0; i < n; i++) {
    // The functions lie on the stack in load order. With n = 3, i = 0 reads top - 3, the first
    // file, so the chunks run in command line order.
    f->p[i] = ToProto(L, i - n);
    f->code[pc++] = CREATE_ABx(OP_CLOSURE, 0, i);
    // B = 1 means no arguments and C = 1 no results, so register 0 is free again for the next
    // closure. That is why a maxstacksize of 1 is enough.
    f->code[pc++] = CREATE_ABC(OP_CALL, 0, 1, 1);
  }
  f->code[pc++] = CREATE_ABC(OP_RETURN, 0, 1, 0);
  return f;
}

// Drops line numbers, local names and upvalue names here and in the nested functions. The arrays
// are freed before their sizes are zeroed because luaM_freearray is given the old size.
void Strip(lua_State *L, Proto *f) {
  luaM_freearray(L, f->lineinfo, f->sizelineinfo, int);
  f->lineinfo = nullptr;
  f->sizelineinfo = 0;
  luaM_freearray(L, f->locvars, f->sizelocvars, LocVar);
  f->locvars = nullptr;
  f->sizelocvars = 0;
  luaM_freearray(L, f->upvalues, f->sizeupvalues, TString *);
  f->upvalues = nullptr;
  f->sizeupvalues = 0;
  f->source = luaS_newliteral(L, "=(none)");
  for (int i = 0; i < f->sizep; i++) Strip(L, f->p[i]);
}

// Writes the block as one item, so a partial write counts as 0 items and returns 1, the failure
// value.
int WriteChunk(lua_State *, const void *p, size_t size, void *ud) {
  return std::fwrite(p, size, 1, static_cast<FILE *>(ud)) != 1;
}

int Run(lua_State *L, const TOptions &opt) {
  int n = static_cast<int>(opt.mFiles.size());
  // The loaded functions stay on the stack until Combine picks them up, one slot per file.
  if (!lua_checkstack(L, n)) {
    std::fprintf(stderr, "%s: too many input files\n", gProgName);
    return EXIT_FAILURE;
  }
  for (const char *name : opt.mFiles) {
    TSource src;
    if (!ReadFile(name, src.mBytes)) {
      std::fprintf(stderr, "%s: cannot read %s: %s\n", gProgName, name, std::strerror(errno));
      return EXIT_FAILURE;
    }
    // By Lua convention `@' marks a file name and `=' a text shown as it is in messages.
    std::string chunkname = (std::strcmp(name, "-") == 0) ? "=stdin" : "@" + std::string(name);
    if (lua_load(L, ReadSource, &src, chunkname.c_str()) != 0) {
      std::fprintf(stderr, "%s: %s\n", gProgName, lua_tostring(L, -1));
      return EXIT_FAILURE;
    }
  }
  Proto *f = Combine(L, n);
  // Listing comes before Strip, so it can still show the debug information that -s removes from
  // the output.
  if (opt.mList) std::fputs(luaU_listing(f, true).c_str(), stdout);
  // Leaving before fopen keeps -p from truncating an existing output file.
  if (opt.mParseOnly) return EXIT_SUCCESS;
  FILE *out = std::fopen(opt.mOutput, "wb");
  if (!out) {
    std::fprintf(stderr, "%s: cannot open %s: %s\n", gProgName, opt.mOutput, std::strerror(errno));
    return EXIT_FAILURE;
  }
  if (opt.mStrip) Strip(L, f);
  int endianness = opt.mEndianness < 0 ? luaU_endianness() : opt.mEndianness;
  int status = luaU_dumpendian(L, f, WriteChunk, out, endianness);
  // fclose stands first so that the file is closed even when the dump failed. Its result counts
  // too, since buffered data may fail to reach the disk only at that point.
  if (std::fclose(out) != 0 || status != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", gProgName, opt.mOutput);
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char **argv) {
  if (argv[0] && argv[0][0]) gProgName = argv[0];
  TOptions opt;
  if (!ParseArgs(argc, argv, opt)) Usage("no input files given");
  lua_State *L = lua_open();
  if (!L) {
    std::fprintf(stderr, "%s: not enough memory for state\n", gProgName);
    return EXIT_FAILURE;
  }
  // Run may return early with functions or an error message still on the stack; lua_close releases
  // them together with the state.
  int status = Run(L, opt);
  lua_close(L);
  return status;
}
