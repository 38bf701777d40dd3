#ifndef GASTROVA_FOUNDATION_STATISTICS_H
#define GASTROVA_FOUNDATION_STATISTICS_H

// The counts of one story level for the metrics: combos by size, customers by how they
// left. Made on first use (the first level), deleted last by the game's main function;
// the counts run from the level's construction to DumpData at its end. Main thread only.
class TStatistics
{
public:
  // Combo sizes 2 to 6, counted at index size - 2.
  static const int kComboSizes = 5;
  static const int kColours = 5;
  static const int kColourCounts = 4;

  static TStatistics* GetInstance();
  static void Delete();
  virtual ~TStatistics();

  void ClearData();
  void SetLevelNumber(int level);
  // Each takes the combo size - 2; an index outside the counted sizes is ignored.
  void ComboDeliver(int index);
  void ComboPay(int index);
  void ComboClear(int index);
  // Colour 1 to 5, index 0 to 3; counted but never written.
  void ComboColor(int colour, int index);
  void CustomerLeft(bool fromQueue, int mood);
  // Writes the customer and combo blocks, then clears the counts.
  void DumpData();

  int GetLevelNumber() const { return mLevelNumber; }
  int GetCustomersLeft() const { return mCustomersLeft; }
  // 0 outside the counted colours and counts.
  int GetColourCombos(int colour, int index) const;

private:
  TStatistics();
  TStatistics(const TStatistics&) = delete;
  TStatistics& operator=(const TStatistics&) = delete;

  static void Count(int* counts, int index, const char* what);

  int mDeliveryCombos[kComboSizes];
  int mPaymentCombos[kComboSizes];
  int mClearingCombos[kComboSizes];
  int mColourCombos[kColours][kColourCounts];
  int mLevelNumber;
  int mCustomersLeft;
  int mMood0FromQueue;
  int mMood0FromTable;
  // Moods 1-2 (and any mood outside 0-10), 3-4, 5-6, 7-8, 9-10.
  int mMoodBands[5];

  static TStatistics* mInstance;
};

#endif
