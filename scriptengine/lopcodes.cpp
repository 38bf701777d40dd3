// Opcode names and operand modes.
#include "lopcodes.h"

const char *const luaP_opnames[NUM_OPCODES] = {
    "MOVE",     "LOADK",   "LOADBOOL", "LOADNIL",  "GETUPVAL", "GETGLOBAL", "GETTABLE", "SETGLOBAL",
    "SETUPVAL", "SETTABLE", "NEWTABLE", "SELF",    "ADD",      "SUB",       "MUL",      "DIV",
    "BAND",     "BOR",     "SHL",      "SHR",      "POW",      "UNM",       "NOT",      "CONCAT",
    "JMP",      "EQ",      "LT",       "LE",       "TEST",     "CALL",      "TAILCALL", "RETURN",
    "FORLOOP",  "TFORLOOP", "TFORPREP", "SETLIST", "SETLISTO", "CLOSE",     "CLOSURE"};

namespace {
constexpr unsigned char Mode(int t, int k, int a, int c, int b, int breg, OpMode m) {
  return static_cast<unsigned char>((t << OpModeT) | (k << OpModeK) | (a << OpModesetA) |
                                    (c << OpModeCrk) | (b << OpModeBrk) | (breg << OpModeBreg) |
                                    m);
}
}  // namespace

// Columns: test, Bx constant, sets A, C is RK, B is RK, B is a register, format.
const unsigned char luaP_opmodes[NUM_OPCODES] = {
    Mode(0, 0, 1, 0, 0, 1, iABC),   // MOVE
    Mode(0, 1, 1, 0, 0, 0, iABx),   // LOADK
    Mode(0, 0, 1, 0, 0, 0, iABC),   // LOADBOOL
    Mode(0, 0, 1, 0, 0, 1, iABC),   // LOADNIL
    Mode(0, 0, 1, 0, 0, 0, iABC),   // GETUPVAL
    Mode(0, 1, 1, 0, 0, 0, iABx),   // GETGLOBAL
    Mode(0, 0, 1, 1, 0, 1, iABC),   // GETTABLE
    Mode(0, 1, 0, 0, 0, 0, iABx),   // SETGLOBAL
    Mode(0, 0, 0, 0, 0, 0, iABC),   // SETUPVAL
    Mode(0, 0, 0, 1, 1, 0, iABC),   // SETTABLE
    Mode(0, 0, 1, 0, 0, 0, iABC),   // NEWTABLE
    Mode(0, 0, 1, 1, 0, 1, iABC),   // SELF
    Mode(0, 0, 1, 1, 1, 0, iABC),   // ADD
    Mode(0, 0, 1, 1, 1, 0, iABC),   // SUB
    Mode(0, 0, 1, 1, 1, 0, iABC),   // MUL
    Mode(0, 0, 1, 1, 1, 0, iABC),   // DIV
    Mode(0, 0, 1, 1, 1, 0, iABC),   // BAND
    Mode(0, 0, 1, 1, 1, 0, iABC),   // BOR
    Mode(0, 0, 1, 1, 1, 0, iABC),   // SHL
    Mode(0, 0, 1, 1, 1, 0, iABC),   // SHR
    Mode(0, 0, 1, 1, 1, 0, iABC),   // POW
    Mode(0, 0, 1, 0, 0, 1, iABC),   // UNM
    Mode(0, 0, 1, 0, 0, 1, iABC),   // NOT
    Mode(0, 0, 1, 1, 0, 1, iABC),   // CONCAT
    Mode(0, 0, 0, 0, 0, 0, iAsBx),  // JMP
    Mode(1, 0, 0, 1, 1, 0, iABC),   // EQ
    Mode(1, 0, 0, 1, 1, 0, iABC),   // LT
    Mode(1, 0, 0, 1, 1, 0, iABC),   // LE
    Mode(1, 0, 1, 0, 0, 1, iABC),   // TEST
    Mode(0, 0, 0, 0, 0, 0, iABC),   // CALL
    Mode(0, 0, 0, 0, 0, 0, iABC),   // TAILCALL
    Mode(0, 0, 0, 0, 0, 0, iABC),   // RETURN
    Mode(0, 0, 0, 0, 0, 0, iAsBx),  // FORLOOP
    Mode(1, 0, 0, 0, 0, 0, iABC),   // TFORLOOP
    Mode(0, 0, 0, 0, 0, 0, iAsBx),  // TFORPREP
    Mode(0, 0, 0, 0, 0, 0, iABx),   // SETLIST
    Mode(0, 0, 0, 0, 0, 0, iABx),   // SETLISTO
    Mode(0, 0, 0, 0, 0, 0, iABC),   // CLOSE
    Mode(0, 0, 1, 0, 0, 0, iABx)    // CLOSURE
};

namespace {
constexpr TBaseOps MakeBaseOps() {
  TBaseOps t{};
  for (int i = 0; i < NUM_VMOPCODES; i++) t.mOp[i] = static_cast<unsigned char>(i);
  t.mOp[OP_ADD_RR] = t.mOp[OP_ADD_RN] = OP_ADD;
  t.mOp[OP_SUB_RR] = t.mOp[OP_SUB_RN] = OP_SUB;
  t.mOp[OP_MUL_RR] = t.mOp[OP_MUL_RN] = OP_MUL;
  t.mOp[OP_DIV_RR] = t.mOp[OP_DIV_RN] = OP_DIV;
  t.mOp[OP_LT_RR] = t.mOp[OP_LT_RN] = t.mOp[OP_LT_NR] = OP_LT;
  t.mOp[OP_LE_RR] = t.mOp[OP_LE_RN] = t.mOp[OP_LE_NR] = OP_LE;
  t.mOp[OP_EQ_RR] = t.mOp[OP_EQ_RK] = OP_EQ;
  t.mOp[OP_GETTABLE_R] = t.mOp[OP_GETTABLE_S] = OP_GETTABLE;
  t.mOp[OP_SETTABLE_R] = t.mOp[OP_SETTABLE_S] = OP_SETTABLE;
  t.mOp[OP_SELF_S] = OP_SELF;
  return t;
}
}  // namespace

constexpr TBaseOps luaP_baseops = MakeBaseOps();
