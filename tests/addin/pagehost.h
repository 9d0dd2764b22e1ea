// A recording host for the add-in's pages: host controls as real child windows of their kinds,
// message and confirmation boxes recorded with answers the test sets, the host's quote data.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addin/core/addinapp.h"
#include "addin/core/features.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/wnd.h"
#include "tests/addin/fakehost.h"
#include "tests/platform_wnd/testapp.h"

// A host control: a real child window of the kind the type names.
class PageControl : public IControl {
 public:
  PageControl(const std::string& t, HWND parent, const RECT& r, UINT id, DWORD style,
              const char* text)
      : type(t), id(id) {
    bool button = t == "ButtonEx" || t == "ButtonST" || t == "RadioButton" || t == "CheckBoxEx";
    const char* cls = button ? "Button" : t == "AddinTList" ? "ListBox" : "Static";
    DWORD s = (style & ~WS_VISIBLE) | WS_CHILD | (style & WS_VISIBLE);
    if (t == "RadioButton") s = (s & ~0xF) | BS_AUTORADIOBUTTON;
    if (t == "CheckBoxEx") s = (s & ~0xF) | BS_AUTOCHECKBOX;
    if (t == "ButtonST" || t == "ButtonEx") s &= ~0xF;
    wnd.CreateEx(0, cls, QelGbToDisplay(text ? text : "").c_str(), s, r.left, r.top,
                 r.right - r.left, r.bottom - r.top, parent, (HMENU)(UINT_PTR)id);
  }
  void* QueryTyped(int) override { return nullptr; }
  HWND GetHwnd() override { return wnd.GetSafeHwnd(); }
  std::string type;
  UINT id;
  CWnd wnd;
};

// The host's parameter block: a name and the fields of one answer row.
class PageParam : public IFeatureParam {
 public:
  std::string name;
  std::map<int, std::string> fields;
  void Clear() override { name.clear(); fields.clear(); }
  const char* GetName() override { return name.c_str(); }
  const char* GetField(int id) override {
    auto it = fields.find(id);
    return it == fields.end() ? "" : it->second.c_str();
  }
  void SetName(const char* n, int) override { name = n ? n : ""; }
  void SetSource(IJelkJob* job, int row, int) override {
    fields.clear();
    FakeJob* source = static_cast<FakeJob*>(job);
    if (source && row >= 0 && row < (int)source->rows.size()) fields = source->rows[(size_t)row];
  }
};

class PagePort : public FakePort, public IJelkGUIUtility {
 public:
  PageParam param;
  std::vector<std::string> quoted;   // codes shown in the host's quote
  IFeatureParam* GetFeatureParam() override { return &param; }
  int ShowSecurityEx(const char* code, int, int, int, int, int, HWND) override {
    quoted.push_back(code ? code : "");
    return 1;
  }
  std::vector<std::unique_ptr<PageControl>> controls;
  std::vector<std::pair<std::string, UINT>> confirms, boxes;   // text, style
  int confirmAnswer = 1;
  int boxAnswer = IDOK;
  IFeature* active = nullptr;
  float quote[3] = {0, 0, 0};   // last, bid, ask of the host's quote data
  int quoteQueries = 0;

  IControl* CreateControl(const char* type, HWND parent, const RECT* r, UINT id, DWORD style,
                          const char* text) override {
    controls.push_back(std::make_unique<PageControl>(type, parent, *r, id, style, text));
    return controls.back().get();
  }
  void ReleaseControl(IControl*) override {}
  void* QueryUtility(const char* name) override {
    if (std::string(name) == "JelkGUIUtility") return static_cast<IJelkGUIUtility*>(this);
    return FakePort::QueryUtility(name);
  }
  IFeature* GetActiveFeature() override { return active; }
  std::string shownCode;   // the security the host's quote display shows
  int QueryQuoteData(const char*, int, int kind, void* out, int, int, int, int, int*) override {
    if (kind == 124) return shownCode.empty() ? -1 : 0;
    if (kind == 126) {
      BYTE* record = static_cast<BYTE*>(out);
      std::snprintf(reinterpret_cast<char*>(record), 20, "%s", shownCode.c_str());
      WORD market = 8;
      std::memcpy(record + 60, &market, 2);
      return 1;
    }
    if (kind != 102) return 0;
    ++quoteQueries;
    BYTE* b = static_cast<BYTE*>(out);
    std::memcpy(b + 20, &quote[0], 4);
    std::memcpy(b + 61, &quote[1], 4);
    std::memcpy(b + 101, &quote[2], 4);
    return 1;
  }
  int MessageBox(const char* text, const char* caption, UINT style, HWND, int) override {
    boxes.push_back({text, style});
    return boxAnswer;
  }
  int ConfirmBox(const char* text, const char* caption, UINT style, HWND, int, int) override {
    confirms.push_back({text, style});
    return confirmAnswer;
  }
  void OnEditFocus(HWND) override {}
  bool Made(const char* type, UINT id) const {
    for (auto& c : controls)
      if (c->type == type && c->id == id) return true;
    return false;
  }
};

// The window's own visible style (the page itself is shown by its host).
inline bool Shown(CWnd* page, int id) {
  return (::GetWindowLong(page->GetDlgItem(id)->m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A page of the feature table opened in a frame over a PagePort (the add-in initialised on it).
template <typename Page>
class PageFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureQApp();
    TheApp().InitInstance();
  }
  void SetUp() override {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 500, nullptr, nullptr));
    TheAddin()->Initialize(&port);
  }
  void TearDown() override {
    if (feature) feature->Destroy();
    TheAddin()->Initialize(nullptr);
    frame.DestroyWindow();
  }
  Page* Open(const char* name) {
    IFeatureEntry* entries[80];
    int n = TheAddin()->GetFeatures(entries, 80);
    for (int i = 0; i < n; ++i)
      if (std::string(entries[i]->GetName()) == name) {
        void* out = nullptr;
        if (!entries[i]->Create(frame.GetSafeHwnd(), nullptr, &out)) return nullptr;
        feature = static_cast<IFeature*>(out);
        port.active = feature;
        return static_cast<Page*>(CWnd::FromHandlePermanent(feature->GetHwnd()));
      }
    return nullptr;
  }
  void Close() {
    if (feature) feature->Destroy();
    feature = nullptr;
  }
  // The jobs submitted with a function.
  std::vector<FakeJob*> Sent(int function) {
    std::vector<FakeJob*> out;
    for (auto& j : port.jobs)
      if (j->function == function && j->tag != 0) out.push_back(j.get());
    return out;
  }
  PagePort port;
  CWnd frame;
  IFeature* feature = nullptr;
};
