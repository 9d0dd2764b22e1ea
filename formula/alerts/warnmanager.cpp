// The alert manager: the snapshot of a watched security read from the store into the radar's and
// the evaluators' figures, the hits posted to the owner, recorded and announced on the UI thread,
// and the formula alerts run on the calculation thread over a snapshot copied for it.
#include "formula/alerts/warnmanager.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "app/notefile.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "extlibs/umbrel/umbrel.h"
#include "extlibs/vandel/vandel.h"
#include "formula/alerts/condeval.h"
#include "drawing/selfline.h"
#include "formula/alerts/warngpdlg.h"
#include "platform/docview/view.h"
#include "units/viewmanager.h"
#include "formula/hostcallbacks.h"
#include "platform/sys/clock.h"
#include "platform/sys/cstring.h"
#include "platform/wnd/sound.h"
#include "platform/wnd/winapi.h"
#include "trade/optmodules.h"
#include "trade/tradecheck.h"

namespace {

// Takes a security's quote through the alert checks and announces what they find. OnRadarQuote
// records and announces its hits directly, while OnCondQuote tests drawn lines, pairs and
// condition items and posts each hit to the owner window. It then leaves a copy of the quote under
// a lock and queues the index, from which the worker runs CalcFormulaWarn and posts its hits the
// same way. OnCondHit receives the posted hits and does the recording, sector output, log, mail,
// list and sound. StartWarnThread must come first, as the quote handlers ignore everything until
// m_running is set.
constexpr int kHkClassByte = 2;
constexpr int kNoSignalClassByte = 5;

// The length is bounded by the field because a full field may carry no terminator.
std::string CodeOf(const StockInfo* s) {
  return std::string(s->Code, strnlen(s->Code, sizeof s->Code));
}
std::string NameOf(const StockInfo* s) {
  return std::string(s->Name, strnlen(s->Name, sizeof s->Name));
}

// Looks the index up by market and code; -1 stands for a null security or a missing store.
int IndexOf(const StockInfo* s) {
  if (!s || !g_pHqDataMgr) return -1;
  return g_pHqDataMgr->GetIndexByMarketCode(CodeOf(s).c_str(), s->nMarket);
}

// The price ZFPeriod minutes ago from the security's price speed.
double EarlierPrice(const StockInfo* s, double last, double prevClose) {
  double p0 = last > 0.0001 ? last : prevClose;
  double speed = s->fQuoteValue;
  // The speed is a percent change, so it is divided out again: 10.20 at a speed of 2 gives 10.20 /
  // 1.02 = 10.00. A value outside the range leaves the price as it is.
  if (speed > -999 && speed < 999) p0 = p0 / (1 + speed * 0.01);
  return p0;
}

float FundValueOf(const CurrQuote& q) {
  float v;
  // The field holds the bits of a float; a cast would convert the integer's value instead.
  std::memcpy(&v, &q.dwExtra2, 4);
  return v;
}

// Gives the date as one number, year * 10000 + month * 100 + day, and the time as seconds since
// midnight: 09:31:05 is 34265.
void ServerClock(LONG* date, LONG* seconds) {
  SYSTEMTIME t{};
  GetServerLocalTime(&t);
  *date = t.wYear * 10000L + t.wMonth * 100L + t.wDay;
  *seconds = t.wHour * 3600L + t.wMinute * 60L + t.wSecond;
}

RadarQuote MakeRadarQuote(const StockInfo* s, int index, const CurrQuote& q,
                          const WarnRecords& w) {
  RadarQuote r;
  r.last = q.fNow;
  r.open = q.fOpen;
  r.high = q.fHigh;
  r.low = q.fLow;
  r.prevClose = q.fPrevClose;
  // Passing through DWORD keeps a volume above the signed range positive; converted directly, a
  // set top bit would give a negative figure.
  r.tradeVol = (double)(DWORD)q.lNowVol;
  r.tickChange = q.fUnmatched;   // offset 52: the price change of the latest trade
  r.speed = s->fQuoteValue;
  // GetAvgPrice takes a pointer it could write through, so it gets a copy and the caller's quote
  // stays constant.
  CurrQuote copy = q;
  r.avg = GetAvgPrice(s, &copy, nullptr);
  r.stamp = (int)q.dwStamp;
  r.tradeBits = q.wFlags & 3;
  for (int i = 0; i < 5; ++i) {
    r.bid[i] = q.fBuyPrice[i];
    r.ask[i] = q.fSellPrice[i];
    r.bidVol[i] = q.dwBuyVol[i];
    r.askVol[i] = q.dwSellVol[i];
  }
  r.classByte = s->nType;
  r.signalsOff = IsIndexStock(s) || s->nType == kNoSignalClassByte;
  r.domestic = index < kExtIndexBase;
  r.hCapital = s->fFinance[5];
  r.circCapital = s->fLTAG;
  ServerClock(&r.date, &r.seconds);
  r.once = false;
  // True when the security still has a hit in the radar list, so emptying that list starts it
  // afresh.
  for (const WarnHit& h : w.radarHits)
    if (h.nSecurity == index) r.once = true;
  return r;
}

CondQuote MakeCondQuote(const StockInfo* s, const CurrQuote& q) {
  CondQuote c;
  c.last = q.fNow;
  c.prevClose = q.fPrevClose;
  c.p0 = EarlierPrice(s, c.last, c.prevClose);
  CurrQuote copy = q;
  c.avg = GetAvgPrice(s, &copy, nullptr);
  c.volume = q.dwVolume;
  // Capital and factor are chosen as a pair: class 2 uses the finance field with 1, the others
  // fLTAG with 100. Changing one without the other would shift the figures by a factor of 100.
  if (s->nType == kHkClassByte) {
    c.capital = s->fFinance[5];
    c.factor = 1;
  } else {
    c.capital = s->fLTAG;
    c.factor = 100;
  }
  c.isEtf = IsEtfCode(s) != 0;
  c.fundValue = FundValueOf(q);
  return c;
}

// A steady clock, so that setting the computer's time neither blocks nor releases the alert sound.
uint64_t SteadyMs() {
  return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// Posting, time and sounds go through members, so they can be replaced without touching the checks
// that use them.
CWarnManager::CWarnManager()
    : m_post(&::PostMessage),
      m_tickMs(&SteadyMs),
      m_beep([] { QelBeep(0); }),
      m_wave([](const char* path) { PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC); }) {
  // Reserved once, so the lists can grow to this size without moving their elements.
  g_Warn.radarHits.reserve(kWarnHitCapacity);
  g_Warn.condHits.reserve(kWarnHitCapacity);
}

CWarnManager::~CWarnManager() {
  // The worker goes first because it calculates with m_pCalc, which is released at the end. The
  // dialogs go before the hits that they read.
  StopWarnThread();
  for (CWarnGPDlg*& dlg : m_pListDlg) {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;
  }
  g_Warn.radarHits.clear();
  g_Warn.condHits.clear();
  if (m_engine && m_pCalc) m_engine->DelOneCalc(&m_pCalc);
}

int CWarnManager::StartWarnThread(HWND owner, CMainCalcInterface* engine) {
  m_owner = owner;
  m_engine = engine;
  // The calculation object is created once and kept over a stop, so a restart uses it again.
  if (m_engine && !m_pCalc) m_pCalc = m_engine->NewOneCalc(1, 0);
  m_condOn = UserSettings.TjWarnSwitch != 0;
  m_running = true;
  // The worker keeps this object and the address of m_condOn, so both flags are set before it
  // starts and it must be stopped before the manager goes.
  m_worker.Start([this](int index) { CalcFormulaWarn(index); }, &m_condOn);
  return 1;
}

void CWarnManager::StopWarnThread() {
  // Cleared before the stop, so that the quote handlers queue nothing more while the worker ends.
  m_running = false;
  m_worker.Stop();
}

void CWarnManager::ResetHits() {
  g_Warn.radarHits.clear();
  g_Warn.condHits.clear();
  m_radar.Clear();
  ClearCalcGp();
  // The worker reads this map, hence the lock. An index it has already taken finds no quote
  // afterwards and is dropped.
  std::lock_guard<std::mutex> lock(m_quoteLock);
  m_pendingQuotes.clear();
}

// The radar also runs for s_nRadarUnits while the user's switch is off.
bool CWarnManager::RadarRunning() const {
  return UserSettings.WarnSwitch != 0 || s_nRadarUnits > 0;
}

bool CWarnManager::CondRunning() const { return UserSettings.TjWarnSwitch != 0; }

void CWarnManager::SetRadarSwitch(bool on) { UserSettings.WarnSwitch = on ? 1 : 0; }

void CWarnManager::SetCondSwitch(bool on) {
  UserSettings.TjWarnSwitch = on ? 1 : 0;
  // The worker holds a pointer to this flag, so it has to follow the setting.
  m_condOn = on;
}

void CWarnManager::Post(UINT msg, WPARAM w, LPARAM l) {
  if (m_owner && m_post) m_post(m_owner, msg, w, l);
}

void CWarnManager::BuildWarnGPList() {
  // The set is replaced before the dialogs are refreshed, because their captions show its counts.
  m_set = ::BuildWarnGPList(g_Warn, RadarRunning(), CondRunning());
  UpdateListDlgs();
  if (m_set.hasExt && !g_bHostOnline[1]) Post(WM_COMMAND, kCmdConnectExtHost, 0);
}

void CWarnManager::UpdateListDlgs() {
  for (int mode : {1, 0})
    if (CWarnGPDlg* dlg = m_pListDlg[mode]) dlg->UpdateStatus();
}

CWarnGPDlg* CWarnManager::ShowListDlg(int mode) {
  // A reference to the slot, so the deletions and the creation below update the manager's own
  // pointer.
  CWarnGPDlg*& dlg = m_pListDlg[mode == 0 ? 0 : 1];
  if (dlg && dlg->GetSafeHwnd()) {
    if (dlg->IsIconic()) dlg->ShowWindow(SW_RESTORE);
    dlg->ShowWindow(SW_SHOW);
    dlg->SetActiveWindow();
    return dlg;
  }
  // An object may remain after its window is gone; it is freed before the slot is filled again,
  // and null is harmless here.
  delete dlg;
  dlg = new CWarnGPDlg(this, mode, CWnd::FromHandle(m_owner));
  if (!dlg->Create(CWarnGPDlg::IDD, CWnd::FromHandle(m_owner))) {
    delete dlg;
    dlg = nullptr;
    return nullptr;
  }
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}

// Drops the pointer only; neither the window nor the object is destroyed here.
void CWarnManager::ForgetListDlg(CWarnGPDlg* dlg) {
  for (CWarnGPDlg*& d : m_pListDlg)
    if (d == dlg) d = nullptr;
}

// An open list is told by message and refreshes on its timer. A closed one is opened only if the
// mode's popup setting asks for it, and then needs no message, as it fills itself on creation.
void CWarnManager::TellListDlg(int mode, WPARAM result) {
  if (CWarnGPDlg* dlg = m_pListDlg[mode]; dlg && dlg->GetSafeHwnd()) {
    dlg->PostMessage(kMsgWarnUpdate, result, 0);
    return;
  }
  const WarnSettings& ws = g_Warn.settings;
  if (!(mode == 0 ? ws.nRadarPopup : ws.nCondPopup)) return;
  if (CWnd* frame = CWnd::FromHandle(m_owner); frame && frame->IsIconic()) frame->ShowWindow(SW_RESTORE);
  ShowListDlg(mode);
}

// Kinds from kFormulaWarnKindBase upwards carry a formula index: base + 3 asks for formula 3. A
// description shorter than two bytes gives way to the formula's name, and a formula that is not
// found gives an empty string.
std::string CWarnManager::KindName(int kind) const {
  if (kind < kFormulaWarnKindBase) return GetWarnKindName(kind);
  std::string name;
  if (m_engine)
    if (const tag_INDEXINFO* f = m_engine->GetIndexInfo(1, kind - kFormulaWarnKindBase)) {
      std::string desc(f->acDesc, strnlen(f->acDesc, sizeof f->acDesc));
      if (desc.size() < 2) desc.assign(f->acName, strnlen(f->acName, sizeof f->acName));
      CString text(desc.c_str());
      TrimString(text);
      name = (const char*)text;
    }
  return name;
}

void CWarnManager::OnRadarQuote(const StockInfo* s) {
  if (!RadarRunning() || !m_running || !s || !g_pHqDataMgr) return;
  int index = IndexOf(s);
  if (index < 0 || !IsRadarDomainGp(g_Warn, s, index)) return;
  CurrQuote q{};
  if (!g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return;
  StockInfo* rec = g_pHqDataMgr->GetStockByIndex(index);
  if (!rec) return;
  // The radar's state between quotes is kept in two short fields of the stock record, read here
  // and written back after Add.
  RadarState st;
  st.book = rec->nUnitWork1;
  st.limit = rec->nUnitWork2;
  int status = m_radar.Add(g_Warn, index, MakeRadarQuote(s, index, q, g_Warn), st);
  // Written back before the status is tested, so a quote without a hit still moves the state on.
  // The values have to fit 16 bits.
  rec->nUnitWork1 = (short)st.book;
  rec->nUnitWork2 = (short)st.limit;
  if (status < 0) return;
  // Radar hits sound one by one; the interval that OnCondHit applies is not used here.
  if (g_Warn.settings.nRadarSound == 1 && m_beep) {
    m_beep();
    ++m_nSoundsPlayed;
  } else if (g_Warn.settings.nRadarSound == 2 && m_wave) {
    PlayWave(g_Warn.settings.RadarWave, sizeof g_Warn.settings.RadarWave);
  }
  TellListDlg(0, static_cast<WPARAM>(status));
  if (CView* view = g_ViewManager.m_pActiveView; view && view->GetSafeHwnd() && IsObjectOfClass(view, "CComView2"))
    view->PostMessage(kMsgWarnUpdate, static_cast<WPARAM>(status), 0);
}

// The caller must have checked g_pHqDataMgr. The pair is looked at only when both legs are known
// and have a quote and a previous close.
void CWarnManager::CheckPair(int p) {
  WarnPairItem& pair = g_Warn.pairs[(size_t)p];
  char c1[24] = {}, c2[24] = {};
  std::memcpy(c1, pair.Code1, sizeof pair.Code1);
  std::memcpy(c2, pair.Code2, sizeof pair.Code2);
  int i1 = g_pHqDataMgr->GetIndexByMarketCode(c1, pair.nMarket1);
  int i2 = g_pHqDataMgr->GetIndexByMarketCode(c2, pair.nMarket2);
  const StockInfo* s1 = g_pHqDataMgr->GetStockByIndex(i1);
  const StockInfo* s2 = g_pHqDataMgr->GetStockByIndex(i2);
  if (!s1 || !s2) return;
  CurrQuote q1{}, q2{};
  if (!g_pHqDataMgr->GetCurrQuote(s1, &q1, nullptr, nullptr) ||
      !g_pHqDataMgr->GetCurrQuote(s2, &q2, nullptr, nullptr))
    return;
  // Written as a negated comparison, so that a value that is not a number is refused too.
  if (!(q1.fPrevClose > 0.0001f) || !(q2.fPrevClose > 0.0001f)) return;
  // A leg that has not traded yet counts at its previous close.
  double a = q1.fNow > 0.0001f ? q1.fNow : q1.fPrevClose;
  double b = q2.fNow > 0.0001f ? q2.fNow : q2.fPrevClose;
  int kind = CheckPairItem(pair, a, b);
  // The hit is filed under the first leg, whichever leg's quote led here.
  if (kind > 0) Post(kMsgCondHit, (WPARAM)i1, kind);
}

void CWarnManager::OnCondQuote(const StockInfo* s) {
  if (!CondRunning() || !m_running || !s || !g_pHqDataMgr) return;
  // The setting can also be changed without SetCondSwitch, so the worker's flag catches up here.
  m_condOn = true;
  int index = IndexOf(s);
  if (index < 0) return;
  CurrQuote q{};
  if (!g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr)) return;
  if (!(q.fNow >= 0.0001f) || !(q.fPrevClose >= 0.0001f)) return;
  if (CSelfLineMgr* lines = g_pSelfLineMgr) {
    const int n = GetStockCurMinute(s, nullptr, FALSE);
    // The start of the span in minutes, held at 0 early in the session: minute 100 with a period
    // of 5 gives 95, minute 3 gives 0.
    const int e = std::max(0, n - (s->nMarket <= 1 ? UserSettings.ZFPeriod : 5));
    const CondQuote cq = MakeCondQuote(s, q);
    // The search goes on from the line last found, and a negative result ends it.
    for (int i = lines->FindAlertLine(s, -1); i >= 0; i = lines->FindAlertLine(s, i)) {
      const int kind = CheckAlertLine(g_Warn, index, *lines->Line(i), cq, n, e);
      if (kind > 0) Post(kMsgCondHit, (WPARAM)index, kind);
    }
  }
  const std::string code = CodeOf(s);
  int pair = FindWarnPairItem(g_Warn, s->nMarket, code.c_str());
  if (pair >= 0) CheckPair(pair);
  int item = FindWarnCondItem(g_Warn, s->nMarket, code.c_str());
  // Lines and pairs have been checked by now and need no condition item; the formulas do, as only
  // a security with an item is queued below.
  if (item < 0) return;
  int kind = CheckCondItem(g_Warn, index, g_Warn.cond[(size_t)item], MakeCondQuote(s, q));
  if (kind > 0) Post(kMsgCondHit, (WPARAM)index, kind);
  {
    std::lock_guard<std::mutex> lock(m_quoteLock);
    // A newer quote replaces one still waiting, so the worker calculates on the latest.
    m_pendingQuotes[index] = q;
  }
  // Queued after the quote is stored and the lock released, so the worker finds the quote and need
  // not wait for it.
  PushCalcGp(index);
}

void CWarnManager::CalcFormulaWarn(int index) {
  CurrQuote q{};
  {
    // The lock covers only the copy; the calculation can be long and must not hold up OnCondQuote.
    std::lock_guard<std::mutex> lock(m_quoteLock);
    auto it = m_pendingQuotes.find(index);
    if (it == m_pendingQuotes.end()) return;
    q = it->second;
  }
  if (!m_engine || !m_pCalc || !g_pHqDataMgr) return;
  const StockInfo* s = g_pHqDataMgr->GetStockByIndex(index);
  if (!s) return;
  SYSTEMTIME now{};
  // The formulas get the computer's own time as minutes of the day, 09:31 being 571, whereas a hit
  // is stamped with the server's clock.
  GetLocalTime(&now);
  for (int kind : ::CalcFormulaWarn(m_engine, m_pCalc, g_Warn.formulas, m_formulaState[index], s, q,
                                    now.wHour * 60 + now.wMinute))
    Post(kMsgCondHit, (WPARAM)index, kind);
}

void CWarnManager::OnCondHit(int index, int kind) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return;
  CurrQuote q{};
  // Read again on arrival of the message, so the recorded price can be later than the one that met
  // the condition. A failed read does not stop the handling.
  g_pHqDataMgr->GetCurrQuote(s, &q, nullptr, nullptr);
  CondHitInput in;
  in.security = index;
  in.kind = kind;
  in.market = s->nMarket;
  in.code = CodeOf(s);
  in.name = NameOf(s);
  in.decimals = GetPriceDecimals(s);
  in.last = q.fNow;
  in.prevClose = q.fPrevClose;
  in.tradeVol = (DWORD)q.lNowVol;
  in.tradeBits = q.wFlags & 3;
  ServerClock(&in.date, &in.seconds);
  // A negative result means the hit was not recorded, and then nothing below is done for it.
  if (RecordCondHit(g_Warn, in) < 0) return;
  const WarnSettings& ws = g_Warn.settings;
  if (ws.bHitsToBlock) {
    char stem[sizeof ws.HitBlockStem + 1] = {};
    std::memcpy(stem, ws.HitBlockStem, sizeof ws.HitBlockStem);
    if (OutputHitToBlock(stem, ws.bClearBlockFirst != 0, s->nMarket, in.code.c_str()) && m_owner)
      Post(kMsgSectorsChanged, 0, 0);
  }
  std::string name;
  if (ws.bLog || ws.bMail) {
    name = KindName(kind);
    // The security's name is held in display form: the kind's name goes the same way, so that
    // the line is in one code.
    name = ToTradStr(name.c_str());
  }
  if (ws.bLog) {
    char path[sizeof ws.LogPath + 1] = {};
    std::memcpy(path, ws.LogPath, sizeof ws.LogPath);
    AppendWarnLog(path, FormatWarnLogLine(in, name.c_str()));
  }
  if (ws.bMail && q.fPrevClose > 0.0001f) SendHitMail(in, name.c_str());
  TellListDlg(1, 0);
  // Limits only the sound; the record, log, mail and list above are done for each recorded hit.
  if (m_condSound.Pass(m_tickMs())) {
    if (ws.nCondSound == 1 && m_beep) {
      m_beep();
      ++m_nSoundsPlayed;
    } else if (ws.nCondSound == 2 && m_wave) {
      PlayWave(ws.CondWave, sizeof ws.CondWave);
    }
  }
}

// The field may be full without a terminator. An empty path plays nothing and is not counted; the
// callers have checked m_wave.
void CWarnManager::PlayWave(const char* field, size_t size) {
  const std::string path(field, strnlen(field, size));
  if (path.empty()) return;
  m_wave(path.c_str());
  ++m_nSoundsPlayed;
}

void CWarnManager::SendHitMail(const CondHitInput& in, const char* kindName) {
  using SendMailFn = int (*)(const char* subject, const char* body);
  // A missing mail module or entry leaves send null and sent 0, so it is reported like a failed
  // sending.
  auto send = LoadMailDll() ? reinterpret_cast<SendMailFn>(OptModuleEntry(kOptMail, "SendMail")) : nullptr;
  int sent = 0;
  if (send) {
    const HitMail mail =
        FormatHitMail(in, kindName, g_NoteRecord.MailContent1, g_NoteRecord.MailContent2);
    sent = send(mail.subject.c_str(), mail.body.c_str());
  }
  // One message a run; later failures are silent and the alerts go on.
  if (sent || m_mailFailShown) return;
  // Set before the box opens, because its message loop can bring in the next hit, which would
  // otherwise open a second one.
  m_mailFailShown = true;
  AppMessageBox(m_owner, "预警通知邮件发送失败,请检查邮件设置", MB_ICONERROR);
}

// Warns about a setup in which formulas are enabled but cannot work. Without an enabled formula
// there is nothing to check, as plain conditions do not depend on this.
void CWarnManager::CheckCondWarnReady() {
  if (!CondRunning()) return;
  int enabled = 0;
  {
    // The calculation thread frees the records of formulas the engine lost.
    std::lock_guard<std::mutex> lock(EvalLock());
    for (const WarnFormulaItem& f : g_Warn.formulas)
      if (f.nFormula != -1 && f.bEnabled) ++enabled;
  }
  if (enabled < 1) return;
  if (!g_Warn.cond.empty()) {
    // The day data's completeness, as a warning only; its answer is not used.
    CheckLocalDataReady(m_owner, FALSE, 4, TRUE, nullptr);
    return;
  }
  AppMessageBox(m_owner, "提示:您设置了预警公式,但没有设置预警品种", MB_ICONWARNING);
}
