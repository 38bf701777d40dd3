/*
 * Holds the step counter, countdown and frame data shared by the tutorials. FrameChanged runs the
 * derived class's Process, which may move mCurrentFrame; the getters then read the matching
 * "frameN" child, and DataRetrieved marks that frame as shown. Init has to come first, since it
 * supplies the element the frames are read from.
 */
#include "level/tutorial.h"

#include <cmath>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/utils.h"

const char* const TTutorial::kTutorialXml = "config/levels/tutorial.xml";

namespace {

// A point on the play field; a text that is no finite number reads as 0.
float Coordinate(TXmlNode* node, const char* name)
{
  const float v = float(atof(node->GetAttribute(name).c_str()));
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

TTutorial::TTutorial(int lastStep)
  : mLevel(nullptr),
    mUpgradesList(nullptr),
    mElement(nullptr),
    mCurrentFrame(0),
    mFrameShown(0),
    mFrameCount(0),
    mCountdown(0.0f),
    mLastStep(lastStep)
{
}

void TTutorial::Init(TXmlNode* element)
{
  mElement = element;
  mFrameCount = element ? TConfigReader::ParseInt(element->GetAttribute("framescount")) : 0;
  mCurrentFrame = 0;
  // Both counters start at 0, so FrameChanged stays false until a step advances.
  mFrameShown = 0;
}

bool TTutorial::FrameChanged()
{
  // Each call performs a step and may run the countdown, so this is no plain query. The answer
  // stays true until DataRetrieved is called.
  Process();
  return mCurrentFrame != mFrameShown;
}

TXmlNode* TTutorial::Frame()
{
  // The step number is the child's name: step 3 reads "frame3".
  return TConfigReader::OptionalChild(mElement, str::getFormatted("frame%d", mCurrentFrame).c_str());
}

str TTutorial::GetFrameText()
{
  TXmlNode* frame = Frame();
  const str label = frame ? frame->GetAttribute("text") : str();
  if (label.length() == 0) return str();
  TPlatform* platform = TPlatform::GetInstance();
  // Without a string table the label itself is shown.
  if (!platform || !platform->GetStringTable()) return label;
  return platform->GetStringTable()->GetString(label, str(), str(), str(), str(), str());
}

int TTutorial::GetX()
{
  TXmlNode* frame = Frame();
  return frame ? TConfigReader::ParseInt(frame->GetAttribute("panel_x")) : 0;
}

int TTutorial::GetY()
{
  TXmlNode* frame = Frame();
  return frame ? TConfigReader::ParseInt(frame->GetAttribute("panel_y")) : 0;
}

int TTutorial::ParseDirection(const str& word)
{
  if (word == "LEFT") return kLeft;
  if (word == "RIGHT") return kRight;
  if (word == "UP") return kUp;
  return kDown;
}

TTutorial::sArrows TTutorial::GetArrows()
{
  sArrows arrows;
  TXmlNode* frame = Frame();
  if (TXmlNode* a = TConfigReader::OptionalChild(frame, "arrow1"))
  {
    arrows.mArrow1 = true;
    arrows.mEnd1 = TVec2(Coordinate(a, "end_x"), Coordinate(a, "end_y"));
    arrows.mDirection1 = ParseDirection(a->GetAttribute("direction"));
  }
  if (TXmlNode* a = TConfigReader::OptionalChild(frame, "arrow2"))
  {
    arrows.mArrow2 = true;
    arrows.mEnd2 = TVec2(Coordinate(a, "end_x"), Coordinate(a, "end_y"));
    arrows.mDirection2 = ParseDirection(a->GetAttribute("direction"));
  }
  return arrows;
}

void TTutorial::RunCountdown(int timer)
{
  TUtils* utils = TUtils::GetInstance();
  // A timer index out of range leaves the countdown as it is. The value isn't clamped at zero,
  // which lets steps wait for it to turn negative.
  if (utils && timer >= 0 && timer < TUtils::kTimerCount) mCountdown -= utils->mTimers[timer].GetTickTime();
}
