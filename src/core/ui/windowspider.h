#ifndef QUILLON_CORE_WINDOWSPIDER_H
#define QUILLON_CORE_WINDOWSPIDER_H

class TButton;
class TWindow;
class TWindowManager;

// A visitor of the direct children of a window (TWindow::ForEachChild); Process returns
// false to stop. Visitors of a subtree walk the children of what they visit themselves.
class TWindowSpider
{
public:
  virtual ~TWindowSpider() {}
  virtual bool Process(TWindow* window) = 0;
};

// Orphans each child and hands it to the deferred destruction.
class ChildrenDelete : public TWindowSpider
{
public:
  ChildrenDelete(TWindow* parent, TWindowManager* manager) : mParent(parent), mManager(manager) {}
  bool Process(TWindow* window) override;

private:
  TWindow* mParent;
  TWindowManager* mManager;
};

// The largest right and bottom edge of the children.
class GetLargest : public TWindowSpider
{
public:
  GetLargest(int right, int bottom) : mRight(right), mBottom(bottom) {}
  bool Process(TWindow* window) override;

  int mRight;
  int mBottom;
};

// The enabled default and cancel buttons of a subtree.
class FindDefault : public TWindowSpider
{
public:
  FindDefault() : mDefault(nullptr), mCancel(nullptr) {}
  bool Process(TWindow* window) override;

  TButton* mDefault;
  TButton* mCancel;
};

// Tells every window of a popped subtree, children before their parents.
class TModalPoppedSpider : public TWindowSpider
{
public:
  bool Process(TWindow* window) override;
};

#endif
