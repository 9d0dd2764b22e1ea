// The SMS verification dialog: requests built with the JSON writer, answers matched to their
// pending handle, the resend countdown.
#include "login/smsverifydlg.h"

#include <json/json.h>

#include <cstring>
#include <memory>

#include "app/applogs.h"
#include "app/util/tradstr.h"
#include "extlibs/wunsa/wunsa.h"
#include "platform/sys/codepage.h"
#include "platform/wnd/winapi.h"
#include "trade/optmodules.h"

// Asks the data engine to send a code by SMS and to check the code the user typed, without
// blocking the dialog. Each request opens its own handle, which is kept in a list until a window
// message brings the answer; the handler finds the entry, copies the text, releases the handle and
// then acts on the request's name. A send that was answered starts a countdown during which the
// send button is disabled. Only a check answered with status 0 closes the dialog with IDOK.
std::time_t g_SmsSendStamp = -1;

BEGIN_MESSAGE_MAP(CSmsVerifyDlg, CDialog)
  ON_BN_CLICKED(kIdcSend, OnSendClicked)
  ON_MESSAGE(kMsgAnswer, OnAnswer)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// One request object in an array, as the engine takes it; texts GB, the result ASCII.
std::string RequestText(std::initializer_list<std::pair<const char*, std::string>> members) {
  // The JSON library needs UTF-8, hence the conversion of each value. An empty indentation puts
  // everything on one line: a single member type = def gives [{"type":"def"}].
  Json::Value o(Json::objectValue);
  for (const auto& m : members) o[m.first] = QelToUtf8(m.second, CP_GB);
  Json::Value root(Json::arrayValue);
  root.append(o);
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, root);
}

// The send request for the phone id; the engine puts the code in place of the %s.
std::string SendParams(const std::string& phoneId) {
  return RequestText({{"type", "def"},
                      {"phoneid", phoneId},
                      {"yzm_len", "5"},
                      {"yzm_content", "您的帐号已锁定，请输入验证码[%s]解锁。"},
                      {"remark", "qel"}});
}

// The phone id as the log shows it.
std::string Masked(const std::string& id) {
  // Above 7 characters the first 3 and last 4 cannot overlap: 12345678901 becomes 123****8901.
  // Shorter ids are starred out completely, keeping only their length.
  if (id.size() <= 7) return std::string(id.size(), '*');
  return id.substr(0, 3) + "****" + id.substr(id.size() - 4);
}

// The status of an answer: element 0 of the array's element 0; false when it is not there.
bool AnswerStatus(const char* text, size_t n, int* status) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  Json::Value root;
  std::string errors;
  // Each level is checked for being a non-empty array before it is indexed. [[0,"x"]] gives status
  // 0; [] or [["0"]] gives false and leaves *status as it was.
  if (!r->parse(text, text + n, &root, &errors) || !root.isArray() || root.empty() ||
      !root[0].isArray() || root[0].empty() || !root[0][0].isInt())
    return false;
  *status = root[0][0].asInt();
  return true;
}

}  // namespace

CSmsVerifyDlg::CSmsVerifyDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {}

CSmsVerifyDlg::~CSmsVerifyDlg() {
  // Handles still waiting for an answer belong to the dialog and are released here.
  for (Pending& p : m_pending) CloseFetchData(p.handle);
  m_pending.clear();
}

void CSmsVerifyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The exchange works on a CString, so the member is copied in and out around it. This serves
  // both directions, loading the control and reading it.
  CString code(m_strCode.c_str());
  DDX_Text(pDX, kIdcCode, code);
  m_strCode = (const char*)code;
}

size_t CSmsVerifyDlg::PendingCount() const {
  size_t n = 0;
  // Answered entries stay in the list with a null handle, so the size of the list is not the
  // number still open.
  for (const Pending& p : m_pending) n += p.handle != nullptr;
  return n;
}

void CSmsVerifyDlg::SetStatus(CColorStatic& s, const char* text, COLORREF color) {
  s.SetTextColor(color);
  s.SetText(ToTradStr(text));
}

BOOL CSmsVerifyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls exist only after the base class call above, so attaching to them has to follow
  // it.
  m_sendStatus.SubclassDlgItem(kIdcSendStatus, this);
  m_secondStatus.SubclassDlgItem(kIdcSecondStatus, this);
  m_checkStatus.SubclassDlgItem(kIdcCheckStatus, this);
  m_prompt.SubclassDlgItem(kIdcPrompt, this);
  m_checkStatus.SetTextColor(kRed);
  m_secondStatus.SetTextColor(kRed);
  m_prompt.SetText(ToTradStr(m_strPrompt.c_str()));
  if (CWnd* e = GetDlgItem(kIdcCode)) e->SendMessage(EM_LIMITTEXT, 16, 0);
  // With a bound phone the first code is requested at once, without a click. Without one, neither
  // sending nor checking can work, so both buttons are disabled.
  if (!m_strMobile.empty()) {
    RequestSmsCode();
  } else {
    SetStatus(m_sendStatus, "您尚未绑定手机号", kRed);
    if (CWnd* b = GetDlgItem(kIdcSend)) b->EnableWindow(FALSE);
    if (CWnd* b = GetDlgItem(IDOK)) b->EnableWindow(FALSE);
  }
  return TRUE;
}

void CSmsVerifyDlg::OnSendClicked() { RequestSmsCode(); }

void CSmsVerifyDlg::RequestSmsCode() {
  // The text contains a literal %s for the code, so it must be passed as an argument and never as
  // the format itself.
  g_DebugLog.WriteLog("SendYZM_Param:%s", SendParams(Masked(m_strMobile)).c_str());
  CallSmsService("SendYZM", "SMS:SendYZM", SendParams(m_strMobile));
}

// Does not call the base class, which would close the dialog at once. It stays open until OnAnswer
// receives a good check.
void CSmsVerifyDlg::OnOK() {
  UpdateData(TRUE);
  std::string params = RequestText({{"type", "def"}, {"phoneid", m_strMobile}, {"yzm", m_strCode}, {"expire", "300"}});
  CallSmsService("CheckYZM", "SMS:CheckYZM", params);
  // Clears this copy of the typed code once the request has been handed over; m_strCode keeps it
  // for the creator.
  std::fill(params.begin(), params.end(), 0);
}

void CSmsVerifyDlg::CallSmsService(const char* name, const char* category, const std::string& params) {
  IFetchData* h = OpenFetchData(m_hWnd, kMsgAnswer);
  if (!h) return;
  // A refused request releases its handle here because it never enters the list. No countdown
  // starts, so the send button stays as it was.
  if (!h->SendRequest(category, params.c_str())) {
    CloseFetchData(h);
    return;
  }
  bool send = std::strcmp(name, "SendYZM") == 0;
  // The send's text with the phone masked; a check's text holds the code and is not logged.
  std::string logged = send ? SendParams(Masked(m_strMobile)) : std::string();
  g_DebugLog.WriteLog("CallTQL_SMS:%s,%s,%s", name, category, logged.c_str());
  Pending p;
  std::snprintf(p.name, sizeof p.name, "%s", name);
  p.handle = h;
  m_pending.push_back(p);
}

LRESULT CSmsVerifyDlg::OnAnswer(WPARAM, LPARAM lParam) {
  IFetchData* h = reinterpret_cast<IFetchData*>(lParam);
  if (!h) return 0;
  // Only a handle of ours is asked and released: any other answer is dropped untouched.
  Pending* entry = nullptr;
  for (Pending& p : m_pending)
    if (p.handle == h) entry = &p;
  if (!entry) return 0;
  std::string name = entry->name;
  int count = h->GetResultCount();
  g_DebugLog.WriteLog("OnTPTQLAnswerMsg_SMS:%d", count);
  char text[kMaxAnswer + 1] = {};
  // The buffer is zeroed and one byte larger than the longest accepted answer, so a usable text is
  // terminated. It must be read before the handle is released below.
  int n = count > 0 ? h->GetResultText(count, text, sizeof text) : 0;
  bool usable = count > 0 && n > 0 && n <= kMaxAnswer;
  if (usable) g_DebugLog.WriteLog("OnTPTQLAnswerMsg_SMS:%s", text);
  // Cleared before the release, so the destructor cannot close the handle a second time and a
  // later handle at the same address cannot match this entry.
  entry->handle = nullptr;
  CloseFetchData(h);
  if (!usable) return 0;
  int status = -1;
  bool parsed = AnswerStatus(text, (size_t)n, &status);
  if (name == "CheckYZM") {
    if (parsed && status == 0) {
      EndDialog(IDOK);
    } else {
      // The dialog stays open, so the user can type another code and check again.
      SetStatus(m_checkStatus, "验证失败", kRed);
    }
  } else if (name == "SendYZM") {
    if (parsed && status == 0) {
      SetStatus(m_sendStatus, "验证码已发往手机", kBlack);
      m_secondStatus.SetText(ToTradStr(m_strSecond.c_str()));
    } else {
      SetStatus(m_sendStatus, "验证码发送失败", kRed);
      // A failed send gives a short wait: from 5 the ticks count 4, 3, 2, 1 and the fourth one
      // enables the button. From 60 it takes 59 ticks.
      m_nResendPeriod = 5;
    }
    g_SmsSendStamp = std::time(nullptr);
    m_nCountdown = m_nResendPeriod;
    if (CWnd* b = GetDlgItem(kIdcSend)) b->EnableWindow(FALSE);
    ShowCountdown();
    // Setting a timer with an id already in use restarts it, so two answers in a row do not count
    // down twice as fast.
    SetTimer(kTimerCountdown, 1000);
  }
  return 0;
}

void CSmsVerifyDlg::ShowCountdown() {
  char t[64];
  std::snprintf(t, sizeof t, "重新发送(%d)", m_nCountdown);
  SetDlgItemText(kIdcSend, ToTradStr(t));
}

void CSmsVerifyDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerCountdown) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  // Each second one less; the button comes back when one second is left (5 shows 5 to 2).
  if (--m_nCountdown <= 1) {
    m_nCountdown = 0;
    if (CWnd* b = GetDlgItem(kIdcSend)) b->EnableWindow(TRUE);
    SetDlgItemText(kIdcSend, ToTradStr("获取验证码"));
    g_SmsSendStamp = -1;
    KillTimer(kTimerCountdown);
    return;
  }
  ShowCountdown();
}

void CSmsVerifyDlg::OnDestroy() {
  // The timer is stopped while the window still exists. Open handles are left to the destructor.
  KillTimer(kTimerCountdown);
  CDialog::OnDestroy();
}
