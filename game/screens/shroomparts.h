#ifndef GASTROVA_SCREENS_SHROOMPARTS_H
#define GASTROVA_SCREENS_SHROOMPARTS_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/str.h"

class TSprite;
class TXmlNode;

// The fixed furniture every shop room shows: both cooker hoods, the centre table, the two
// raw-ingredient tables and the fruit table, placed by "config/%d/interior.xml" of the
// current restaurant. The fruit table hides while the previous level had no fruit. The
// rooms own the parts; the sprites are also the play-field root's. Main thread only.
class TSHRoomParts
{
public:
  // The interior element of the current restaurant; null when the file lacks one.
  static TXmlNode* Interior();
  // A sprite with the texture of the name pattern, placed by the element of that name.
  static boost::shared_ptr<TSprite> Make(TXmlNode* interior, const char* element, const char* texture);
  // The placement of the child element: position, opaque, untinted, and its layer.
  static void SetParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite);

  void Init();
  // The six in member order.
  std::vector<boost::shared_ptr<TSprite>> Sprites() const;
  void SetTint(const TColor& tint);

  boost::shared_ptr<TSprite> mHoodLeft;
  boost::shared_ptr<TSprite> mHoodRight;
  boost::shared_ptr<TSprite> mCenterTable;
  boost::shared_ptr<TSprite> mRightTableRaw;
  boost::shared_ptr<TSprite> mLeftTableRaw;
  boost::shared_ptr<TSprite> mTableFruits;
};

#endif
