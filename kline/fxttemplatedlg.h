// CIndexTemplateDlg (dialog 805, "指標模板管理"): the indicator templates and the security
// bindings in three modes: manage (rename, move, delete; both tabs), save the chart's layout as a
// template (or replace one) and bind the shown security to a template. It works on copies of both
// tables; OK writes them back and saves both files.
#pragma once

#include <vector>

#include "kline/fxtchart.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "units/chartshared.h"

struct StockInfo;

constexpr UINT kIndexTemplateTemplate = 805;

class CIndexTemplateDlg : public CDialog {
 public:
  enum Mode { kManage = 0, kSaveAs = 1, kBind = 2 };
  enum : UINT {
    kIdList = 1938, kIdTabs = 1939, kIdName = 1940, kIdPeriod = 1941,
    kIdDelete = 2223, kIdRename = 2225, kIdUp = 2226, kIdDown = 2227
  };
  explicit CIndexTemplateDlg(CWnd* parent = nullptr);
  // Save-as mode, bind mode; both FALSE is the manager.
  void SetCurInfo(BOOL saveAs, BOOL bind);
  // The layout saved in save-as mode (its name is the edit's).
  void SetNewTemplate(const FxtLayoutRecord& rec);
  void SetCurStock(const StockInfo* stock);
  int GetMode() const { return m_nMode; }
  // The template the security was bound to on OK in bind mode (-1 none).
  int m_nBoundTemplate = -1;

  // The copies the dialog works on.
  std::vector<FxtLayoutRecord> m_Templates;
  TemplateBindingList m_Bindings;
  int m_nTab = 0;   // 0 templates, 1 bindings

  // A template row's content (GB) and a binding row's security (for display).
  static std::string TemplateContent(const FxtLayoutRecord& rec);
  static std::string BindingTitle(const TemplateBinding& b);

  // The buttons' handlers (also for tests).
  void OnDelete();
  void OnSaveOrRename();
  void OnMove(int delta);
  void OnListDoubleClick();
  void ShowTab(int tab);
  int Selected() const;
  void Select(int row);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The dialog's messages (a test answers them).
  virtual int Ask(const char* gbText, UINT type);

 private:
  void FillList(int select);
  void ShowButtons();
  std::string EditName();
  // Copies the tables back, saves both files and closes with IDOK.
  void Commit();
  int m_nMode = kManage;
  FxtLayoutRecord m_New{};
  const StockInfo* m_pStock = nullptr;
  CImageList m_Images;
};

// The chart views' hook (ChartSharedRefs::runTemplateDlg): the manager (bind FALSE) or the binding
// of a security; IDOK when the tables changed, *bound the template bound.
INT_PTR RunIndexTemplateDlg(CWnd* parent, BOOL bind, const StockInfo* stock, int* bound);
