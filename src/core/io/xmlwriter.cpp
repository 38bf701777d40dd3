/*
 * Turns an XML tree or a plain text into escaped output text. Writing goes through WriteBytes,
 * which puts bytes at a running position and moves that position on, so the helpers share one
 * output string and one counter and must be called in output order. The tree writer walks depth
 * first with its own stack of frames: a node's opening part is written when its frame is pushed,
 * its closing tag once its children are used up.
 */
#include "core/io/xmlnode.h"

#include <cstdio>
#include <cstring>

namespace {

void WriteBytes(str* out, unsigned* pos, const char* p, size_t n)
{
  *pos = static_cast<unsigned>(out->overlay(static_cast<int>(*pos), p, static_cast<unsigned>(n), true));
}

void WriteBlanks(str* out, unsigned* pos, int count)
{
  static const char kBlanks[] = "                                                                ";
  while (count > 0)
  {
    // A count of 150 goes out as 64, 64 and 22; zero or less writes nothing.
    int n = count < 64 ? count : 64;
    WriteBytes(out, pos, kBlanks, n);
    count -= n;
  }
}

// Escapes n bytes into out through a small staging buffer.
void WriteEscaped(str* out, unsigned* pos, const char* text, size_t n)
{
  char buf[512];
  size_t used = 0;
  for (size_t i = 0; i < n; ++i)
  {
    // Keeps at least 8 bytes free for the next piece: the longest, such as a three-digit
    // reference, takes 6 characters, plus the NUL that snprintf adds.
    if (used > sizeof(buf) - 8)
    {
      WriteBytes(out, pos, buf, used);
      used = 0;
    }
    // Unsigned, so that byte 200 counts as above 127 and is written as reference 200, not as a
    // negative number.
    unsigned char c = static_cast<unsigned char>(text[i]);
    const char* rep = nullptr;
    switch (c)
    {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      case '\'': rep = "&apos;"; break;
      default: break;
    }
    if (rep)
    {
      size_t len = strlen(rep);
      memcpy(buf + used, rep, len);
      used += len;
    }
    else if (c < 32 || c > 127)
    {
      used += static_cast<size_t>(snprintf(buf + used, sizeof(buf) - used, "&#%u;", c));
    }
    else
    {
      buf[used++] = static_cast<char>(c);
    }
  }
  if (used)
    WriteBytes(out, pos, buf, used);
}

void WriteEscaped(str* out, unsigned* pos, const str& text)
{
  const char* p = text.c_str();
  WriteEscaped(out, pos, p, strlen(p));
}

}  // namespace

str TXmlNode::AsString()
{
  str out;
  out._reserve(mSizeHint);
  unsigned pos = 0;
  AsString(&out, &pos, 0);
  // The hint only grows: from 0, an output of 300 bytes makes it 301, which then holds the same
  // output again.
  if (pos > mSizeHint)
    mSizeHint = pos + 1;
  return out;
}

namespace {

void WriteOpen(const str& name, const std::list<TXmlAttribute>& attributes,
               const str& content, int32_t contentLength, str* out, unsigned* pos, int indent)
{
  WriteBlanks(out, pos, indent);
  WriteBytes(out, pos, "<", 1);
  WriteBytes(out, pos, name.c_str(), strlen(name.c_str()));
  for (const TXmlAttribute& a : attributes)
  {
    WriteBytes(out, pos, "\n", 1);
    WriteBlanks(out, pos, indent + 4);
    WriteEscaped(out, pos, a.mName);
    WriteBytes(out, pos, "=", 1);
    if (a.mQuoted)
      WriteBytes(out, pos, "\"", 1);
    WriteEscaped(out, pos, a.mValue);
    if (a.mQuoted)
      WriteBytes(out, pos, "\"", 1);
  }
  WriteBytes(out, pos, ">\n", 2);
  // The stored length decides, so an element without content gets no blank line.
  if (contentLength != 0)
  {
    WriteBlanks(out, pos, indent);
    WriteEscaped(out, pos, content);
    WriteBytes(out, pos, "\n", 1);
  }
}

void WriteClose(const str& name, str* out, unsigned* pos, int indent)
{
  WriteBlanks(out, pos, indent);
  WriteBytes(out, pos, "</", 2);
  WriteEscaped(out, pos, name);
  WriteBytes(out, pos, ">\n", 2);
}

}  // namespace

void TXmlNode::AsString(str* out, unsigned* position, int indent)
{
  if (!out || !position)
    return;
  struct TFrame
  {
    const TXmlNode* node;
    std::list<TXmlNode*>::const_iterator next;
    int indent;
  };
  // An explicit stack, like the reader, for deep trees.
  std::vector<TFrame> stack;
  WriteOpen(mName, mAttributes, mContent, mContentLength, out, position, indent);
  stack.push_back(TFrame{this, mChildren.begin(), indent});
  while (!stack.empty())
  {
    TFrame& f = stack.back();
    if (f.next != f.node->mChildren.end())
    {
      const TXmlNode* c = *f.next;
      // Advance before the push below: growing the vector can move the frames, and f must not be
      // used after that.
      ++f.next;
      int childIndent = f.indent + 4;
      WriteOpen(c->mName, c->mAttributes, c->mContent, c->mContentLength, out, position,
                childIndent);
      stack.push_back(TFrame{c, c->mChildren.begin(), childIndent});
    }
    else
    {
      WriteClose(f.node->mName, out, position, f.indent);
      stack.pop_back();
    }
  }
}

str xmlSafeString(const char* text)
{
  str out;
  if (!text)
    return out;
  size_t n = strlen(text);
  // A starting size only; a single byte can grow to six characters.
  out._reserve(static_cast<unsigned>(n * 2 + 1));
  unsigned pos = 0;
  WriteEscaped(&out, &pos, text, n);
  return out;
}
