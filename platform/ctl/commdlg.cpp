// The common dialogs on Qt's: file open and save (filters, default extension, the overwrite and
// must-exist prompts, several files), colours and fonts; and the class library's wrappers.
#include "platform/ctl/commdlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDialog>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ctl/ctlimpl.h"
#include "platform/sys/files.h"
#include "platform/docview/winapp.h"
#include "platform/wnd/msgbox.h"

namespace qelctl {

namespace {
// Asked first by the file, colour and font dialogs. When it returns false, or none is set, the Qt
// dialog runs instead.
QelCommonHook g_commonHook = nullptr;
// One value shared by all the dialogs. Each one zeroes it on entry, so after a FALSE return 0
// means a cancel or no dialog rather than a short buffer.
DWORD g_lastError = 0;

// Climbs to the root window, so a dialog asked for by a child control is parented to its top-level
// window. Null gives a dialog without a parent.
QWidget* WidgetFor(HWND owner) {
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  CWnd* w = top ? CWnd::FromHandlePermanent(top) : nullptr;
  return w ? w->QelWidget() : nullptr;
}

// False with no application object and also with a plain QCoreApplication, under which widgets
// cannot be made.
bool HasGui() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

std::string Big5(const char* utf8) { return QelFromUtf8(utf8, kQelAnsiCodePage); }

QString OsPath(const std::string& gb) { return QString::fromStdString(QelPathToOs(gb)); }
std::string GbPath(const QString& os) { return QelPathFromOs(os.toStdString()); }

// "desc\0pat;pat\0..." into Qt's "desc (pat pat)" list; *patterns gets the patterns of each.
QStringList QtFilters(const char* f, std::vector<std::vector<std::string>>* patterns) {
  // The pairs "Text\0*.txt;*.doc\0\0" give one entry, "Text (*.txt *.doc)". The lists pushed to
  // patterns run parallel to the returned entries.
  QStringList out;
  if (!f) return out;
  while (*f) {
    std::string desc = f;
    f += desc.size() + 1;
    // A description with no pattern after it ends the list and is dropped.
    if (!*f) break;
    std::string pats = f;
    f += pats.size() + 1;
    std::vector<std::string> list;
    std::string qt;
    size_t p = 0;
    // The bound is <= because the last piece sets p to size + 1. "*.txt;*.doc" has 11 characters:
    // p goes 0, 6, 12 and the loop stops.
    while (p <= pats.size()) {
      size_t q = pats.find(';', p);
      if (q == std::string::npos) q = pats.size();
      std::string one = pats.substr(p, q - p);
      while (!one.empty() && one.front() == ' ') one.erase(0, 1);
      while (!one.empty() && one.back() == ' ') one.pop_back();
      if (!one.empty()) {
        list.push_back(one);
        if (!qt.empty()) qt += ' ';
        qt += one;
      }
      p = q + 1;
    }
    if (patterns) patterns->push_back(list);
    // The two halves differ in encoding: the description is code page 950, while the patterns are
    // converted like file names so that they match names on disk.
    out << QelFrom950(desc) + QStringLiteral(" (") + QString::fromStdString(QelPathToOs(qt)) + QStringLiteral(")");
  }
  return out;
}

// Takes either separator: "/d/x/a.txt" gives "a.txt". A path without one comes back whole.
std::string NameOf(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Looks at the name alone, so the dot in "/d.x/a" does not count as an extension.
bool HasExtension(const std::string& path) { return NameOf(path).find('.') != std::string::npos; }

bool Exists(const std::string& gb) { return QFileInfo::exists(OsPath(gb)); }

}  // namespace

void SetCommonHook(QelCommonHook hook) { g_commonHook = hook; }
QelCommonHook GetCommonHook() { return g_commonHook; }

// Takes UTF-8 and converts it for the ANSI message box, so callers must bring every part of a
// message to UTF-8 first.
int LayerMessageBox(HWND owner, const char* utf8, UINT type) {
  return MessageBoxA(owner, Big5(utf8).c_str(), nullptr, type);
}

namespace {

// The return value says whether the user could be asked at all; a cancel returns true with ans->ok
// false.
bool AskUserForFiles(const OPENFILENAMEA* ofn, bool open, CommonAnswer* ans) {
  if (!HasGui()) return false;
  std::vector<std::vector<std::string>> pats;
  QStringList filters = QtFilters(ofn->lpstrFilter, &pats);
  std::string start = ofn->lpstrFile ? ofn->lpstrFile : "";
  QString dir = ofn->lpstrInitialDir ? OsPath(ofn->lpstrInitialDir) : QString();
  QString title = ofn->lpstrTitle ? QelFrom950(ofn->lpstrTitle) : QString();
  QFileDialog dlg(WidgetFor(ofn->hwndOwner), title, dir);
  dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Multiple selection takes precedence over must-exist here. Saving keeps Qt's default mode,
  // which accepts a name that does not exist yet.
  if (open) {
    dlg.setFileMode((ofn->Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                    : (ofn->Flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
  }
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);  // the layer asks, as the platform does
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // The record counts filters from 1, Qt's list from 0; an index of 0 selects the first filter,
    // and one past the end leaves Qt's choice.
    int idx = ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
    if (idx < filters.size()) dlg.selectNameFilter(filters[idx]);
  }
  if (ofn->lpstrDefExt && *ofn->lpstrDefExt) dlg.setDefaultSuffix(QString::fromLatin1(ofn->lpstrDefExt));
  if (!start.empty()) dlg.selectFile(OsPath(start));
  if (dlg.exec() != QDialog::Accepted) {
    ans->ok = false;
    return true;
  }
  ans->ok = true;
  for (const QString& f : dlg.selectedFiles()) ans->paths.push_back(GbPath(f));
  // Back to the 1-based index. With no match it stays 0, which tells FileDialog to leave the
  // caller's nFilterIndex alone.
  int sel = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
  ans->filterIndex = static_cast<DWORD>(sel >= 0 ? sel + 1 : 0);
  return true;
}

// Runs both file dialogs: builds the request, gets an answer from the hook or Qt, checks it, and
// asks again while a check fails. The caller's record is written only after an answer passes,
// except for the size left in a short buffer.
BOOL FileDialog(LPOPENFILENAMEA ofn, bool open) {
  g_lastError = 0;
  if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0) return FALSE;
  CommonRequest req;
  req.kind = open ? kCommonFileOpen : kCommonFileSave;
  req.owner = ofn->hwndOwner;
  req.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
  std::string start = ofn->lpstrFile;
  std::string dir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  // The folder is prefixed only to a bare name: "a.txt" with "/d" gives "/d/a.txt". An empty name,
  // or one that already has a separator, is passed as it is.
  req.initial = start.empty() || start.find_first_of("/\\") != std::string::npos || dir.empty() ? start : dir + "/" + start;
  if (ofn->lpstrFilter) {
    const char* f = ofn->lpstrFilter;
    size_t n = 0;
    while (f[n] || f[n + 1]) ++n;
    // n stops at the first of the two closing zeros, and n + 1 keeps that one. For "A\0*.a\0\0" n
    // is 5 and 6 bytes are copied; the string's own terminator serves as the second zero.
    req.filter.assign(f, n + 1);
  }
  req.flags = ofn->Flags;
  // Each failed check starts a new round. The limit ends the loop when a hook keeps giving the
  // same refused answer; the call then returns FALSE with no error set.
  for (int round = 0; round < 64; ++round) {
    CommonAnswer ans;
    bool answered = false;
    if (g_commonHook) answered = g_commonHook(req, &ans);
    if (!answered && !AskUserForFiles(ofn, open, &ans)) return FALSE;
    if (!ans.ok || ans.paths.empty()) return FALSE;
    // The default extension goes on a name typed without one.
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
      for (std::string& p : ans.paths)
        if (!HasExtension(p)) p += std::string(".") + ofn->lpstrDefExt;
    bool again = false;
    // The checks come after the default extension is added, so they test the name the caller will
    // receive. One failing file sends the whole selection back to the user.
    for (const std::string& p : ans.paths) {
      if (open && (ofn->Flags & OFN_FILEMUSTEXIST) && !Exists(p)) {
        // The name is GB and the literal UTF-8, so the name is converted before they are joined.
        // The cast is needed where u8 literals are of type char8_t, as in C++20.
        std::string msg = QelToUtf8(NameOf(p), CP_GB) + reinterpret_cast<const char*>(u8"\n找不到檔案。\n請確認檔名是否正確。");
        LayerMessageBox(ofn->hwndOwner, msg.c_str(), MB_OK | MB_ICONEXCLAMATION);
        again = true;
        break;
      }
      if (!open && (ofn->Flags & OFN_OVERWRITEPROMPT) && Exists(p)) {
        std::string msg = QelToUtf8(NameOf(p), CP_GB) + reinterpret_cast<const char*>(u8" 已經存在。\n要取代它嗎?");
        // Answering No reopens the dialog for another name; it does not cancel the call.
        if (LayerMessageBox(ofn->hwndOwner, msg.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
          again = true;
          break;
        }
      }
    }
    if (again) continue;
    // The result into the caller's buffer.
    std::string out;
    WORD offset = 0;
    // Several files become "/d/x\0a.txt\0b.txt\0\0" with offset 5. A single "/d/x/a.txt" also has
    // offset 5, but the byte before it is '/' instead of zero; CFileDialog tells the two layouts
    // apart by that byte.
    if (ans.paths.size() > 1 && (ofn->Flags & OFN_ALLOWMULTISELECT)) {
      // The first path supplies the folder for the whole list, and only the names of the others
      // are kept.
      std::string folder = ans.paths.front().substr(0, ans.paths.front().find_last_of("/\\"));
      out = folder;
      out.push_back('\0');
      offset = static_cast<WORD>(out.size());
      for (const std::string& p : ans.paths) {
        out += NameOf(p);
        out.push_back('\0');
      }
    } else {
      out = ans.paths.front();
      size_t cut = out.find_last_of("/\\");
      offset = static_cast<WORD>(cut == std::string::npos ? 0 : cut + 1);
    }
    out.push_back('\0');
    // The size counts the closing zeros, so a path of 8 characters needs a buffer of 9.
    if (out.size() > ofn->nMaxFile) {
      g_lastError = FNERR_BUFFERTOOSMALL;
      if (ofn->nMaxFile >= 2) {
        // The needed size goes into the first two bytes of the buffer, capped at what a WORD
        // holds. The buffer no longer contains a name after this.
        WORD need = static_cast<WORD>(std::min<size_t>(out.size(), 0xFFFF));
        std::memcpy(ofn->lpstrFile, &need, 2);
      }
      return FALSE;
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    ofn->nFileOffset = offset;
    std::string first = ans.paths.front();
    std::string name = NameOf(first);
    size_t dot = name.find_last_of('.');
    // Indexes the character after the last dot: in "/d/x/a.txt" offset 5 plus dot 1 plus 1 gives
    // 7, the 't'. It is 0 without a dot or with several files.
    ofn->nFileExtension = (ans.paths.size() == 1 && dot != std::string::npos)
                              ? static_cast<WORD>(offset + dot + 1)
                              : 0;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
      // strncpy writes no terminator when the name fills the space, hence the zero stored after
      // it. A long title is cut without an error.
      std::strncpy(ofn->lpstrFileTitle, name.c_str(), ofn->nMaxFileTitle - 1);
      ofn->lpstrFileTitle[ofn->nMaxFileTitle - 1] = 0;
    }
    if (ans.filterIndex) ofn->nFilterIndex = ans.filterIndex;
    return TRUE;
  }
  return FALSE;
}

QFont ToQFont(const LOGFONTA& lf) {
  // The face name may fill the whole array without a terminator, so its length is bounded.
  QFont f(QelFrom950(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE))));
  // A negative height is the character height and is used directly. A positive one is the cell
  // height with leading, reduced to four fifths: 20 gives 16. Zero gives 12.
  int h = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight * 4 / 5 : 12;
  // A height of 1 becomes 0 by the integer division, and Qt needs a pixel size above zero.
  f.setPixelSize(std::max(1, h));
  // Weight 0 means "don't care" and becomes normal, 400.
  f.setWeight(static_cast<QFont::Weight>(lf.lfWeight ? std::clamp<int>(lf.lfWeight, 100, 900) : 400));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  return f;
}

// Writes only the fields Qt can supply, so the caller must fill the rest of the record beforehand.
void FromQFont(const QFont& f, LOGFONTA* lf) {
  std::string face = QelTo950(f.family());
  // Leaves at least one byte of the zeroed array free for the terminator.
  face.resize(Boundary(face, std::min<size_t>(face.size(), LF_FACESIZE - 1)));
  std::memset(lf->lfFaceName, 0, sizeof lf->lfFaceName);
  std::memcpy(lf->lfFaceName, face.data(), face.size());
  // pixelSize is -1 for a font set in points; the size is then converted at 96 dots per inch and
  // rounded: 10 points give 13 pixels.
  int px = f.pixelSize() > 0 ? f.pixelSize() : static_cast<int>(f.pointSizeF() * 96.0 / 72.0 + 0.5);
  // Negative, to mark a character height; ToQFont reads it back as the same pixel size.
  lf->lfHeight = -px;
  lf->lfWidth = 0;
  lf->lfWeight = f.weight();
  lf->lfItalic = f.italic() ? 1 : 0;
  lf->lfUnderline = f.underline() ? 1 : 0;
  lf->lfStrikeOut = f.strikeOut() ? 1 : 0;
  lf->lfCharSet = DEFAULT_CHARSET;
}

}  // namespace
}  // namespace qelctl

using namespace qelctl;

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return FileDialog(ofn, true); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return FileDialog(ofn, false); }
DWORD CommDlgExtendedError() { return g_lastError; }

BOOL ChooseColorA(LPCHOOSECOLORA cc) {
  g_lastError = 0;
  if (!cc) return FALSE;
  CommonRequest req;
  req.kind = kCommonColor;
  req.owner = cc->hwndOwner;
  req.flags = cc->Flags;
  // Without CC_RGBINIT the caller's rgbResult is ignored and the choice starts from black.
  req.color = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
  CommonAnswer ans;
  bool answered = g_commonHook && g_commonHook(req, &ans);
  if (!answered) {
    if (!HasGui()) return FALSE;
    if (cc->lpCustColors)
      for (int i = 0; i < 16; ++i) {
        COLORREF c = cc->lpCustColors[i];
        // Qt keeps one custom colour table for the application, so the caller's 16 are loaded
        // before the dialog and read back after it.
        QColorDialog::setCustomColor(i, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    QColor init(GetRValue(req.color), GetGValue(req.color), GetBValue(req.color));
    QColor got = QColorDialog::getColor(init, WidgetFor(cc->hwndOwner));
    // Runs before the result is looked at, so custom colours edited in a cancelled dialog are kept
    // too.
    if (cc->lpCustColors)
      for (int i = 0; i < 16; ++i) {
        QColor c = QColorDialog::customColor(i);
        cc->lpCustColors[i] = RGB(c.red(), c.green(), c.blue());
      }
    // getColor reports a cancel by an invalid colour; rgbResult then stays as it was.
    ans.ok = got.isValid();
    if (ans.ok) ans.color = RGB(got.red(), got.green(), got.blue());
  }
  if (!ans.ok) return FALSE;
  cc->rgbResult = ans.color;
  return TRUE;
}

BOOL ChooseFontA(LPCHOOSEFONTA cf) {
  g_lastError = 0;
  if (!cf || !cf->lpLogFont) return FALSE;
  CommonRequest req;
  req.kind = kCommonFont;
  req.owner = cf->hwndOwner;
  req.flags = cf->Flags;
  if (cf->Flags & CF_INITTOLOGFONTSTRUCT) req.font = *cf->lpLogFont;
  req.color = cf->rgbColors;
  CommonAnswer ans;
  bool answered = g_commonHook && g_commonHook(req, &ans);
  if (!answered) {
    if (!HasGui()) return FALSE;
    bool ok = false;
    QFont init = (cf->Flags & CF_INITTOLOGFONTSTRUCT) ? ToQFont(*cf->lpLogFont) : QFont();
    QFont got = QFontDialog::getFont(&ok, init, WidgetFor(cf->hwndOwner));
    ans.ok = ok;
    if (ok) {
      // Starts from the caller's record so that the fields FromQFont does not set keep their
      // values.
      ans.font = *cf->lpLogFont;
      FromQFont(got, &ans.font);
    }
  }
  if (!ans.ok) return FALSE;
  *cf->lpLogFont = ans.font;
  int px = ans.font.lfHeight < 0 ? -ans.font.lfHeight : ans.font.lfHeight;
  // Pixels to tenths of a point at 96 dots per inch, 720 being 72 points times ten: 16 pixels give
  // 120, that is 12 points.
  cf->iPointSize = MulDiv(px, 720, 96);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The class library's wrappers.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL open, LPCSTR defExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(open) {
  std::memset(&m_ofn, 0, sizeof m_ofn);
  std::memset(m_szFileTitle, 0, sizeof m_szFileTitle);
  std::memset(m_szFileName, 0, sizeof m_szFileName);
  m_ofn.lStructSize = sizeof m_ofn;
  // The record points into this object's own buffers, so results land in the members and last as
  // long as the dialog object.
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof m_szFileName;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
  m_ofn.Flags = flags | OFN_EXPLORER;
  if (defExt) {
    m_strDefExt = defExt;
    m_ofn.lpstrDefExt = m_strDefExt;
  }
  // The buffer was zeroed and its last byte is not written, so a name that is too long is cut but
  // still terminated.
  if (fileName) std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
  if (filter) {
    // The class library's "desc|pattern|...||" becomes the platform's zero-separated list.
    std::string f = filter;
    for (char& c : f)
      if (c == '|') c = '\0';
    // Two zeros are added so that a filter without the trailing "||" still ends properly.
    f.push_back('\0');
    f.push_back('\0');
    // The length is given because the text now has zeros inside. lpstrFilter points into
    // m_strFilter, which must stay unchanged while the record is in use.
    m_strFilter = CString(f.data(), static_cast<int>(f.size()));
    m_ofn.lpstrFilter = m_strFilter.GetString();
  }
}

INT_PTR CFileDialog::DoModal() {
  // The owner is worked out anew at each call, with the main window as fallback, and replaces any
  // hwndOwner set in m_ofn.
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  BOOL ok = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
  if (m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0') {
    // Several files: the first one's full path, as the class library gives.
    std::string folder = m_ofn.lpstrFile;
    return CString((folder + "/" + (m_ofn.lpstrFile + m_ofn.nFileOffset)).c_str());
  }
  return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const { return CString(m_ofn.lpstrFile + m_ofn.nFileOffset); }

// Takes what follows the last dot, without the dot: "a.tar.gz" gives "gz", while GetFileTitle
// gives "a.tar".
CString CFileDialog::GetFileExt() const {
  std::string name = m_ofn.lpstrFile + m_ofn.nFileOffset;
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? CString() : CString(name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const {
  std::string name = m_ofn.lpstrFile + m_ofn.nFileOffset;
  size_t dot = name.find_last_of('.');
  return CString((dot == std::string::npos ? name : name.substr(0, dot)).c_str());
}

CString CFileDialog::GetFolderPath() const {
  if (m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0') return CString(m_ofn.lpstrFile);
  std::string p = m_ofn.lpstrFile;
  if (m_ofn.nFileOffset == 0) return CString();
  // Drops the separator before the name: "/d/x/a.txt" with offset 5 gives "/d/x".
  return CString(p.substr(0, m_ofn.nFileOffset - 1).c_str());
}

POSITION CFileDialog::GetStartPosition() const {
  // The position is really a pointer into the file buffer, so it is valid only until the buffer
  // changes, for example by another DoModal.
  return m_ofn.lpstrFile[0] ? reinterpret_cast<POSITION>(const_cast<char*>(m_ofn.lpstrFile)) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const char* p = reinterpret_cast<const char*>(pos);
  if (!p) return CString();
  bool multi = m_ofn.nFileOffset > 0 && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == '\0';
  if (!multi) {
    pos = nullptr;
    return CString(m_ofn.lpstrFile);
  }
  // The start position points at the folder, so the first call skips to the first name; later
  // positions already point at names.
  if (p == m_ofn.lpstrFile) p += m_ofn.nFileOffset;
  std::string name = p;
  const char* next = p + name.size() + 1;
  // An empty string after a name is the closing zero of the list. In "/d/x\0a.txt\0b.txt\0\0" the
  // names start at 5 and 11, and the zero at 17 ends the iteration.
  pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  return CString((std::string(m_ofn.lpstrFile) + "/" + name).c_str());
}

// The array is static and returned for writing: every CColorDialog uses it, and ChooseColorA
// stores the user's edits in it.
COLORREF* CColorDialog::GetSavedCustomColors() {
  static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
  std::memset(&m_cc, 0, sizeof m_cc);
  m_cc.lStructSize = sizeof m_cc;
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = flags;
  m_cc.rgbResult = init;
  // Black does not set the flag, but the start colour is the same, since ChooseColorA falls back
  // to 0.
  if (init != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(LPLOGFONTA initial, DWORD flags, CDC*, CWnd* parent) : CCommonDialog(parent) {
  std::memset(&m_cf, 0, sizeof m_cf);
  std::memset(&m_lf, 0, sizeof m_lf);
  m_cf.lStructSize = sizeof m_cf;
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags;
  if (initial) {
    // The caller's record is copied; the chosen font goes to m_lf, where the getters read it, and
    // not back to the caller's record.
    m_lf = *initial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
}

INT_PTR CFontDialog::DoModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cf.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
  return ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONTA lf) {
  if (lf) *lf = m_lf;
}

CString CFontDialog::GetFaceName() const {
  return CString(std::string(m_lf.lfFaceName, strnlen(m_lf.lfFaceName, LF_FACESIZE)).c_str());
}
