// Zintar.dll: the XML grid window, its file reader, painting, the current row, scrolling by
// wheel and keys, and the owner's notifications.
#include "extlibs/zintar/zintar.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/win/wingdi.h"
#include "platform/win/winuser.h"
#include "platform/wnd/windc.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

namespace {

std::string g_userDir;   // of XMLFunc_Init; empty before
CalcDataCallBackFunc g_dataCallBack = nullptr;
CalcCmdCallBackFunc g_cmdCallBack = nullptr;

// A bare file name is of the user folder's cache once the module has started.
std::string GridFilePath(const char* path) {
  const std::string p = path ? path : "";
  if (p.empty() || g_userDir.empty() || p.find_first_of("\\/") != std::string::npos) return p;
  return g_userDir + "xml_cache\\" + p;
}

struct XmlColumn {
  std::string title;   // display text
  int width = 80;
  bool right = false;
};
struct XmlCell {
  std::string text;    // display text
  int tone = 0;        // 1 up, -1 down
};
struct XmlRow {
  int market = 0;
  std::string code;
  std::vector<XmlCell> cells;
};

// A file text as the program shows texts: traditional characters in the display code page.
std::string Shown(const QString& s) {
  const std::string gb = QelFromUtf8(s.toUtf8().toStdString(), CP_GB);
  if (gb.empty()) return gb;
  const int n = LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, gb.data(),
                             static_cast<int>(gb.size()), nullptr, 0);
  std::string trad(static_cast<size_t>(std::max(n, 0)) + 1, '\0');
  const int m = n > 0 ? LCMapStringA(LANG_CHINESE_PRC_STROKE, LCMAP_TRADITIONAL_CHINESE, gb.data(),
                                     static_cast<int>(gb.size()), trad.data(), n + 1)
                      : 0;
  trad.resize(static_cast<size_t>(std::max(m, 0)));
  return QelFromUtf16(QelToUtf16(m > 0 ? trad : gb, CP_GB), kQelAnsiCodePage);
}

// The columns and rows of a grid file; false when it is no readable grid file.
bool ReadGridFile(const char* gbPath, std::vector<XmlColumn>* cols, std::vector<XmlRow>* rows) {
  cols->clear();
  rows->clear();
  QFile file(QString::fromStdString(QelOsPath(gbPath ? gbPath : "")));
  if (!gbPath || !file.open(QIODevice::ReadOnly)) return false;
  QXmlStreamReader xml(&file);
  bool inGrid = false, sawGrid = false;
  XmlRow* row = nullptr;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::StartElement) {
      const auto name = xml.name();
      const QXmlStreamAttributes a = xml.attributes();
      if (!inGrid) {
        if (name != u"grid") return false;
        inGrid = sawGrid = true;
      } else if (name == u"col") {
        XmlColumn c;
        c.title = Shown(a.value("title").toString());
        bool ok = false;
        const int w = a.value("width").toInt(&ok);
        if (ok && w > 0 && w < 2000) c.width = w;
        c.right = a.value("align") == u"right";
        cols->push_back(c);
      } else if (name == u"row") {
        XmlRow r;
        r.market = a.value("market").toInt();
        r.code = a.value("code").toString().toStdString();
        rows->push_back(r);
        row = &rows->back();
      } else if (name == u"c" && row) {
        XmlCell c;
        c.tone = a.value("up") == u"1" ? 1 : a.value("down") == u"1" ? -1 : 0;
        c.text = Shown(xml.readElementText());
        row->cells.push_back(c);
      }
    } else if (t == QXmlStreamReader::EndElement && xml.name() == u"row") {
      row = nullptr;
    }
  }
  if (xml.hasError() || !sawGrid) {
    cols->clear();
    rows->clear();
    return false;
  }
  return true;
}

class CXmlGridWnd : public CWnd, public IXmlFunc {
 public:
  CXmlGridWnd(HWND owner, UINT message) : m_owner(owner), m_message(message) {
    m_scheme = {RGB(0, 0, 0),       RGB(192, 192, 192), RGB(64, 0, 0),   RGB(24, 24, 24),
                RGB(255, 255, 0),   RGB(0, 0, 128),     RGB(255, 80, 80), RGB(0, 230, 0)};
  }
  ~CXmlGridWnd() override {
    if (m_hWnd) DestroyWindow();
  }

  BOOL Make() {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS);
    if (!CreateEx(0, cls, "", WS_CHILD, 0, 0, 0, 0, m_owner, nullptr)) return FALSE;
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    m_font.CreateFontIndirect(&lf);
    return TRUE;
  }

  // ---- IXmlFunc.
  void SetRect(const RECT& rect) override {
    if (!m_hWnd) return;
    const CRect r(rect);
    MoveWindow(r.left, r.top, std::max<int>(r.Width(), 0), std::max<int>(r.Height(), 0), TRUE);
    ShowWindow(r.Width() > 0 && r.Height() > 0 ? SW_SHOW : SW_HIDE);
  }
  BOOL LoadFile(const char* path) override {
    m_path = GridFilePath(path);
    m_loadedTime = QelGetFileTime(m_path.c_str());
    const bool ok = ReadGridFile(m_path.c_str(), &m_cols, &m_rows);
    m_cur = m_rows.empty() ? -1 : std::clamp(m_cur, 0, static_cast<int>(m_rows.size()) - 1);
    m_first = std::clamp(m_first, 0, std::max(static_cast<int>(m_rows.size()) - 1, 0));
    Update(1);
    return ok ? TRUE : FALSE;
  }
  int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
  BOOL GetCurrentRow(int* market, char* code, int size) const override {
    if (m_cur < 0 || m_cur >= GetRowCount()) return FALSE;
    const XmlRow& r = m_rows[static_cast<size_t>(m_cur)];
    if (market) *market = r.market;
    if (code && size > 0) std::snprintf(code, static_cast<size_t>(size), "%s", r.code.c_str());
    return TRUE;
  }
  void SetScheme(const XmlGridScheme& scheme) override {
    m_scheme = scheme;
    Update(0);
  }
  void Update(int) override {
    if (m_hWnd) Invalidate(FALSE);
  }
  void Activate(BOOL active) override {
    if (active && m_hWnd && IsWindowVisible()) {
      SetFocus();
      Invalidate(FALSE);
    }
  }
  void Refresh() override {
    if (m_path.empty() || QelGetFileTime(m_path.c_str()) == m_loadedTime) return;
    // The current row stays on its security when the new file still has it.
    int market = 0;
    char code[32] = {};
    const bool had = GetCurrentRow(&market, code, sizeof code) != FALSE;
    const std::string path = m_path;
    LoadFile(path.c_str());
    if (!had) return;
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].market == market && m_rows[i].code == code) m_cur = static_cast<int>(i);
  }
  void SetFirstRow(int row) override {
    const int last = std::max(GetRowCount() - 1, 0);
    const int first = std::clamp(row, 0, last);
    if (first == m_first) return;
    m_first = first;
    Update(0);
  }
  int GetFirstRow() const override { return m_first; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN: {
        SetFocus();
        const int row = HitRow(GET_Y_LPARAM(lParam));
        if (row >= 0) {
          m_cur = row;
          Invalidate(FALSE);
        }
        if (message == WM_RBUTTONDOWN) Notify(1, 0);
        return 0;
      }
      case WM_MOUSEWHEEL:
        ScrollBy(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3);
        return 0;
      case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) MoveCursor(wParam == VK_UP ? -1 : 1);
        else if (wParam == VK_PRIOR || wParam == VK_NEXT)
          MoveCursor(wParam == VK_PRIOR ? -PageRows() : PageRows());
        return 0;
      case WM_DESTROY: m_font.DeleteObject(); break;
      default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  int LineHeight() const { return 22; }
  int PageRows() const {
    CRect r;
    const_cast<CXmlGridWnd*>(this)->GetClientRect(&r);
    return std::max((r.Height() - LineHeight()) / LineHeight(), 1);
  }
  int HitRow(int y) const {
    if (y < LineHeight()) return -1;
    const int row = m_first + (y - LineHeight()) / LineHeight();
    return row < GetRowCount() ? row : -1;
  }
  void Notify(WPARAM what, LPARAM value) {
    if (m_owner) ::SendMessage(m_owner, m_message, what, value);
  }
  void ScrollBy(int rows) {
    const int before = m_first;
    SetFirstRow(m_first + rows);
    if (m_first != before) Notify(2, m_first);
  }
  void MoveCursor(int by) {
    if (m_rows.empty()) return;
    m_cur = std::clamp(m_cur + by, 0, GetRowCount() - 1);
    const int before = m_first;
    if (m_cur < m_first) m_first = m_cur;
    if (m_cur >= m_first + PageRows()) m_first = m_cur - PageRows() + 1;
    Invalidate(FALSE);
    if (m_first != before) Notify(2, m_first);
  }

  void Paint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC mem;
    CBitmap bmp;
    if (!mem.CreateCompatibleDC(&dc) ||
        !bmp.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
      return;
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    CFont* oldFont = m_font.m_hObject ? mem.SelectObject(&m_font) : nullptr;
    mem.SetBkMode(TRANSPARENT);
    const XmlGridScheme& s = m_scheme;
    mem.FillSolidRect(&client, s.back);
    const int h = LineHeight();
    mem.FillSolidRect(0, 0, client.Width(), h, s.headerBack);
    mem.FillSolidRect(0, h - 1, client.Width(), 1, s.line);
    int x = 0;
    for (const XmlColumn& c : m_cols) {
      CRect rc(x + 4, 0, x + c.width - 4, h);
      mem.SetTextColor(s.headerText);
      mem.DrawText(c.title.c_str(), -1, &rc,
                   (c.right ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
      x += c.width;
      mem.FillSolidRect(x - 1, 0, 1, client.Height(), s.line);
    }
    if (m_rows.empty()) {
      CRect rc(0, h, client.Width(), client.Height());
      mem.SetTextColor(s.text);
      mem.DrawText(Shown(QString::fromUtf8(reinterpret_cast<const char*>(u8"没有数据"))).c_str(), -1, &rc,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    for (int i = m_first, y = h; i < GetRowCount() && y < client.Height(); ++i, y += h) {
      const XmlRow& r = m_rows[static_cast<size_t>(i)];
      if (i == m_cur) mem.FillSolidRect(0, y, client.Width(), h - 1, s.cursorBack);
      mem.FillSolidRect(0, y + h - 1, client.Width(), 1, s.line);
      int cx = 0;
      for (size_t k = 0; k < m_cols.size(); ++k) {
        const XmlColumn& c = m_cols[k];
        if (k < r.cells.size()) {
          const XmlCell& cell = r.cells[k];
          mem.SetTextColor(cell.tone > 0 ? s.up : cell.tone < 0 ? s.down : s.text);
          CRect rc(cx + 4, y, cx + c.width - 4, y + h);
          mem.DrawText(cell.text.c_str(), -1, &rc,
                       (c.right ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE);
        }
        cx += c.width;
      }
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    if (oldFont) mem.SelectObject(oldFont);
    mem.SelectObject(oldBmp);
  }

  HWND m_owner;
  UINT m_message;
  XmlGridScheme m_scheme;
  CFont m_font;
  std::string m_path;
  LONGLONG m_loadedTime = -1;
  std::vector<XmlColumn> m_cols;
  std::vector<XmlRow> m_rows;
  int m_cur = 0;
  int m_first = 0;
};

}  // namespace

QEL_EXPORT IXmlFunc* NewXMLFunc(HWND owner, UINT notifyMessage) {
  auto* grid = new CXmlGridWnd(owner, notifyMessage);
  if (!grid->Make()) {
    delete grid;
    return nullptr;
  }
  return grid;
}

QEL_EXPORT void DelXMLFunc(IXmlFunc* grid) { delete static_cast<CXmlGridWnd*>(grid); }

QEL_EXPORT int Zintar_GetVersion(float* version, char* build, int size) {
  if (version) *version = 1.0f;
  if (build && size > 0) std::snprintf(build, static_cast<size_t>(size), "%s", "Zintar 1.0");
  return 1;
}

QEL_EXPORT int XMLFunc_Init(const char* programDir, const char* userDir, const char* connectCfg, int flag) {
  (void)programDir;
  (void)connectCfg;
  (void)flag;
  if (!userDir || !userDir[0]) return 0;
  g_userDir = userDir;
  if (g_userDir.back() != '\\' && g_userDir.back() != '/') g_userDir += '\\';
  return 1;
}

QEL_EXPORT void XMLFunc_RegisterCallBack(CalcDataCallBackFunc dataCallBack, CalcCmdCallBackFunc cmdCallBack) {
  g_dataCallBack = dataCallBack;
  g_cmdCallBack = cmdCallBack;
}
