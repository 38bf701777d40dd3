/*
 * Turns XML text into a tree of TXmlNode, or only looks for faults in it. ParseFile hands its
 * bytes to ParseString, which passes plain text to Parse. There a TXmlReader pulls characters from
 * one of two source adapters, NextToken cuts them into tokens, and Document and Tag report what
 * they read through the nodes' virtual On... methods, which by default build the tree. The reader
 * keeps the current token in fields that each Next overwrites. Only the first fault is recorded,
 * and only when the caller passes a problem string.
 */
#include "core/io/xmlnode.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/io/file.h"
#include "core/io/getchar.h"
#include "core/base/log.h"

namespace {

bool IsWhite(int c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EndsBareToken(int c)
{
  return IsWhite(c) || c == '<' || c == '>' || c == '=';
}

int ExtraBytes(int lead)
{
  // These are UTF-8 lead bytes: 0xC3 announces one more byte, 0xE2 two and 0xF0 three. A stray
  // continuation byte, below 0xC0, counts as a character of its own.
  return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
}

// One character: a byte from 0xC0 up brings its continuation bytes, unread.
template <class Src>
int ReadChar(Src& s, char* out)
{
  // Returns the number of bytes put in out, at most 4, or 0 at the end of input; text cut off
  // inside a character gives the bytes that are there.
  int c = s.Get();
  if (c < 0)
    return 0;
  out[0] = static_cast<char>(c);
  int extra = ExtraBytes(c);
  int n = 1;
  while (extra-- > 0)
  {
    int d = s.Get();
    if (d < 0)
      break;
    out[n++] = static_cast<char>(d);
  }
  return n;
}

// A source adapter for any TGetChar.
struct TVirtualSource
{
  TGetChar* src;
  // A character source does not tell where it stands.
  int Line() const { return 0; }
  int Get() { return src->DoGetChar(); }
  void Unget() { src->UngetChar(0); }

  // The rest of a bare token; the character that ends it stays unread.
  void ScanBare(std::string& t)
  {
    char ch[4];
    for (;;)
    {
      int n = ReadChar(*this, ch);
      if (n == 0)
        return;
      if (n == 1 && EndsBareToken(static_cast<unsigned char>(ch[0])))
      {
        Unget();
        return;
      }
      t.append(ch, n);
    }
  }

  // The rest of a quoted token; the closing quote is consumed.
  void ScanQuoted(std::string& t)
  {
    char ch[4];
    for (;;)
    {
      int n = ReadChar(*this, ch);
      if (n == 0 || (n == 1 && ch[0] == '"'))
        return;
      t.append(ch, n);
    }
  }
};

// The same for bytes in memory, scanning the block directly.
struct TMemorySource
{
  TGetCharString* src;
  const unsigned char* data;
  int32_t pos;
  int32_t size;
  explicit TMemorySource(TGetCharString* s)
      : src(s), data(reinterpret_cast<const unsigned char*>(s->mData)), pos(s->mPosition), size(s->mSize)
  {
    if (pos < 0)
      pos = 0;
  }
  // Hands the position back, so reading on from src continues behind what was parsed.
  ~TMemorySource() { src->mPosition = pos; }
  // The line of the current position, from 1.
  int Line() const
  {
    int line = 1;
    for (int32_t i = 0; i < pos && i < size; ++i)
      line += data[i] == '\n';
    return line;
  }
  // At the end pos stays put, so an Unget after a failed Get would step back over a real byte;
  // NextToken ungets only after a successful one.
  int Get() { return pos < size ? data[pos++] : -1; }
  void Unget()
  {
    if (pos > 0)
      --pos;
  }

  // Steps over one character; its continuation bytes are not looked at.
  int32_t Step(int32_t p) const
  {
    int32_t next = p + 1 + ExtraBytes(data[p]);
    // Skips continuation bytes just as ReadChar does, so both adapters cut tokens at the same
    // places; a character cut off by the end stops at size.
    return next < size ? next : size;
  }

  void ScanBare(std::string& t)
  {
    int32_t p = pos;
    while (p < size && !EndsBareToken(data[p]))
      p = Step(p);
    t.append(reinterpret_cast<const char*>(data) + pos, static_cast<size_t>(p - pos));
    pos = p;
  }

  void ScanQuoted(std::string& t)
  {
    int32_t p = pos;
    while (p < size && data[p] != '"')
      p = Step(p);
    t.append(reinterpret_cast<const char*>(data) + pos, static_cast<size_t>(p - pos));
    pos = p < size ? p + 1 : p;
  }
};

// Value of the digits at p as atoi reads them, reduced to one byte.
unsigned char ReferenceByte(const char* p, const char* end)
{
  while (p < end && IsWhite(static_cast<unsigned char>(*p)))
    ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+'))
    negative = *p++ == '-';
  // Unsigned arithmetic wraps without harm to the low byte, the part that is returned: 233 gives
  // 0xE9, 300 gives 44 and -1 gives 255.
  unsigned v = 0;
  while (p < end && *p >= '0' && *p <= '9')
    v = v * 10u + static_cast<unsigned>(*p++ - '0');
  if (negative)
    v = 0u - v;
  return static_cast<unsigned char>(v);
}

struct TEntity
{
  const char* text;
  size_t len;
  char value;
};

const TEntity kEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

// Decodes in place; returns the new length.
size_t DecodeEntities(char* p, size_t n, bool* escapedStart)
{
  if (!memchr(p, '&', n))
    return n;
  // Each replacement is shorter than its source, so w never overtakes r and the work can be done
  // in place. What was written is not read again: "&amp;lt;" becomes "&lt;" and stays so.
  size_t w = 0, r = 0;
  while (r < n)
  {
    if (p[r] == '&')
    {
      bool done = false;
      for (const TEntity& e : kEntities)
      {
        if (n - r >= e.len && memcmp(p + r, e.text, e.len) == 0)
        {
          if (r == 0 && escapedStart)
            *escapedStart = true;
          p[w++] = e.value;
          r += e.len;
          done = true;
          break;
        }
      }
      if (done)
        continue;
      if (r + 1 < n && p[r + 1] == '#')
      {
        const char* semi = static_cast<const char*>(memchr(p + r + 2, ';', n - r - 2));
        if (semi)
        {
          if (r == 0 && escapedStart)
            *escapedStart = true;
          unsigned char b = ReferenceByte(p + r + 2, semi);
          r = static_cast<size_t>(semi - p) + 1;
          p[w++] = static_cast<char>(b);
          continue;
        }
      }
    }
    p[w++] = p[r++];
  }
  return w;
}

// Reads one token into t (cleared first); an empty t with quoted false is the end of input.
template <class Src>
void NextToken(Src& s, std::string& t, bool* quoted, bool* escapedStart)
{
  t.clear();
  *quoted = false;
  *escapedStart = false;
  char ch[4];
  int n;
  do
  {
    n = ReadChar(s, ch);
    if (n == 0)
      return;
  } while (n == 1 && IsWhite(static_cast<unsigned char>(ch[0])));

  char c = ch[0];
  if (n == 1 && (c == '<' || c == '>' || c == '='))
  {
    t.push_back(c);
  }
  else if (n == 1 && c == '"')
  {
    *quoted = true;
    s.ScanQuoted(t);
  }
  else
  {
    t.append(ch, n);
    s.ScanBare(t);
    // "name/>" reads as name, "/", ">": the slash goes back with the '>'.
    if (t.size() >= 2 && t.back() == '/')
    {
      int next = s.Get();
      if (next >= 0)
        s.Unget();
      if (next == '>')
      {
        // The '>' is back already; this returns the slash, so a source must allow two steps back
        // in a row.
        s.Unget();
        t.pop_back();
      }
    }
  }
  // Decoding comes after the token is cut, so a decoded '<' or quote never ends one; escapedStart
  // tells the reader that a leading '<' was text. Each replacement leaves one byte, so a token
  // never turns empty here.
  if (!t.empty())
    t.resize(DecodeEntities(&t[0], t.size(), escapedStart));
}

bool IsSpecialName(const std::string& name)
{
  // These have no end tag, so Tag closes them at their own '>'.
  return name == "?xml" || name == "!DOCTYPE" || name.compare(0, 3, "!--") == 0;
}

}  // namespace

// The reader proper, shared by Parse and ParseTag over both source kinds.
struct TXmlReader
{
  std::string t;
  str tok;
  bool quoted = false;
  bool escaped = false;
  // Names and short values repeat throughout a document; copies of a str share one buffer.
  std::unordered_map<std::string, str> pool;
  // The first fault that the reading passed over, when the caller asked for it.
  str* problem = nullptr;
  // What the last tag opened or closed ("/name" for an end tag).
  str opened;
  str closed;

  template <class Src>
  void Fault(Src& s, const std::string& what)
  {
    if (!problem || problem->length() > 0)
      return;
    int line = s.Line();
    std::string text = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
    *problem = str(text.data(), static_cast<unsigned>(text.size()));
  }

  // Returns the token as a str, sharing one through the pool when it is at most 32 bytes long. At
  // 4096 entries the pool stops growing, which bounds its memory; tokens already in it are still
  // found.
  str Keep()
  {
    if (t.size() > 32)
      return str(t.data(), static_cast<unsigned>(t.size()));
    auto it = pool.find(t);
    if (it != pool.end())
      return it->second;
    str s(t.data(), static_cast<unsigned>(t.size()));
    if (pool.size() < 4096)
      pool.emplace(t, s);
    return s;
  }

  template <class Src>
  bool Next(Src& s)
  {
    NextToken(s, t, &quoted, &escaped);
    tok.overlay(0, t.data(), static_cast<unsigned>(t.size()), true);
    // An empty quoted token, such as the value in a="", is still a token and not the end.
    return !t.empty() || quoted;
  }

  // Reads one tag whose '<' is already consumed. Returns the child whose content follows, or null
  // when the tag closed itself or was an end tag, which also sets endTag. In a b="1"/ the name
  // opens the child, b waits in pending until its value comes, and the slash left in pending makes
  // the '>' close it.
  template <class Src>
  TXmlNode* Tag(TXmlNode* node, Src& s, bool* endTag)
  {
    enum { kName, kAttribute, kValue } phase = kName;
    str pending;
    TXmlNode* made = nullptr;
    bool special = false;
    if (problem)
    {
      opened = str();
      closed = str();
    }
    for (;;)
    {
      if (!Next(s))
      {
        if (problem)
          Fault(s, "the text ends inside a tag");
        return made;
      }
      char first = t.empty() ? 0 : t[0];
      if (first == '>' && !escaped)
      {
        char p = pending[0];
        if (p == '/' || p == '?' || special)
        {
          node->OnEndTag(made ? made->mName : pending);
          return nullptr;
        }
        if (problem && pending.length() > 0 && !special)
          Fault(s, std::string("attribute ") + pending.c_str() + " has no value");
        return made;
      }
      switch (phase)
      {
        case kName:
          if (first == '/' && !escaped)
          {
            *endTag = true;
            if (problem)
              closed = str(t.data(), static_cast<unsigned>(t.size()));
            node->OnEndTag(tok);
          }
          else
          {
            made = node->OnOpenTag(Keep());
            special = IsSpecialName(t);
            if (problem)
              opened = str(t.data(), static_cast<unsigned>(t.size()));
          }
          phase = kAttribute;
          break;
        case kAttribute:
          if (first == '=' && !escaped)
          {
            phase = kValue;
          }
          else
          {
            char p = pending[0];
            // A name still pending when another comes had no value and is dropped; the closing
            // marks '/' and '?' are names that need none.
            if (problem && pending.length() > 0 && p != '/' && p != '?' && !special)
              Fault(s, std::string("attribute ") + pending.c_str() + " has no value");
            pending = Keep();
          }
          break;
        case kValue:
          if (made)
            made->OnAttribute(pending, Keep(), quoted);
          pending = str();
          phase = kAttribute;
          break;
      }
    }
  }

  // Nesting is kept on an explicit stack so that deep documents cannot exhaust the call stack.
  template <class Src>
  void Document(TXmlNode* root, Src& s)
  {
    std::vector<TXmlNode*> stack;
    stack.push_back(root);
    // The names of the open elements, when faults are looked for (the root has none).
    std::vector<str> names(1);
    while (!stack.empty())
    {
      TXmlNode* cur = stack.back();
      Next(s);
      // Both the end of input and an empty quoted word get here, and each turn closes one element.
      // At the end the loop comes back until the stack is empty, so the innermost open element is
      // reported before its parents.
      if (t.empty())
      {
        if (problem && stack.size() > 1)
          Fault(s, quoted ? std::string("an empty quoted word ends <") + names.back().c_str() + ">"
                          : std::string("<") + names.back().c_str() + "> is not closed");
        stack.pop_back();
        if (problem)
          names.pop_back();
        continue;
      }
      if (t[0] != '<' || escaped)
      {
        cur->OnContent(tok, static_cast<int>(t.size()));
        continue;
      }
      bool end = false;
      TXmlNode* child = Tag(cur, s, &end);
      if (end)
      {
        if (problem)
        {
          const char* name = closed.c_str() + 1;
          if (stack.size() == 1)
            Fault(s, std::string("</") + name + "> closes nothing; the rest is not read");
          else if (names.back() != name)
            Fault(s, std::string("</") + name + "> closes <" + names.back().c_str() + ">");
          names.pop_back();
        }
        // An end tag closes the innermost element whatever its name; names are compared only to
        // report a fault. With just the root left this empties the stack and ends the reading.
        stack.pop_back();
      }
      else if (child)
      {
        stack.push_back(child);
        // The name comes from the tag and not from the node, since TXmlChecker uses one nameless
        // node for every element.
        if (problem)
          names.push_back(opened);
      }
    }
  }
};

TXmlNode::TXmlNode() : mContentLength(0), mSizeHint(4096)
{
  // Both cursors start at the end, so the GetNext calls give nothing until the matching Reset is
  // called.
  mChildCursor = mChildren.end();
  mAttributeCursor = mAttributes.end();
}

TXmlNode::TXmlNode(const char* name) : TXmlNode()
{
  mName = str(name);
}

TXmlNode::~TXmlNode()
{
  // Grandchildren move up into this list before their parent goes, so deep
  // trees are taken apart without deep recursion and without allocating.
  while (!mChildren.empty())
  {
    TXmlNode* child = mChildren.front();
    mChildren.pop_front();
    // With its children moved out, the deleted child finds an empty list in its own destructor.
    mChildren.splice(mChildren.begin(), child->mChildren);
    delete child;
  }
}

TXmlNode* TXmlNode::OnOpenTag(const str& name)
{
  TXmlNode* child = new TXmlNode;
  child->mName = name;
  mChildren.push_back(child);
  return child;
}

// An empty hook for subclasses. An end tag calls it on the element being closed, with the slash in
// front ("/a"); a self-closing tag calls it on the parent, with the plain name.
void TXmlNode::OnEndTag(const str&) {}

// Text arrives one token at a time and is joined with single spaces, so line breaks and runs of
// blanks outside quotes vanish, and a=b is stored as "a = b".
void TXmlNode::OnContent(const str& text, int length)
{
  if (length <= 0)
    return;
  if (mContentLength > 0)
    mContentLength = mContent.overlay(mContentLength, " ", 1, false);
  mContentLength = mContent.overlay(mContentLength, text.c_str(), static_cast<unsigned>(length), true);
}

void TXmlNode::OnAttribute(const str& name, const str& value, bool quoted)
{
  // Repeated names are all kept; GetAttribute and SetAttribute then work on the first.
  mAttributes.push_back(TXmlAttribute{name, value, quoted});
}

TXmlNode* TXmlNode::CreateChild(const char* name)
{
  TXmlNode* child = new TXmlNode(name);
  mChildren.push_back(child);
  return child;
}

void TXmlNode::SetAttribute(const char* name, const char* value)
{
  for (TXmlAttribute& a : mAttributes)
  {
    if (strcmp(a.mName.c_str(), name) == 0)
    {
      a.mValue = str(value);
      a.mQuoted = true;
      return;
    }
  }
  mAttributes.push_back(TXmlAttribute{str(name), str(value), true});
}

void TXmlNode::SetAttribute(const char* name, int value)
{
  char buf[16];
  snprintf(buf, sizeof(buf), "%d", value);
  SetAttribute(name, buf);
}

TXmlNode* TXmlNode::GetChild(const char* name) const
{
  for (TXmlNode* c : mChildren)
    if (strcmp(c->mName.c_str(), name) == 0)
      return c;
  return nullptr;
}

void TXmlNode::ResetChildren()
{
  mChildCursor = mChildren.begin();
}

bool TXmlNode::GetNextChild(str* name, TXmlNode** child)
{
  if (mChildCursor == mChildren.end())
    return false;
  TXmlNode* c = *mChildCursor++;
  if (name)
    *name = c->mName;
  if (child)
    *child = c;
  return true;
}

void TXmlNode::ResetAttributes()
{
  mAttributeCursor = mAttributes.begin();
}

bool TXmlNode::GetNextAttribute(str* name, str* value)
{
  if (mAttributeCursor == mAttributes.end())
    return false;
  const TXmlAttribute& a = *mAttributeCursor++;
  if (name)
    *name = a.mName;
  if (value)
    *value = a.mValue;
  return true;
}

// An absent attribute and an empty one both give an empty str. When the name is absent quoted is
// left untouched, so the caller must set it beforehand.
str TXmlNode::GetAttribute(const char* name, bool* quoted) const
{
  for (const TXmlAttribute& a : mAttributes)
  {
    if (strcmp(a.mName.c_str(), name) == 0)
    {
      if (quoted)
        *quoted = a.mQuoted;
      return a.mValue;
    }
  }
  return str();
}

str TXmlNode::GetContent() const
{
  return mContent;
}

// Reads into this node as the root: the outermost element becomes its child. Nothing is cleared
// first, so a second Parse adds to what is there.
void TXmlNode::Parse(TGetChar* source, str* problem)
{
  if (problem)
    *problem = str();
  if (!source)
    return;
  TXmlReader reader;
  reader.problem = problem;
  // A class derived from TGetCharString takes this branch too, where bytes come straight from
  // mData and an overridden DoGetChar is not called.
  if (TGetCharString* mem = dynamic_cast<TGetCharString*>(source))
  {
    TMemorySource s(mem);
    reader.Document(this, s);
  }
  else
  {
    TVirtualSource s{source};
    reader.Document(this, s);
  }
}

// The source must stand just behind the '<'. endTag is only ever set to true, so the caller clears
// it first.
TXmlNode* TXmlNode::ParseTag(TGetChar* source, bool* endTag)
{
  bool ignored = false;
  if (!endTag)
    endTag = &ignored;
  if (!source)
    return nullptr;
  TXmlReader reader;
  TVirtualSource s{source};
  return reader.Tag(this, s, endTag);
}

void TXmlNode::ParseString(const char* text)
{
  if (!text)
    return;
  ParseString(text, strlen(text));
}

void TXmlNode::ParseString(const char* text, unsigned long length, str* problem)
{
  if (problem)
    *problem = str();
  if (!text)
    return;
  if (length >= 4 && memcmp(text, "ZXML", 4) == 0)
  {
    DecompressAndParse(text, length, problem);
    return;
  }
  // TGetCharString takes its length as an int32_t, so a longer text cannot be described to it.
  if (length > 0x7FFFFFFFul)
  {
    WriteDbg("XML text of %lu bytes is too large to read", length);
    if (problem)
      *problem = "the text is too large to read";
    return;
  }
  TGetCharString source(text, static_cast<int32_t>(length));
  Parse(&source, problem);
}

void TXmlNode::ParseFile(const char* name, str* problem)
{
  if (problem)
    *problem = str();
  TFile* f = hb_open(name, 0);
  // A file that does not open leaves problem empty, just as a file without faults does.
  if (!f)
    return;
  long size = f->Size();
  if (size < 0 || size > 0x7FFFFFFFl)
  {
    WriteDbg("XML file %s is too large to read", name);
    if (problem)
      *problem = "the file is too large to read";
    hb_close(f);
    return;
  }
  // Read whole: the same bytes as reading through the handle, without a call per byte.
  std::vector<char> data(static_cast<size_t>(size) + 1);
  unsigned long got = size > 0 ? f->Read(data.data(), static_cast<unsigned long>(size)) : 0;
  hb_close(f);
  ParseString(data.data(), got, problem);
}

namespace {

// Reads without keeping anything: every element is this one node, which takes nothing in.
class TXmlChecker : public TXmlNode
{
public:
  TXmlNode* OnOpenTag(const str&) override { return this; }
  void OnContent(const str&, int) override {}
  void OnAttribute(const str&, const str&, bool) override {}
};

}  // namespace

str hbXmlProblem(const char* text, unsigned long length)
{
  str problem;
  TXmlChecker checker;
  checker.ParseString(text, length, &problem);
  return problem;
}

str hbGetToken(TGetChar* source, bool* quoted, bool* escapedStart, int* length)
{
  bool q = false, e = false;
  std::string t;
  if (source)
  {
    TVirtualSource s{source};
    NextToken(s, t, &q, &e);
  }
  if (quoted)
    *quoted = q;
  if (escapedStart)
    *escapedStart = e;
  // The length matters because a decoded "&#0;" puts a NUL inside the token, where a C string
  // would end.
  if (length)
    *length = static_cast<int>(t.size());
  str out;
  out._reserve(256);
  out.overlay(0, t.data(), static_cast<unsigned>(t.size()), true);
  return out;
}

void removeXMLEscapeChars(str& text, int* length, bool* escapedStart)
{
  const str_buffer* b = text._buffer();
  if (!b || !length || *length <= 0)
    return;
  size_t n = static_cast<size_t>(*length);
  if (n > b->capacity - 1)
    n = b->capacity - 1;
  // Works on a copy of the bytes, because copies of a str share one buffer and decoding in place
  // would change them all.
  std::string t(b->text, n);
  size_t m = DecodeEntities(&t[0], n, escapedStart);
  // Every replacement shortens the text, so an equal length means nothing was decoded.
  if (m == n)
    return;
  text = str(t.data(), static_cast<unsigned>(m));
  *length = static_cast<int>(m);
}
