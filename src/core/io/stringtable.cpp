/*
 * Builds a map from label to text out of spreadsheet rows, then answers lookups by expanding
 * percent escapes. MergeStringTable reads the file, inflates a ZXML block, lets CheckStringData
 * log faults and passes the bytes to MergeStringData whatever that check found. GetString walks
 * the stored text and leaves each escape to Escape; one failing escape turns the whole result into
 * the placeholder.
 */
#include "core/io/stringtable.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "core/base/log.h"

namespace {

const char* Find(const char* from, const char* end, const char* needle)
{
  // The needles are tag starts without a closing bracket, so tags with attributes match too.
  size_t n = strlen(needle);
  if (from >= end || static_cast<size_t>(end - from) < n)
    return nullptr;
  return static_cast<const char*>(memmem(from, static_cast<size_t>(end - from), needle, n));
}

// One "<Data" cell of a row: its decoded value, and where scanning goes on.
enum TCell
{
  kNoCell,
  kCell,
  kBrokenCell
};

TCell ReadCell(const char* from, const char* end, str* value, const char** next)
{
  const char* tag = Find(from, end, "<Data");
  if (!tag)
    return kNoCell;
  const char* open = static_cast<const char*>(memchr(tag, '>', static_cast<size_t>(end - tag)));
  if (!open)
    return kBrokenCell;
  const char* start = open + 1;
  // The value runs to the next '<', whatever tag that opens; a limit reached first makes the cell
  // broken.
  const char* stop = static_cast<const char*>(memchr(start, '<', static_cast<size_t>(end - start)));
  if (!stop)
    return kBrokenCell;
  int length = static_cast<int>(stop - start);
  *value = str(start, static_cast<unsigned>(length));
  bool escaped = false;
  removeXMLEscapeChars(*value, &length, &escaped);
  *next = stop;
  return kCell;
}

}  // namespace

bool TStringTable::LoadStringTable(str fileName)
{
  mTable.clear();
  return MergeStringTable(fileName);
}

bool TStringTable::MergeStringTable(str fileName)
{
  TFile* f = hb_open(fileName.c_str(), kFileRead);
  if (!f)
    return false;
  long size = f->Size();
  if (size < 0)
    size = 0;
  std::vector<char> data(static_cast<size_t>(size) + 1);
  unsigned long got = size > 0 ? f->Read(data.data(), static_cast<unsigned long>(size)) : 0;
  hb_close(f);

  if (got >= 4 && memcmp(data.data(), "ZXML", 4) == 0)
  {
    std::vector<char> plain;
    if (!hbInflateZXML(data.data(), got, &plain))
    {
      WriteDbg("String table %s is damaged; nothing merged", fileName.c_str());
      // A damaged block still returns true, since the file did open; the table stays as it was.
      return true;
    }
    CheckStringData(fileName, plain.data(), plain.size());
    MergeStringData(plain.data(), plain.size());
    return true;
  }
  CheckStringData(fileName, data.data(), got);
  MergeStringData(data.data(), got);
  return true;
}

void TStringTable::CheckStringData(const str& fileName, const char* data, unsigned long length)
{
  // Otherwise a slip in the file shows only as "Missing string" lines, one per label.
  unsigned long text = strnlen(data, length);
  str problem = hbXmlProblem(data, text);
  if (problem.length() > 0)
    WriteDbg("String table %s: %s; read as far as it goes", fileName.c_str(), problem.c_str());
  else if (text > 0 && !Find(data, data + text, "<Row"))
    WriteDbg("String table %s holds no rows", fileName.c_str());
}

void TStringTable::MergeStringData(const char* data, unsigned long length)
{
  if (!data)
    return;
  // The table is scanned as text: it ends at the first NUL.
  const char* end = data + strnlen(data, length);
  const char* row = Find(data, end, "<Row");
  while (row)
  {
    // The search starts past the four characters of this row's own tag. Its result also bounds the
    // cells, so a row with one cell cannot take its text from the row below.
    const char* rowEnd = Find(row + 4, end, "<Row");
    const char* limit = rowEnd ? rowEnd : end;
    str label, text;
    const char* next = nullptr;
    if (ReadCell(row, limit, &label, &next) == kCell)
    {
      TCell second = ReadCell(next, limit, &text, &next);
      if (second == kNoCell)
        text = str();
      if (second != kBrokenCell)
        mTable[label] = text;
    }
    row = rowEnd;
  }
}

str TStringTable::GetString(str label, str p1, str p2, str p3, str p4, str p5)
{
  str args[5] = {p1, p2, p3, p4, p5};
  return GetString(label, 5, args);
}

// Appends what one escape stands for; false makes the caller give up the whole string. Digits pick
// an argument, any other name is a label. Inserted text is not expanded again, so labels that
// refer to each other cannot loop.
bool TStringTable::Escape(const char* name, unsigned length, unsigned count, str* args, str* out)
{
  if (length == 0)
  {
    *out += '%';
    return true;
  }
  bool digits = true;
  for (unsigned i = 0; i < length && digits; ++i)
    digits = name[i] >= '0' && name[i] <= '9';
  if (digits)
  {
    unsigned long n = 0;
    // Stopping once n passes count keeps long digit runs from overflowing: with count 5, "123"
    // ends at 12 and is refused.
    for (unsigned i = 0; i < length && n <= count; ++i)
      n = n * 10 + static_cast<unsigned long>(name[i] - '0');
    if (n < 1 || n > count || !args)
      return false;
    const char* a = args[n - 1].c_str();
    size_t alen = strlen(a);
    // An argument that starts with a percent sign is itself an escape: "%%" gives one sign,
    // "%NAME%" the text of NAME, and other forms fail.
    if (a[0] != '%')
    {
      *out += args[n - 1];
      return true;
    }
    if (strcmp(a, "%%") == 0)
    {
      *out += '%';
      return true;
    }
    if (alen > 2 && a[alen - 1] == '%')
    {
      auto it = mTable.find(str(a + 1, static_cast<unsigned>(alen - 2)));
      if (it == mTable.end())
        return false;
      *out += it->second;
      return true;
    }
    return false;
  }
  auto it = mTable.find(str(name, length));
  if (it == mTable.end())
    return false;
  *out += it->second;
  return true;
}

str TStringTable::GetString(str label, unsigned count, str* args)
{
  auto it = mTable.find(label);
  bool ok = it != mTable.end();
  str out;
  if (ok)
  {
    const char* text = it->second.c_str();
    size_t n = strlen(text);
    size_t i = 0;
    while (ok && i < n)
    {
      // For "Hi %1%!" the run "Hi " is copied, Escape gets the name "1", i moves to 6, and the
      // last run "!" ends the loop.
      const char* pct = static_cast<const char*>(memchr(text + i, '%', n - i));
      size_t run = pct ? static_cast<size_t>(pct - text) - i : n - i;
      if (run)
      {
        out.overlay(-1, text + i, static_cast<unsigned>(run), true);
        i += run;
      }
      if (!pct)
        break;
      const char* name = pct + 1;
      size_t rest = n - (static_cast<size_t>(name - text));
      const char* close = static_cast<const char*>(memchr(name, '%', rest));
      if (close)
      {
        ok = Escape(name, static_cast<unsigned>(close - name), count, args, &out);
        i = static_cast<size_t>(close - text) + 1;
      }
      else
      {
        // Everything after the lone sign counts as the name. In "100%" nothing follows, so Escape
        // adds a plain percent sign and the text comes out whole.
        WriteDbg("Non-matched percent (%%) escape found in string %s, '%s'", label.c_str(), text);
        ok = Escape(name, static_cast<unsigned>(rest), count, args, &out);
        if (ok && rest)
          out.overlay(-1, name, static_cast<unsigned>(rest), true);
        i = n;
      }
    }
  }
  if (!ok)
  {
    WriteDbg(" ##### : Missing string for label '%s'", label.c_str());
    return str("#####");
  }
  return out;
}

void TStringTable::GetFlashStrings(std::list<str>& labels)
{
  bool any = false;
  for (const auto& entry : mTable)
  {
    if (strncmp(entry.first.c_str(), "FLASH_", 6) == 0)
    {
      labels.push_back(entry.first);
      any = true;
    }
  }
  if (any)
    return;
  for (const auto& entry : mTable)
  {
    int a = 0, b = 0;
    int got = sscanf(entry.first.c_str(), "flash%2d_%2d", &a, &b);
    // One number is enough, so "flash7" passes as well as "flash12_03". EOF means the label ended
    // before the first number, as "flash" does.
    if (got >= 1 || got == EOF)
      labels.push_back(entry.first);
  }
}
