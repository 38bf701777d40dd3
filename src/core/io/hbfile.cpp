/*
 * Gives C-style callers plain functions over heap-allocated TFile handles: hb_open returns one
 * only for a name that opened, hb_close must be called to free it, and the functions between
 * tolerate a null handle.
 */
#include "core/io/file.h"

// The flat file functions over TFile handles.

TFile* hb_open(const char* name, int mode)
{
  if (!name || mode < kFileRead || mode > kFileAppendText) return nullptr;
  TFile* f = new TFile;
  if (!f->Open(name, (eFileMode)mode))
  {
    delete f;
    return nullptr;
  }
  return f;
}

void hb_close(TFile* f)
{
  if (!f) return;
  f->Close();
  delete f;
}

int hb_read(TFile* f, void* buffer, int count)
{
  if (!f || !buffer || count <= 0) return 0;
  return (int)f->Read(buffer, (unsigned long)count);
}

int hb_write(TFile* f, const void* data, int count)
{
  if (!f || !data || count <= 0) return 0;
  return (int)f->Write(data, (unsigned long)count);
}

int hb_seek(TFile* f, long offset, int origin)
{
  if (f) f->Seek(offset, (eFileSeek)origin);
  return 0;
}

long hb_tell(TFile* f)
{
  return f ? f->Tell() : -1;
}

int hb_getc(TFile* f)
{
  if (!f || f->AtEOF()) return -1;
  unsigned char c;
  if (f->Read(&c, 1) != 1) return -1;
  return c;
}

void hb_ungetc(TFile* f)
{
  if (f) f->Unget();
}

char* hb_gets(TFile* f, char* buffer, int size)
{
  if (!buffer || size < 1) return nullptr;
  int stored = 0;
  bool open = f && f->IsOpen();
  while (open && stored < size - 1)
  {
    unsigned char c;
    if (f->Read(&c, 1) != 1) break;
    buffer[stored++] = (char)c;
    // Either character ends a line, so "a\r\n" read in binary mode comes back as "a\r" and then
    // "\n".
    if (c == '\n' || c == '\r') break;
  }
  // The buffer is terminated before the null returns below, so it holds a valid, possibly empty,
  // string even then.
  buffer[stored] = 0;
  if (!open) return nullptr;
  // A last line without a line end still counts as a line.
  if (stored == 0 && f->AtEOF()) return nullptr;
  return buffer + stored;
}

int hb_eof(TFile* f)
{
  return (!f || f->AtEOF()) ? 1 : 0;
}

int hb_error(TFile* f)
{
  return (!f || !f->IsOpen()) ? 1 : 0;
}
