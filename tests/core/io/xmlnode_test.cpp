#include "core/io/xmlnode.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/io/getchar.h"
#include "../zxmlblock.h"

namespace {

// A compact picture of a tree: name[attr=value,attr:"quoted"]{content}(children).
std::string Dump(TXmlNode* node, const std::string& name = "")
{
  std::string out = name;
  node->ResetAttributes();
  str an, av;
  std::string attrs;
  while (node->GetNextAttribute(&an, &av))
  {
    bool quoted = false;
    node->GetAttribute(an.c_str(), &quoted);
    if (!attrs.empty())
      attrs += ",";
    attrs += std::string(an.c_str()) + (quoted ? ":\"" : "=") + av.c_str() + (quoted ? "\"" : "");
  }
  if (!attrs.empty())
    out += "[" + attrs + "]";
  std::string content = node->GetContent().c_str();
  if (!content.empty())
    out += "{" + content + "}";
  node->ResetChildren();
  str cn;
  TXmlNode* child = nullptr;
  std::string kids;
  while (node->GetNextChild(&cn, &child))
    kids += Dump(child, cn.c_str());
  if (!kids.empty())
    out += "(" + kids + ")";
  return out;
}

std::string Read(const std::string& text)
{
  TXmlNode root;
  root.ParseString(text.c_str());
  return Dump(&root);
}

using zxmltest::Zxml;

void PutLE32(std::string& block, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    block[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

const char kSample[] =
    "<?xml version=\"1.0\"?>\n"
    "<level name=\"Diner 1\" goal=1200>\n"
    "  <customer kind=\"kid\" patience=\"30\"/>\n"
    "  <customer kind=\"elder\" patience=\"45\" />\n"
    "  <!-- tuning below -->\n"
    "  <text>Welcome   to\n the diner &amp; grill</text>\n"
    "</level>\n";

}  // namespace

TEST(XmlReader, EdgeCasesOfTheDialect)
{
  const char* cases[][2] = {
      // quoted and bare attributes; content words joined by single blanks
      {"<a x=\"1\" y=2>hello   big\nworld</a>", "(a[x:\"1\",y=2]{hello big world})"},
      // empty elements with and without a blank before the slash
      {"<a><b/><c /></a>", "(a(bc))"},
      // a declaration becomes a childless child
      {"<?xml version=\"1.0\"?><r/>", "(?xml[version:\"1.0\"]r)"},
      // entities and references; an entity at the start is content, not a tag
      {"<a>x &lt; y &amp; &#65;</a>", "(a{x < y & A})"},
      {"<a>&lt;b&gt;</a>", "(a{<b>})"},
      {"<a>1=2</a>", "(a{1 = 2})"},
      // any end tag closes the element being read; later text goes to the root
      {"<a></b>more text", "{more text}(a)"},
      // a stray end tag at the top level ends the whole document
      {"<a/></x><b/>", "(a)"},
      // comments end at their first '>' and hold their words as names
      {"<a><!-- a comment --><b/></a>", "(a(!--b))"},
      {"<a><!--tight--><b/></a>", "(a(!--tight--b))"},
      {"<a><!-- 1 > 2 --></a>", "(a{2 -- >}(!--))"},
      // duplicate attributes are all kept; an attribute without a value is dropped
      {"<a k=1 k=2 lonely other=3/>", "(a[k=1,k=2,other=3])"},
      // an empty quoted value counts as a value; an empty quoted word ends a level
      {"<a v=\"\">one \"\" two</a>", "{two}(a[v:\"\"]{one})"},
      // unclosed elements end with the input
      {"<a><b>deep", "(a(b{deep}))"},
      {"<a x=", "(a)"},
      {"", ""},
      {"   \n\t ", ""},
      // an unknown entity and a reference without ';' stay as written
      {"<a>&nbsp; &#65 x</a>", "(a{&nbsp; &#65 x})"},
      // a reference takes everything up to a later ';' in the token
      {"<a>&#66junk;c</a>", "(a{Bc})"},
      {"<a>&#321;</a>", "(a{A})"},  // modulo 256
  };
  for (auto& c : cases)
    EXPECT_EQ(Read(c[0]), c[1]) << "input: " << c[0];
}

// The reader stays forgiving; a caller that asks learns the first fault it passed over.
TEST(XmlReader, FaultsPassedOverAreNamedWhenAsked)
{
  const char* cases[][2] = {
      {kSample, ""},
      {"<a></b>more text", "line 1: </b> closes <a>"},
      {"<a>\n<b>\n</a>\n", "line 3: </a> closes <b>"},
      {"<a><b>deep", "line 1: <b> is not closed"},
      {"<a x=", "line 1: the text ends inside a tag"},
      {"<a/></x><b/>", "line 1: </x> closes nothing; the rest is not read"},
      {"<a k=1 lonely other=3/>", "line 1: attribute lonely has no value"},
      {"<a\n flag>", "line 2: attribute flag has no value"},
      {"<a>one \"\" two</a>", "line 1: an empty quoted word ends <a>"},
      {"<a>\n</b>\n</c>", "line 2: </b> closes <a>"},  // the first fault only
      {"<!DOCTYPE html><a><!-- x y --><b/></a>", ""},
      {"", ""},
  };
  for (auto& c : cases)
  {
    SCOPED_TRACE(c[0]);
    TXmlNode root;
    str problem = "stale";
    root.ParseString(c[0], strlen(c[0]), &problem);
    EXPECT_STREQ(problem.c_str(), c[1]);
    EXPECT_EQ(Dump(&root), Read(c[0])) << "asking changes nothing read";
    EXPECT_STREQ(hbXmlProblem(c[0], strlen(c[0])).c_str(), c[1]);
  }
  str problem;
  TXmlNode root;
  std::string packed = Zxml("<a><b></a>");
  root.ParseString(packed.data(), packed.size(), &problem);
  EXPECT_STREQ(problem.c_str(), "line 1: </a> closes <b>");
  packed.resize(packed.size() - 4);
  testing::internal::CaptureStderr();
  root.ParseString(packed.data(), packed.size(), &problem);
  testing::internal::GetCapturedStderr();
  EXPECT_STREQ(problem.c_str(), "the compressed block does not unpack");
  root.ParseFile("::no/such/file.xml", &problem);
  EXPECT_STREQ(problem.c_str(), "");
  // The program's own files read without a fault.
  for (const char* file : {"settings.xml", "strings.xml"})
  {
    TXmlNode assets;
    assets.ParseFile((std::string("::") + QUILLON_SOURCE_DIR + "/src/main/assets/" + file).c_str(), &problem);
    EXPECT_STREQ(problem.c_str(), "") << file;
    EXPECT_NE(Dump(&assets), "") << file;
  }
}

TEST(XmlReader, LookUpAndIteration)
{
  TXmlNode root;
  root.ParseString(kSample);
  TXmlNode* level = root.GetChild("level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(root.GetChild("Level"), nullptr);  // case-sensitive
  EXPECT_STREQ(level->GetAttribute("name").c_str(), "Diner 1");
  bool quoted = true;
  EXPECT_STREQ(level->GetAttribute("goal", &quoted).c_str(), "1200");
  EXPECT_FALSE(quoted);
  quoted = true;
  EXPECT_STREQ(level->GetAttribute("missing", &quoted).c_str(), "");
  EXPECT_TRUE(quoted);  // untouched
  EXPECT_STREQ(level->GetChild("text")->GetContent().c_str(), "Welcome to the diner & grill");

  int customers = 0;
  level->ResetChildren();
  str name;
  TXmlNode* child;
  while (level->GetNextChild(&name, &child))
    if (name == "customer")
      ++customers;
  EXPECT_EQ(customers, 2);
  EXPECT_FALSE(level->GetNextChild(&name, &child));
}

TEST(XmlReader, TokenizerSplitsAtBlanksAndMarkup)
{
  const char text[] = "<name/> \"quoted <word>\" &lt;x a=b";
  TGetCharString source(text, sizeof(text) - 1);
  std::vector<std::string> tokens;
  std::vector<bool> quotedFlags, escapedFlags;
  for (;;)
  {
    bool quoted = false, escaped = false;
    int length = 0;
    str t = hbGetToken(&source, &quoted, &escaped, &length);
    if (length == 0 && !quoted)
      break;
    tokens.push_back(t.c_str());
    quotedFlags.push_back(quoted);
    escapedFlags.push_back(escaped);
    EXPECT_EQ(static_cast<size_t>(length), strlen(t.c_str()));
  }
  std::vector<std::string> want = {"<", "name", "/", ">", "quoted <word>", "<x", "a", "=", "b"};
  EXPECT_EQ(tokens, want);
  EXPECT_TRUE(quotedFlags[4]);
  EXPECT_FALSE(quotedFlags[1]);
  EXPECT_TRUE(escapedFlags[5]);
  EXPECT_FALSE(escapedFlags[0]);
}

TEST(XmlReader, MultiByteCharactersTravelWhole)
{
  // A lead byte takes its continuation bytes unread, so they never end a token.
  std::string text = "<a>caf\xC3\xA9 \xE2\x82\xAC" "5</a>";
  EXPECT_EQ(Read(text), "(a{caf\xC3\xA9 \xE2\x82\xAC" "5})");
}

TEST(XmlEscapes, RemoveInPlace)
{
  str t("&amp;x&#10;y");
  int length = static_cast<int>(t.length());
  bool escaped = false;
  removeXMLEscapeChars(t, &length, &escaped);
  EXPECT_STREQ(t.c_str(), "&x\ny");
  EXPECT_EQ(length, 4);
  EXPECT_TRUE(escaped);

  str plain("no entities & here");
  length = static_cast<int>(plain.length());
  escaped = false;
  removeXMLEscapeChars(plain, &length, &escaped);
  EXPECT_STREQ(plain.c_str(), "no entities & here");
  EXPECT_FALSE(escaped);
}

TEST(XmlWriter, LayoutAndEscaping)
{
  TXmlNode n("n");
  n.SetAttribute("k", "v & w");
  EXPECT_STREQ(n.AsString().c_str(), "<n\n    k=\"v &amp; w\">\n</n>\n");

  TXmlNode root;
  root.CreateChild("c");
  EXPECT_STREQ(root.AsString().c_str(), "<>\n    <c>\n    </c>\n</>\n");

  EXPECT_STREQ(xmlSafeString("a<b>\"c\"'d'\x01\x7F").c_str(),
               "a&lt;b&gt;&quot;c&quot;&apos;d&apos;&#1;\x7F");
  EXPECT_STREQ(xmlSafeString("\xC3\xA9").c_str(), "&#195;&#169;");

  // SetAttribute replaces the first of a name and marks it quoted.
  TXmlNode a("a");
  a.ParseString("<x k=1 k=2/>");
  TXmlNode* x = a.GetChild("x");
  x->SetAttribute("k", 7);
  EXPECT_STREQ(x->AsString().c_str(), "<x\n    k=\"7\"\n    k=2>\n</x>\n");
}

TEST(XmlWriter, WrittenTreeReadsBackTheSame)
{
  // Declarations and comments are not special to the writer, so leave them out here.
  const char* doc = strstr(kSample, "<level");
  std::string body(doc, strstr(doc, "  <!--") - doc);
  body += "</level>";
  TXmlNode root;
  root.ParseString(body.c_str());
  std::string first = Dump(&root);
  EXPECT_NE(first.find("customer"), std::string::npos);
  str text = root.AsString();
  TXmlNode again;
  again.ParseString(text.c_str());
  // The unnamed root is written as "<>" ... "</>", which reads back as the same children.
  EXPECT_EQ(Dump(&again), first);

  // Bytes above 127 are written as one reference each and come back whole.
  TXmlNode u;
  u.ParseString("<t>caf\xC3\xA9</t>");
  str written = u.AsString();
  EXPECT_NE(strstr(written.c_str(), "caf&#195;&#169;"), nullptr);
  TXmlNode back;
  back.ParseString(written.c_str());
  EXPECT_STREQ(back.GetChild("t")->GetContent().c_str(), "caf\xC3\xA9");

  // A second AsString starts with a fitting buffer.
  str again2 = root.AsString();
  EXPECT_STREQ(again2.c_str(), text.c_str());
}

TEST(XmlReader, DeepNestingNeedsNoDeepStack)
{
  std::string deep;
  const int kDepth = 200000;
  for (int i = 0; i < kDepth; ++i)
    deep += "<a>";
  TXmlNode* root = new TXmlNode;
  root->ParseString(deep.c_str(), deep.size());
  int depth = 0;
  for (TXmlNode* n = root->GetChild("a"); n; n = n->GetChild("a"))
    ++depth;
  EXPECT_EQ(depth, kDepth);
  delete root;

  // Written output grows with the square of the depth (indentation), so write a smaller one.
  TXmlNode writable;
  writable.ParseString(deep.c_str(), 3000 * 3);
  str text = writable.AsString();
  TXmlNode back;
  back.ParseString(text.c_str());
  int readDepth = 0;
  for (TXmlNode* n = back.GetChild("a"); n; n = n->GetChild("a"))
    ++readDepth;
  EXPECT_EQ(readDepth, 3000);
}

TEST(Zxml, CompressedAndPlainGiveTheSameTree)
{
  std::string block = Zxml(kSample);
  TXmlNode plain, packed;
  plain.ParseString(kSample);
  packed.ParseString(block.data(), block.size());
  EXPECT_EQ(Dump(&packed), Dump(&plain));
  EXPECT_NE(Dump(&packed), "");

  TXmlNode direct;
  direct.DecompressAndParse(block.data(), block.size());
  EXPECT_EQ(Dump(&direct), Dump(&plain));
}

TEST(Zxml, DamagedBlocksParseNothing)
{
  std::string good = Zxml(kSample);
  struct TCase
  {
    const char* what;
    std::string block;
  };
  std::vector<TCase> cases;
  cases.push_back({"header only", good.substr(0, 11)});
  cases.push_back({"cut stream", good.substr(0, good.size() - 5)});
  std::string bigPacked = good;
  PutLE32(bigPacked, 4, static_cast<uint32_t>(good.size()));  // more than present
  cases.push_back({"compressed size beyond the data", bigPacked});
  std::string huge = good;
  PutLE32(huge, 8, 64u * 1024u * 1024u + 1u);
  cases.push_back({"plain size above the cap", huge});
  std::string inflated = good;
  PutLE32(inflated, 8, 0x7FFFFFFFu);
  cases.push_back({"plain size beyond what the data can give", inflated});
  std::string small = good;
  PutLE32(small, 8, 10);
  cases.push_back({"plain size too small", small});
  std::string garbage = good;
  for (size_t i = 14; i < garbage.size(); ++i)
    garbage[i] = static_cast<char>(garbage[i] ^ 0x5A);
  cases.push_back({"garbage stream", garbage});
  for (const TCase& c : cases)
  {
    TXmlNode root;
    root.ParseString(c.block.data(), c.block.size());
    EXPECT_EQ(Dump(&root), "") << c.what;
    TXmlNode direct;
    direct.DecompressAndParse(c.block.data(), c.block.size());
    EXPECT_EQ(Dump(&direct), "") << c.what;
  }
  // Without a length the block is taken as NUL-terminated text: its header
  // holds zero bytes here, so it is cut short and read as nothing.
  TXmlNode noLength;
  noLength.ParseString(good.c_str());
  EXPECT_EQ(Dump(&noLength), "");
}

TEST(Zxml, FilesByVirtualNativeName)
{
  namespace fs = std::filesystem;
  fs::path dirPath = fs::temp_directory_path() / ("xmlnode_test_" + std::to_string(std::random_device()()));
  fs::create_directories(dirPath);
  std::string dir = dirPath.string();
  std::string plainPath = std::string(dir) + "/plain.xml";
  std::string packedPath = std::string(dir) + "/packed.xml";
  std::string block = Zxml(kSample);
  FILE* f = fopen(plainPath.c_str(), "wb");
  fwrite(kSample, 1, strlen(kSample), f);
  fclose(f);
  f = fopen(packedPath.c_str(), "wb");
  fwrite(block.data(), 1, block.size(), f);
  fclose(f);

  TXmlNode plain, packed, missing;
  plain.ParseFile(("::" + plainPath).c_str());
  packed.ParseFile(("::" + packedPath).c_str());
  missing.ParseFile(("::" + std::string(dir) + "/none.xml").c_str());
  EXPECT_NE(Dump(&plain), "");
  EXPECT_EQ(Dump(&packed), Dump(&plain));
  EXPECT_EQ(Dump(&missing), "");

  fs::remove_all(dirPath);
}

TEST(XmlReader, FileSourceReadsLikeMemory)
{
  namespace fs = std::filesystem;
  fs::path path = fs::temp_directory_path() / ("xmlnode_src_" + std::to_string(std::random_device()()));
  FILE* f = fopen(path.string().c_str(), "wb");
  fputs(kSample, f);
  fclose(f);
  TGetCharFile source(("::" + path.string()).c_str(), 0);
  ASSERT_NE(source.mFile, nullptr);
  TXmlNode fromFile, fromMemory;
  fromFile.Parse(&source);
  fromMemory.ParseString(kSample);
  EXPECT_EQ(Dump(&fromFile), Dump(&fromMemory));
  // Once at the end, the source stays there.
  EXPECT_EQ(source.DoGetChar(), -1);
  source.Rewind();
  EXPECT_EQ(source.DoGetChar(), '<');
  fs::remove(path);
}
