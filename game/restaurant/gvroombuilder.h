#ifndef GASTROVA_RESTAURANT_GVROOMBUILDER_H
#define GASTROVA_RESTAURANT_GVROOMBUILDER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TLevelData;
class TSprite;
class TSpriteText;
class TXmlNode;

// The sprites every restaurant room shows, named as the interior file names them.
struct sRoomParts
{
  boost::shared_ptr<TSprite> mBackgroundTop;
  boost::shared_ptr<TSprite> mFloor;
  boost::shared_ptr<TSprite> mWall;
  boost::shared_ptr<TSprite> mHoodLeft;
  boost::shared_ptr<TSprite> mHoodRight;
  boost::shared_ptr<TSprite> mCenterTable;
  // One sprite for both forms, "center_table_w1" and "center_table_w2".
  boost::shared_ptr<TSprite> mCenterTableCover;
  boost::shared_ptr<TSprite> mRightTableRaw;
  boost::shared_ptr<TSprite> mLeftTableRaw;
  boost::shared_ptr<TSprite> mCounter1;
  boost::shared_ptr<TSprite> mCounter2;
  boost::shared_ptr<TSprite> mTableFruits;
  boost::shared_ptr<TSprite> mUpgrade01;
  boost::shared_ptr<TSprite> mUpgrade02;
  boost::shared_ptr<TSprite> mUpgrade03;
  boost::shared_ptr<TSprite> mClosedSign;
  boost::shared_ptr<TSpriteText> mClosedText;
};

// Builds a restaurant's fixed interior from "config/%d/interior.xml" and the upgrades the
// player owns, piece by piece, for the rooms of every restaurant (and the shop's
// pictures of them): where each piece lies comes from its element, which texture it
// shows from the records. The current record is the one in play; the decor record is the
// one whose bought decor the restaurant shows (in an endless game, the story's). A
// missing file or element reads as one without attributes. Made on the stack by a
// room's Init; needs the player record and the resource manager. Main thread only.
class TGVRoomBuilder
{
public:
  static const char* const kInteriorFile;
  static const char* const kClosedTextFont;
  static const char* const kClosedTextLabel;

  // For the current restaurant.
  TGVRoomBuilder();
  explicit TGVRoomBuilder(int world);

  int GetWorld() const { return mWorld; }
  // The "interior" element; null when absent.
  TXmlNode* GetInterior() const { return mInterior; }
  // Null without a player record; the counters then read as a fresh record's.
  TLevelData* GetCurrent() const { return mCurrent; }
  TLevelData* GetDecor() const { return mDecor; }
  // A counter of the current or the decor record, named by its save key.
  int Current(int TLevelData::*counter) const;
  int Decor(int TLevelData::*counter) const;

  // The texture name of a pattern with the restaurant number, and one more number.
  str Texture(const char* pattern) const;
  str Texture(const char* pattern, int number) const;
  // A new visible sprite with that texture, placed by the element.
  boost::shared_ptr<TSprite> Make(const char* element, const str& texture) const;
  // Places a sprite by one element of the interior: a new draw spec at its position
  // (alpha 1, scale 1, inheriting the blend mode) and its layer. Texture and visibility
  // stay.
  static void SetParams(TXmlNode* interior, const str& element, boost::shared_ptr<TSprite>& sprite);

  // The pieces in the order every room builds them.
  void BuildWall(sRoomParts& parts) const;
  void BuildFloor(sRoomParts& parts) const;
  void BuildBackgroundTop(sRoomParts& parts) const;
  // Hoods, centre table and cover, raw tables, closed sign, counters and fruit table.
  void BuildFixtures(sRoomParts& parts) const;
  // The three decor items: the first only once bought, the others plain or upgraded.
  void BuildDecor(sRoomParts& parts) const;
  // The closed notice's text, hidden.
  void BuildClosedText(sRoomParts& parts) const;
  // The cover in its two-places form.
  void UpgradeCenterSt(sRoomParts& parts) const;

  // Story mode with the level's time run out.
  static bool ClosedSignDue();
  // Shows the closed sign and text once due; they stay shown.
  static void UpdateClosedSign(sRoomParts& parts);

  // The common model's sprites in the order they go to the sprite root.
  static std::vector<boost::shared_ptr<TSprite>> HandOrder01(const sRoomParts& parts);
  // Hands the sprites to the sprite root and asks it to sort; nothing without one.
  static void Hand(const std::vector<boost::shared_ptr<TSprite>>& sprites);
  // Takes them out of the sprite root while it exists.
  static void TakeBack(const std::vector<boost::shared_ptr<TSprite>>& sprites);

private:
  str mFile;
  int mWorld;
  TXmlNode* mInterior;
  TLevelData* mCurrent;
  TLevelData* mDecor;
};

#endif
