// Writer of compiled chunks, in this host's byte order or the other one.
#include <cstring>

#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lundump.h"

// The leading escape byte is what f_parser looks at to choose the loader of compiled chunks over
// the source parser.
#define LUA_SIGNATURE "\033Lua"

namespace {

struct DumpState {
  lua_State *L;
  lua_Chunkwriter writer;
  void *data;
  int swap;    // write in the other byte order
  int status;  // non-zero once the writer refused a block
};

// The first non-zero result of the writer sticks: later blocks are skipped, so the callers above
// need no checks of their own and the status reaches the caller of the dump.
void DumpBlock(const void *b, size_t size, DumpState *D) {
  if (D->status == 0 && size > 0) D->status = (*D->writer)(D->L, b, size, D->data);
}

// Writes n units of unitSize bytes each, reversing each unit when the order differs.
void DumpUnits(const void *b, size_t n, int unitSize, DumpState *D) {
  // Single bytes have no order, so they take the direct path even when swapping.
  if (!D->swap || unitSize == 1) {
    DumpBlock(b, n * unitSize, D);
    return;
  }
  const unsigned char *src = static_cast<const unsigned char *>(b);
  unsigned char buff[512];
  size_t fill = 0;
  for (size_t i = 0; i < n; i++) {
    // Copies the unit from its last byte to its first: 01 02 03 04 is written as 04 03 02 01.
    for (int j = 0; j < unitSize; j++) buff[fill + j] = src[i * unitSize + unitSize - 1 - j];
    fill += unitSize;
    // Flushes when another whole unit would not fit. With 4-byte units the buffer is full after
    // 128 of them, since 512 + 4 > 512.
    if (fill + unitSize > sizeof(buff)) {
      DumpBlock(buff, fill, D);
      fill = 0;
    }
  }
  // Writes the remainder; after an exact fill it is empty and DumpBlock ignores it.
  DumpBlock(buff, fill, D);
}

void DumpByte(int y, DumpState *D) {
  char x = static_cast<char>(y);
  DumpBlock(&x, 1, D);
}

void DumpU32(uint32_t x, DumpState *D) { DumpUnits(&x, 1, 4, D); }

void DumpInt(int x, DumpState *D) { DumpU32(static_cast<uint32_t>(x), D); }

// Goes through a double so that the value takes the 8 bytes announced in the header.
void DumpNumber(lua_Number x, DumpState *D) {
  double d = x;
  DumpUnits(&d, 1, 8, D);
}

void DumpString(const TString *s, DumpState *D) {
  // Size 0 stands for no string at all. An empty string has size 1 because the terminator is
  // counted, so the two stay distinct.
  if (s == nullptr) {
    DumpU32(0, D);
    return;
  }
  size_t size = s->tsv.len + 1;  // with the terminating 0
  DumpU32(static_cast<uint32_t>(size), D);
  DumpBlock(getstr(s), size, D);
}

void DumpWString(const TString *s, DumpState *D) {
  // The length counts 16-bit units, not bytes, and each unit is swapped on its own.
  size_t m = s->tsv.len + 1;
  DumpInt(static_cast<int>(m), D);
  DumpUnits(getwstr(s), m, 2, D);
}

void DumpFunction(const Proto *f, const TString *p, DumpState *D);

void DumpConstants(const Proto *f, DumpState *D) {
  int n = f->sizek;
  DumpInt(n, D);
  for (int i = 0; i < n; i++) {
    const TObject *o = &f->k[i];
    DumpByte(ttype(o), D);
    switch (ttype(o)) {
      case LUA_TNUMBER:
        DumpNumber(nvalue(o), D);
        break;
      case LUA_TSTRING:
        DumpString(tsvalue(o), D);
        break;
      case LUA_TWSTRING:
        DumpWString(tsvalue(o), D);
        break;
      default:
        break;  // nil
    }
  }
  n = f->sizep;
  DumpInt(n, D);
  // Passes its own source down, so that nested functions sharing it store only a size of 0.
  for (int i = 0; i < n; i++) DumpFunction(f->p[i], f->source, D);
}

void DumpFunction(const Proto *f, const TString *p, DumpState *D) {
  DumpString((f->source == p) ? nullptr : f->source, D);
  DumpInt(f->lineDefined, D);
  DumpByte(f->nups, D);
  DumpByte(f->numparams, D);
  DumpByte(f->is_vararg, D);
  DumpByte(f->maxstacksize, D);
  DumpInt(f->sizelineinfo, D);
  DumpUnits(f->lineinfo, static_cast<size_t>(f->sizelineinfo), 4, D);
  DumpInt(f->sizelocvars, D);
  for (int i = 0; i < f->sizelocvars; i++) {
    DumpString(f->locvars[i].varname, D);
    DumpInt(f->locvars[i].startpc, D);
    DumpInt(f->locvars[i].endpc, D);
  }
  DumpInt(f->sizeupvalues, D);
  for (int i = 0; i < f->sizeupvalues; i++) DumpString(f->upvalues[i], D);
  DumpConstants(f, D);
  DumpInt(f->sizecode, D);
  // Machine variants are written as the instructions they stand for.
  Instruction buff[128];
  // Works in batches of 128: 300 instructions go out as 128, 128 and 44. Only the copy in i is
  // changed, so the prototype stays runnable as it is.
  for (int pc = 0; pc < f->sizecode;) {
    int n = 0;
    for (; n < 128 && pc < f->sizecode; n++, pc++) {
      Instruction i = f->code[pc];
      SET_OPCODE(i, GET_OPCODE(i));
      buff[n] = i;
    }
    DumpUnits(buff, static_cast<size_t>(n), 4, D);
  }
}

// The sizes are single bytes and read the same in either order; only the test number at the end
// depends on the swap.
void DumpHeader(int endianness, DumpState *D) {
  DumpBlock(LUA_SIGNATURE, 4, D);
  DumpByte(VERSION, D);
  DumpByte(endianness, D);
  DumpByte(4, D);  // int
  DumpByte(4, D);  // size_t
  DumpByte(4, D);  // Instruction
  DumpByte(SIZE_OP, D);
  DumpByte(SIZE_A, D);
  DumpByte(SIZE_B, D);
  DumpByte(SIZE_C, D);
  DumpByte(8, D);  // number
  DumpNumber(TEST_NUMBER, D);
}

}  // namespace

int luaU_dumpendian(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data,
                    int endianness) {
  DumpState D;
  D.L = L;
  D.writer = w;
  D.data = data;
  // Reduces any non-zero request to 1 before it is compared with the host's order.
  endianness = endianness ? 1 : 0;
  D.swap = (endianness != luaU_endianness());
  D.status = 0;
  DumpHeader(endianness, &D);
  DumpFunction(Main, nullptr, &D);
  return D.status;
}

int luaU_dump(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data) {
  return luaU_dumpendian(L, Main, w, data, luaU_endianness());
}
