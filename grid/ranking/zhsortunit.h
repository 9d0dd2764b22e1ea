// ZHSORT_UNIT, the composite ranking unit: up to nine boxes of the host's rankings of one market
// category, twenty entries a box, with their layouts, item sets, selection and keys.
#pragma once

#include "grid/columns/colcatalog.h"
#include "units/unitbase.h"

class CDC;

constexpr int kZhSortBoxes = 9;
constexpr int kZhSortRows = 20;
constexpr int kZhSortLayouts = 8;
constexpr UINT kUmZhSortCategory = 201, kUmZhSortRequest = 5112;
constexpr UINT_PTR kTimerZhSort = 26214;
constexpr UINT kCmdZhSortSettings = 33651;
constexpr float kZhSortNoValue = 7654321.0f;

// One box's answer: the securities the store holds, in rank order, with price and value.
struct ZhSortBox {
  int count = 0;
  int index[kZhSortRows] = {};
  float price[kZhSortRows] = {};
  float value[kZhSortRows] = {};
};

// The layout table: boxes shown, rows × columns, the code of the layout files, the radio of
// dialog 631.
struct ZhSortLayoutDef {
  int boxes, rows, cols, code, radio;
};
const ZhSortLayoutDef& GetZhSortLayout(int layout);
int ZhSortLayoutFromCode(int code);
// The layout of a radio of dialog 631 (the table's radio column backwards).
int ZhSortLayoutOfRadio(int radio);

// The layout view's maker, keys, commands and hit test of the unit (type 13).
void InstallZhSortHooks();

class ZHSORT_UNIT : public CUnitBase {
 public:
  explicit ZHSORT_UNIT(const UnitCreateInfo* info);
  ~ZHSORT_UNIT() override;

  LRESULT UnitProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetLayout(int layout);
  void SetLocked(int locked) { m_bLocked = locked ? 1 : 0; }
  signed char* GetBasicItems() { return m_BasicItems; }
  int GetLayoutCode() const { return GetZhSortLayout(m_nLayout).code; }
  static int LayoutFromCode(int code) { return ZhSortLayoutFromCode(code); }
  // The layout code, the basic set "%d,...,%d" (at least 40 bytes) and the category.
  void GetSaveInfo(int* code, char* text, size_t size, int* category) const;
  // The basic set from its comma list (an empty text keeps it).
  void SetBasicItemsText(const char* text);
  int IsBelowHeader(int x, int y) const;
  int GetSelectedStock() const;
  void SelectColumnSet(int set);
  // The item set in use: the extended defaults, the fund set or the basic set.
  const signed char* ItemsInUse() const;
  // The answer block a box position shows (0..8; may be outside 0..8 for a bad item code).
  int BlockOfBox(int position) const;
  // The box and row under a point of the owner window; FALSE when none.
  BOOL HitTest(int x, int y, int* box, int* row) const;
  // The category's name as the title shows it.
  void GetCategoryTitle(char* out, size_t size) const;

  // Sends the request (message 5112).
  void Request();
  // The answer of sub-request 8 on the connection (1 extended).
  void OnAnswer();
  void Paint(CDC* target);
  BOOL OnKey(UINT vk);

  // ---- Members in their declared order.
  int m_nHeaderHeight = 0;
  int m_nIconX = 0;
  int m_bMarketSet = 0;
  int m_bCompact = 0;
  int m_bExtMarket = 0;
  int m_nColumnSet = 0;
  int m_bLocked = 0;
  short m_BoxVisible[kZhSortBoxes] = {};
  int m_nRows = 0, m_nCols = 0;
  int m_nRowsPerBox = kZhSortRows;
  int m_nRowHeight = 20;
  signed char m_BasicItems[kZhSortBoxes] = {};
  signed char m_ExtItems[kZhSortBoxes] = {};
  signed char m_FundItems[kZhSortBoxes] = {};
  int m_nCategory = 6;
  char m_LongTitles[kZhSortBoxes][kRankTitleSize] = {};
  char m_ShortTitles[kZhSortBoxes][kRankTitleSize] = {};
  CRect m_BoxRects[kZhSortBoxes];
  int m_nCategoryStockCount = 0;
  ZhSortBox m_Blocks[kZhSortBoxes];
  int m_nSelection = -1;
  int m_bInTimerRefresh = 0;
  int m_nRequestCount = 0;
  int m_nLayout = 0;

 private:
  void ApplyLayout();
  void BuildTitles();
  void FillCategoryStocks();
  BOOL InLayoutView() const { return m_nLayoutFamily == 1; }
  BOOL ShowsSetTabs() const;
  void DrawHeader(CDC* dc, int width);
  void DrawBox(CDC* dc, int position, int item, const CRect& box);
  void ShowMenu(int x, int y, BOOL withSettings);
  // Visible boxes in index order.
  int VisibleBox(int n) const;
  int VisibleCount() const;
};
