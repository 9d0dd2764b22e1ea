// The automatic-exercise agreement page.
#include "addin/pages/dlgxyqs.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "addin/support/textutil.h"
#include "platform/sys/codepage.h"

namespace {
constexpr UINT kStrHint = 15077;
constexpr int kDescriptorSize = 24576;
constexpr int kBrowserId = 3997, kTextId = 3991;
}  // namespace

CFeatureObject* CreateDlgXYQS() { return new CDlgXYQS; }

BEGIN_MESSAGE_MAP(CDlgXYQS, CFeatureDlg)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnRefresh)
  ON_BN_CLICKED(3988, OnConsentCheck)
  ON_BN_CLICKED(3990, OnSignButton)
END_MESSAGE_MAP()

CDlgXYQS::CDlgXYQS() : CFeatureDlg(kDlgAgreementText) {}
CDlgXYQS::~CDlgXYQS() = default;

void CDlgXYQS::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  DDX_Check(pDX, 3988, m_consent);
  if (m_attached) return;
  m_attached = true;
  m_title.AttachToDlgItem(Port(), this, 3987);
  m_status.AttachToDlgItem(Port(), this, 3985);
  m_sign.AttachToDlgItem(Port(), this, 3990);
}

BOOL CDlgXYQS::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  IFeatureEntry* entry = m_feature.GetEntry();
  if (entry && entry->GetName() && std::strcmp(entry->GetName(), "Option.ZDXQXYQS") == 0) {
    if (IHostLabel* l = m_title.Typed()) l->SetText("自动行权协议书");
    else SetDlgItemTextGb(this, 3987, "自动行权协议书");
  }
  for (auto* label : {&m_status, &m_title})
    if (IHostLabel* l = label->Typed()) l->SetTextColor(0xFF0000);
  m_layoutReady = true;
  // The browser is made with the first agreement read at an address: the web engine starts
  // only for one.
  Layout();
  return TRUE;
}

void CDlgXYQS::CreateBrowser() {
  if (m_browser) return;
  auto browser = std::make_unique<CBrowserCtrl>(1);
  // Without a browser a web-address agreement cannot be shown; the page works on.
  if (browser->Create(this, kBrowserId, nullptr)) m_browser = std::move(browser);
}

int CDlgXYQS::Box(const char* text, UINT style, HWND owner) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, owner, 0) : 0;
}

LRESULT CDlgXYQS::OnRefresh(WPARAM, LPARAM) {
  RefreshStatus();
  return 0;
}

void CDlgXYQS::RefreshStatus() {
  m_consent = 0;
  EnableDlgItem(this, 3990, false);
  UpdateData(FALSE);
  InvalidateDlgItem(this, 3988);
  QueryAgreementStatus();
}

void CDlgXYQS::QueryAgreementStatus() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1300);
  job->SetField(113, "10", 0);
  m_feature.BeginWait();
  bool answered = job->Submit(nullptr, 0, 0, 0) && job->Wait(10000, 1) == 0;
  if (!answered) {
    m_feature.EndWait();
    m_signed = 0;
    job->Release();
    client->Release();
    Box("等待已超时", 0, nullptr);
    return;
  }
  m_feature.EndWait();
  if (job->HasError()) {
    std::string text = job->GetErrorText() ? job->GetErrorText() : "";
    job->Release();
    client->Release();
    if (!text.empty()) Box(text.c_str(), 0, nullptr);
    return;
  }
  std::string descriptor;
  job->MoveFirst();
  if (job->NextRow(0)) {
    m_signed = std::atoi(JobField(job, 1223).c_str()) != 0 ? 1 : 0;
    if (IHostLabel* l = m_status.Typed()) l->SetText(m_signed ? "已签署" : "未签署");
    else SetDlgItemTextGb(this, 3985, m_signed ? "已签署" : "未签署");
    EnableDlgItem(this, 3988, true);
    const char* button = m_signed ? "取消协议" : "开通协议";
    if (IHostButton* b = m_sign.Typed()) b->SetText(button);
    else SetDlgItemTextGb(this, 3990, button);
    descriptor = JobField(job, 251, kDescriptorSize);
  }
  job->Release();
  client->Release();
  ShowDescriptor(descriptor);
  UpdateData(FALSE);
  InvalidateDlgItem(this, 3985);
}

void CDlgXYQS::ShowDescriptor(const std::string& descriptor) {
  std::vector<char> part(kDescriptorSize), content(kDescriptorSize);
  char kind[64] = {};
  GetDelimitedField(descriptor.c_str(), part.data(), (int)part.size(), 1, '@');
  GetDelimitedField(part.data(), kind, sizeof kind, 1, '#');
  GetDelimitedField(part.data(), content.data(), (int)content.size(), 3, '#');
  if (std::atoi(kind) == 2) {
    CreateBrowser();
    // Only https or an allowed host is opened; any other address is shown as text.
    if (m_browser && CBrowserCtrl::IsAllowedAddress(content.data())) {
      ShowDlgItem(this, kTextId, false);
      m_browser->ShowWindow(SW_SHOW);
      m_browser->SetSilent(1);
      m_browser->Navigate(content.data());
      return;
    }
  }
  ShowText(content.data());
}

void CDlgXYQS::ShowText(const std::string& gb) {
  ShowDlgItem(this, kTextId, true);
  ShowDlgItem(this, kBrowserId, false);
  SetDlgItemTextGb(this, kTextId, gb);
}

void CDlgXYQS::OnConsentCheck() {
  UpdateData(TRUE);
  EnableDlgItem(this, 3990, m_consent != 0);
}

void CDlgXYQS::OnSignButton() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(113, m_signed ? "11" : "10", 0);
  job->Reset(0);
  job->SetFunction(1294);
  job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0);
  job->Release();
  client->Release();
}

LRESULT CDlgXYQS::OnAnswer(WPARAM handle, LPARAM) {
  IAddinPort* port = Port();
  IJelkJob* job = port ? port->GetAnswer(handle) : nullptr;
  if (!job) {
    m_feature.EndWait();
    Box(GetResString(15078), MB_ICONINFORMATION, m_hWnd);
    return -1;
  }
  CJobHolder hold(job);
  if ((job->GetTag() & 0xFFFF) != 1294) return 0;
  m_feature.EndWait();
  if (job->HasError()) {
    Box(job->GetErrorText(), MB_ICONINFORMATION, m_hWnd);
    return -1;
  }
  std::string message = FirstRowField(job, 149);
  IJelkGUIUtility* gui = Binding().gui;
  if (gui) gui->MessageBox(message.empty() ? "协议签署提交成功！" : message.c_str(), "提示", MB_ICONQUESTION, m_hWnd, 0);
  RefreshStatus();
  return 0;
}

void CDlgXYQS::Layout() {
  if (!m_layoutReady) return;
  RECT client;
  GetClientRect(&client);
  for (int id : {kTextId, kBrowserId}) {
    RECT r = DlgItemRect(this, id);
    if (r.right <= r.left && r.bottom <= r.top && !GetDlgItem(id)) continue;
    if (client.right > r.left && client.bottom > r.top) MoveDlgItem(this, id, RECT{r.left, r.top, client.right, client.bottom});
  }
  InvalidateDlgItem(this, kBrowserId);
  if (m_browser && m_browser->GetSafeHwnd() && m_browser->IsWindowVisible()) m_browser->Refresh();
}

LRESULT CDlgXYQS::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) Layout();
  return r;
}
