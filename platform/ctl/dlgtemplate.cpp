// Reading dialog templates (classic and extended layouts, UTF-16 texts to code page 950), the
// template resources and the dialog base units.
#include "platform/ctl/dlgtemplate.h"

#include <cstring>

#include "platform/ctl/ctlimpl.h"
#include "platform/ctl/dialog.h"
#include "platform/wnd/winapi.h"
#include "platform/sys/resource.h"

namespace {

class Reader {
public:
  Reader(const unsigned char* p, size_t size) : m_base(p), m_p(p), m_size(size) {}
  bool ok() const { return m_ok; }
  size_t offset() const { return static_cast<size_t>(m_p - m_base); }
  bool Need(size_t n) {
    if (m_size && offset() + n > m_size) m_ok = false;
    return m_ok;
  }
  WORD Word() {
    if (!Need(2)) return 0;
    WORD v = static_cast<WORD>(m_p[0] | (m_p[1] << 8));
    m_p += 2;
    return v;
  }
  DWORD Dword() {
    WORD lo = Word();
    WORD hi = Word();
    return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    if (!Need(1)) return 0;
    return *m_p++;
  }
  // A zero-terminated UTF-16 text.
  std::string Text() {
    std::u16string w;
    for (;;) {
      WORD c = Word();
      if (!m_ok || c == 0) break;
      w.push_back(static_cast<char16_t>(c));
    }
    return QelFromUtf16(w, kQelAnsiCodePage);
  }
  // A text or an ordinal (0xFFFF then the number, given as "#n"); a lone 0 is empty.
  std::string SzOrOrd(bool* ordinal = nullptr, WORD* number = nullptr) {
    if (!Need(2)) return std::string();
    WORD first = static_cast<WORD>(m_p[0] | (m_p[1] << 8));
    if (first == 0xFFFF) {
      Word();
      WORD n = Word();
      if (ordinal) *ordinal = true;
      if (number) *number = n;
      return "#" + std::to_string(n);
    }
    if (ordinal) *ordinal = false;
    return Text();
  }
  void Align(size_t a) {
    while (offset() % a) {
      if (!Need(1)) return;
      ++m_p;
    }
  }
  void Skip(size_t n) {
    if (Need(n)) m_p += n;
  }
  const unsigned char* Here() const { return m_p; }

private:
  const unsigned char* m_base;
  const unsigned char* m_p;
  size_t m_size;
  bool m_ok = true;
};

const char* ClassOfAtom(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

}  // namespace

std::vector<unsigned char> QelMakeDialogTemplate(DWORD style, short cx, short cy, const char16_t* caption,
                                                 const char16_t* face, WORD points,
                                                 const std::vector<QelDlgItemSpec>& items) {
  std::vector<unsigned char> b;
  auto word = [&](WORD w) {
    b.push_back(static_cast<unsigned char>(w & 0xFF));
    b.push_back(static_cast<unsigned char>(w >> 8));
  };
  auto dword = [&](DWORD d) {
    word(static_cast<WORD>(d & 0xFFFF));
    word(static_cast<WORD>(d >> 16));
  };
  auto text = [&](const char16_t* t) {
    for (; t && *t; ++t) word(static_cast<WORD>(*t));
    word(0);
  };
  dword(style | DS_SETFONT);
  dword(0);
  word(static_cast<WORD>(items.size()));
  for (short v : {short(0), short(0), cx, cy}) word(static_cast<WORD>(v));
  word(0);   // no menu
  word(0);   // the dialog class
  text(caption);
  word(points);
  text(face);
  for (const QelDlgItemSpec& it : items) {
    while (b.size() % 4) b.push_back(0);
    dword(it.style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {it.x, it.y, it.cx, it.cy}) word(static_cast<WORD>(v));
    word(it.id);
    word(0xFFFF);
    word(it.atom);
    text(it.text);
    word(0);   // no creation data
  }
  return b;
}

namespace {

INT_PTR TextDialogProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
  // The texts ride on the window's user data from WM_INITDIALOG on.
  if (message == WM_INITDIALOG) {
    SetWindowLongPtr(dlg, GWLP_USERDATA, lparam);
    for (const QelDlgText& t : *reinterpret_cast<const std::vector<QelDlgText>*>(lparam))
      SetDlgItemText(dlg, t.id, t.text->c_str());
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id != IDOK && id != IDCANCEL) return FALSE;
  if (id == IDOK) {
    char text[256];
    for (const QelDlgText& t : *reinterpret_cast<const std::vector<QelDlgText>*>(GetWindowLongPtr(dlg, GWLP_USERDATA))) {
      GetDlgItemText(dlg, t.id, text, sizeof text);
      *t.text = text;
      std::memset(text, 0, sizeof text);
      SetDlgItemText(dlg, t.id, "");
    }
  }
  EndDialog(dlg, id);
  return TRUE;
}

}  // namespace

INT_PTR QelRunTextDialog(const std::vector<unsigned char>& tpl, HWND owner, const std::vector<QelDlgText>& texts) {
  return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), owner, TextDialogProc,
                                 reinterpret_cast<LPARAM>(&texts));
}

BOOL QelParseDialogTemplate(const void* data, size_t size, QelDlgTemplateInfo* out) {
  if (!data || !out) return FALSE;
  *out = QelDlgTemplateInfo();
  Reader r(static_cast<const unsigned char*>(data), size);
  bool ex = false;
  {
    Reader peek(static_cast<const unsigned char*>(data), size);
    WORD ver = peek.Word();
    WORD sig = peek.Word();
    ex = ver == 1 && sig == 0xFFFF;
  }
  WORD count = 0;
  if (ex) {
    r.Word();
    r.Word();
    out->helpId = r.Dword();
    out->exStyle = r.Dword();
    out->style = r.Dword();
  } else {
    out->style = r.Dword();
    out->exStyle = r.Dword();
  }
  count = r.Word();
  out->x = r.Short();
  out->y = r.Short();
  out->cx = r.Short();
  out->cy = r.Short();
  out->menu = r.SzOrOrd();
  bool clsOrd = false;
  WORD clsNum = 0;
  std::string cls = r.SzOrOrd(&clsOrd, &clsNum);
  out->className = clsOrd ? (ClassOfAtom(clsNum) ? ClassOfAtom(clsNum) : "") : cls;
  out->caption = r.Text();
  if (out->style & (DS_SETFONT | DS_FIXEDSYS)) {
    out->pointSize = r.Word();
    if (ex) {
      out->weight = r.Word();
      out->italic = r.Byte();
      out->charset = r.Byte();
    }
    out->face = r.Text();
  }
  for (WORD i = 0; i < count && r.ok(); ++i) {
    r.Align(4);
    QelDlgItem it;
    if (ex) {
      r.Dword();  // help id
      it.exStyle = r.Dword();
      it.style = r.Dword();
    } else {
      it.style = r.Dword();
      it.exStyle = r.Dword();
    }
    it.x = r.Short();
    it.y = r.Short();
    it.cx = r.Short();
    it.cy = r.Short();
    it.id = ex ? r.Dword() : r.Word();
    bool ord = false;
    WORD num = 0;
    std::string c = r.SzOrOrd(&ord, &num);
    if (ord) {
      const char* name = ClassOfAtom(num);
      if (!name) return FALSE;
      it.className = name;
    } else {
      it.className = c;
    }
    it.text = r.SzOrOrd();
    WORD extra = r.Word();
    if (extra) {
      if (!r.Need(extra)) return FALSE;
      it.creationData.assign(r.Here(), r.Here() + extra);
      r.Skip(extra);
    }
    out->items.push_back(std::move(it));
  }
  return r.ok() ? TRUE : FALSE;
}

LPCDLGTEMPLATE QelLoadDialogTemplate(HINSTANCE instance, LPCSTR name, DWORD* size) {
  HRSRC res = FindResourceA(reinterpret_cast<HMODULE>(instance), name, RT_DIALOG);
  if (!res) return nullptr;
  HGLOBAL g = LoadResource(reinterpret_cast<HMODULE>(instance), res);
  if (size) *size = SizeofResource(reinterpret_cast<HMODULE>(instance), res);
  return static_cast<LPCDLGTEMPLATE>(LockResource(g));
}

SIZE QelDialogBaseUnits(HFONT font) {
  return SIZE{qelctl::AverageCharWidth(font), qelctl::LineHeight(font)};
}

HFONT QelDialogFont(const QelDlgTemplateInfo& t, bool* owned) {
  if (owned) *owned = false;
  if (!(t.style & (DS_SETFONT | DS_FIXEDSYS)) || t.face.empty()) return qelctl::DefaultFont();
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(t.pointSize ? t.pointSize : 9, 96, 72);
  lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
  lf.lfItalic = t.italic;
  lf.lfCharSet = t.charset ? t.charset : DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
  HFONT f = CreateFontIndirect(&lf);
  if (!f) return qelctl::DefaultFont();
  if (owned) *owned = true;
  return f;
}
