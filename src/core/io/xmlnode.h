#ifndef QUILLON_CORE_XMLNODE_H
#define QUILLON_CORE_XMLNODE_H

#include <cstdint>
#include <list>
#include <vector>

#include "core/base/str.h"

class TGetChar;

struct TXmlAttribute
{
  str mName;
  str mValue;
  bool mQuoted;  // the value was written between double quotes
};

// The system's XML document tree with its own forgiving reader and writer.
// Text content is kept as its words joined by single blanks. Main thread only.
class TXmlNode
{
public:
  TXmlNode();
  explicit TXmlNode(const char* name);
  virtual ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  // The reader's callbacks.
  virtual TXmlNode* OnOpenTag(const str& name);
  virtual void OnEndTag(const str& name);
  virtual void OnContent(const str& text, int length);
  virtual void OnAttribute(const str& name, const str& value, bool quoted);

  TXmlNode* CreateChild(const char* name);
  // Replaces the first attribute of that name or appends one; marks it quoted.
  void SetAttribute(const char* name, const char* value);
  void SetAttribute(const char* name, int value);

  // First child of exactly that name, or null.
  TXmlNode* GetChild(const char* name) const;
  void ResetChildren();
  bool GetNextChild(str* name, TXmlNode** child);
  void ResetAttributes();
  bool GetNextAttribute(str* name, str* value);
  // Empty when missing; quoted is set only when the attribute exists.
  str GetAttribute(const char* name, bool* quoted = nullptr) const;
  str GetContent() const;

  // Each adds what it reads to this node. A file that does not open and a
  // damaged compressed block both read as empty input. When problem is given it gets the
  // first fault of the markup that the forgiving reader passed over ("line 4: </b>
  // closes <a>"), or stays empty; files a person edits are worth telling about.
  void ParseFile(const char* name, str* problem = nullptr);
  // NUL-terminated text, or a "ZXML" block of that many bytes.
  void ParseString(const char* text);
  // The length-taking form, for callers that know it (files, replies).
  void ParseString(const char* text, unsigned long length, str* problem = nullptr);
  void DecompressAndParse(const char* block);
  void DecompressAndParse(const char* block, unsigned long length, str* problem = nullptr);
  void Parse(TGetChar* source, str* problem = nullptr);
  TXmlNode* ParseTag(TGetChar* source, bool* endTag);

  str AsString();
  void AsString(str* out, unsigned* position, int indent);

private:
  friend struct TXmlReader;

  str mContent;
  int32_t mContentLength;
  uint32_t mSizeHint;
  str mName;
  std::list<TXmlNode*> mChildren;
  std::list<TXmlNode*>::iterator mChildCursor;
  std::list<TXmlAttribute> mAttributes;
  std::list<TXmlAttribute>::iterator mAttributeCursor;
};

// The tokenizer: pass a length of 0, get the token's byte count back.
str hbGetToken(TGetChar* source, bool* quoted, bool* escapedStart, int* length);
// Decodes the five named entities and decimal references in place.
void removeXMLEscapeChars(str& text, int* length, bool* escapedStart);
// Escapes text for the writer (references for bytes below 32 and above 127).
str xmlSafeString(const char* text);
// The first fault of the markup of a text, as the problem of ParseString gives it, without
// building a tree; empty when there is none.
str hbXmlProblem(const char* text, unsigned long length);

// Inflates a "ZXML" block of length bytes into plain. False, with one log
// line, when the block is short, its sizes do not fit the data or the
// 64 MiB limit, or zlib fails.
bool hbInflateZXML(const char* block, unsigned long length, std::vector<char>* plain);

#endif
