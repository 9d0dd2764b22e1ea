// The trading host's add-in interfaces: what the host offers an add-in (port, clients, users,
// jobs, utilities, profiles, controls) and what it calls on the add-in (object, entries, pages).
#pragma once

#include <cstdint>

#include "platform/win/winuser.h"

// Page messages the host sends to add-in pages, and the host-control messages.
constexpr UINT kMsgJobAnswer = WM_USER + 5000;        // 6024: wparam answer handle, lparam tag
constexpr UINT kMsgFeatureOpen = WM_USER + 5001;      // 6025: wparam 1 first opening, 0 again
constexpr UINT kMsgFeatureShow = WM_USER + 5002;      // 6026
constexpr UINT kMsgAccountsChanged = WM_USER + 5008;  // 6032
constexpr UINT kMsgListShowJob = WM_USER + 8000;      // 9024
constexpr UINT kMsgListOption = WM_USER + 8001;       // 9025
constexpr UINT kMsgListFilterField = WM_USER + 8002;  // 9026
constexpr UINT kMsgListMarkAll = WM_USER + 8003;      // 9027
constexpr UINT kMsgListExport = WM_USER + 8004;       // 9028
constexpr UINT kMsgListRowChosen = WM_USER + 8020;    // 9044
constexpr UINT kMsgListRowActivated = WM_USER + 8023; // 9047
constexpr UINT kMsgListSelect1 = WM_USER + 8035;      // 9059
constexpr UINT kMsgListSelect2 = WM_USER + 8036;      // 9060
constexpr UINT kMsgListFilter = WM_USER + 8037;       // 9061
constexpr UINT kMsgMiniQuotePick = WM_USER + 20856;   // 21880
// The host's message that replaces the add-in's resource module (value: the module, 0 its own).
constexpr int kHostMsgResourceModule = -65530;

// Client information keys (IJelkClient::GetInfoInt).
constexpr int kClientInfoOptionMode = 275;

typedef void* XMLNODE;   // a node of a profile document; (XMLNODE)-1 names the whole document
typedef void* XMLATTR;

struct IJelkJob;
struct IJelkAnswerSink;
struct IXMLProfile;
struct IFeatureEntry;
struct IFeature;

// One entry of IAddin::GetInterfaceVersions.
struct AddinInterfaceVersion {
  const char* name;
  const char* version;
  int value;
};

// A logged-in user of the host. Owned references are released with Release.
struct IJelkUser {
  virtual void AddRef() = 0;
  virtual void Release() = 0;
  virtual const char* GetName() = 0;
  // The host's code information of a security: market flag (nonzero Shanghai), two further bytes
  // and a value; nonzero when the code is known.
  virtual int GetCodeInfo(const char* code, BYTE* market, BYTE* byte1, BYTE* byte3,
                          DWORD* value) = 0;
 protected:
  ~IJelkUser() = default;
};

// A trading request and, once answered, its answer: error flag and text, or rows of fields.
struct IJelkJob {
  virtual void Release() = 0;
  virtual int Reset(int reserved) = 0;   // clears the answer and the function, keeps the fields
  virtual int SetFunction(int function) = 0;
  virtual int SetField(int id, const char* text, int secret) = 0;
  virtual int SetFieldInt(int id, int value) = 0;
  virtual int SetFieldNum(int id, double value, int decimals) = 0;
  virtual int GetTag() = 0;   // the function number of the request answered
  // Sends the job; the answer is posted to wnd as msg with wparam the answer handle and lparam
  // the tag (with no window: kept in the job for Wait). Nonzero when sent.
  virtual int Submit(HWND wnd, UINT msg, LPARAM tag, int reserved) = 0;
  virtual int SubmitToSink(IJelkAnswerSink* sink, int tag, int reserved) = 0;
  virtual int Wait(DWORD ms, int reserved) = 0;   // 0: answered
  virtual int HasError() = 0;
  virtual const char* GetErrorText() = 0;
  virtual IJelkUser* GetUser() = 0;               // not owned
  virtual int GetRowCount() = 0;
  virtual int MoveFirst() = 0;                    // before the first row
  virtual int NextRow(int reserved) = 0;          // 0 at the end
  virtual int SeekRow(int row) = 0;               // 0-based; 0 when there is no such row
  // Copies the current row's field, cut to size - 1 bytes and terminated; a missing field reads
  // as empty. Returns the bytes copied.
  virtual int GetField(int id, char* buffer, int size, int reserved) = 0;
 protected:
  ~IJelkJob() = default;
};

// The add-in object's one-operation answer sink.
struct IJelkAnswerSink {
  virtual void OnJobAnswer(int reserved, int tag, IJelkJob* job) = 0;
 protected:
  ~IJelkAnswerSink() = default;
};

struct IJelkClient {
  virtual void Release() = 0;
  virtual IJelkUser* GetUser() = 0;        // not owned
  virtual const char* GetClientId() = 0;
  virtual const char* GetUserId() = 0;     // may be empty
  virtual IJelkJob* NewJob(int reserved1, int reserved2) = 0;   // owned
  virtual int GetInfoInt(int key) = 0;
  virtual IXMLProfile* GetProfile() = 0;   // not owned; lives with the client
 protected:
  ~IJelkClient() = default;
};

// A profile of the host: the node operations of the add-in's XML documents, in their order.
struct IXMLProfile {
  virtual int GetNodeType(XMLNODE node) = 0;
  virtual const char* GetNodeName(XMLNODE node) = 0;
  virtual const char* GetNodeText(XMLNODE node) = 0;
  virtual XMLNODE GetParent(XMLNODE node) = 0;
  virtual XMLNODE GetFirstChild(XMLNODE node) = 0;
  virtual XMLNODE GetNextSibling(XMLNODE node) = 0;
  virtual XMLNODE FindChild(XMLNODE parent, const char* name) = 0;
  virtual XMLNODE InsertNode(XMLNODE parent, XMLNODE after, const char* text, int length,
                             int type) = 0;
  virtual XMLNODE AddChild(XMLNODE parent, const char* name, int type, int flags) = 0;
  virtual XMLNODE FindOrCreatePath(const char* path, int type, int flags) = 0;
  virtual XMLNODE FindPath(const char* path) = 0;
  virtual int RemoveChildrenWhere(XMLNODE parent, const char* name, const char* attribName,
                                  const char* attribValue) = 0;
  virtual int RemoveChildren(XMLNODE parent, const char* name) = 0;
  virtual int RemoveNode(XMLNODE node) = 0;
  virtual int SetNodeText(XMLNODE node, const char* text) = 0;
  virtual int SetNodeType(XMLNODE node, int type) = 0;
  virtual const char* GetAttribName(XMLATTR attrib) = 0;
  virtual const char* GetAttribute(XMLNODE node, const char* name) = 0;
  virtual const char* GetAttribValue(XMLATTR attrib) = 0;
  virtual XMLATTR GetFirstAttrib(XMLNODE node) = 0;
  virtual XMLATTR GetNextAttrib(XMLATTR attrib) = 0;
  virtual XMLATTR FindAttrib(XMLNODE node, const char* name) = 0;
  virtual XMLATTR NewAttrib(XMLNODE node, XMLATTR after) = 0;
  virtual XMLATTR ClearAttribute(XMLNODE node, const char* name) = 0;
  virtual int SetAttribute(XMLNODE node, const char* name, const char* value) = 0;
  virtual int SetAttrib(XMLATTR attrib, const char* name, const char* value) = 0;
  virtual int RemoveAttribute(XMLNODE node, const char* name) = 0;
  virtual int RemoveAllAttribs(XMLNODE node) = 0;
 protected:
  ~IXMLProfile() = default;
};

struct IJelkGUIUtility {
  // MB_* flags; returns the button (1 = OK).
  virtual int MessageBox(const char* text, const char* caption, UINT flags, HWND owner,
                         int reserved) = 0;
  virtual int ConfirmBox(const char* text, const char* caption, UINT flags, HWND owner,
                         int reserved1, int reserved2) = 0;
  virtual void OnEditFocus(HWND edit) = 0;
 protected:
  ~IJelkGUIUtility() = default;
};

struct IJelkSkinUtility {
  virtual COLORREF GetColor(int index) = 0;
  virtual int CtlColor(HWND control, HDC dc, UINT type, HBRUSH* brush) = 0;
  virtual int EraseBackground(HWND wnd, HDC dc) = 0;
 protected:
  ~IJelkSkinUtility() = default;
};

struct IJelkNote {
  virtual void Release() = 0;
  virtual int Commit(int reserved) = 0;
  virtual int SetInt(const char* name, int value) = 0;
  virtual int SetText(const char* name, const char* value) = 0;
  virtual int SetBody(const char* text) = 0;
 protected:
  ~IJelkNote() = default;
};

// A pop-up made from a note; shown (and then owned) by IJelkNoteUtility::ShowPopup.
struct IJelkNotePopup {
  virtual void Release() = 0;
 protected:
  ~IJelkNotePopup() = default;
};

struct IJelkNoteUtility {
  virtual IJelkNote* CreateNote(IJelkUser* user, const char* catalog, int reserved,
                                int flags) = 0;   // owned
  virtual int RemoveNotes(IJelkUser* user, const char* catalog) = 0;
  virtual int ShowPopup(IJelkNotePopup* popup) = 0;
  virtual int ShowNote(IJelkNote* note) = 0;
 protected:
  ~IJelkNoteUtility() = default;
};

// The host's parameter block handed between features.
struct IFeatureParam {
  virtual void Clear() = 0;
  virtual const char* GetName() = 0;
  virtual const char* GetField(int id) = 0;
  virtual void SetName(const char* name, int reserved) = 0;
  virtual void SetSource(IJelkJob* job, int row, int reserved) = 0;
 protected:
  ~IFeatureParam() = default;
};

struct IQuoteLink {
  virtual IJelkClient* GetClient() = 0;   // owned
 protected:
  ~IQuoteLink() = default;
};

// A host-made control.
struct IControl {
  virtual void* QueryTyped(int param) = 0;
  virtual HWND GetHwnd() = 0;
 protected:
  ~IControl() = default;
};

// Typed interfaces of host-made controls (IControl::QueryTyped with 0).
struct IMiniQuote {
  virtual void SetCode(const char* code) = 0;   // "" clears the display
  virtual void SetOption(int option, int value) = 0;
  virtual void SetNotify(int on, UINT message) = 0;   // posted to the parent when a price is picked
  virtual int GetField(int id, char* buffer, int size, int reserved) = 0;
 protected:
  ~IMiniQuote() = default;
};
struct IHostButton {
  virtual void SetText(const char* text) = 0;
  virtual void SetTextColor(COLORREF color) = 0;
 protected:
  ~IHostButton() = default;
};
struct IHostBitmapButton {
  virtual void SetColor(int index, COLORREF color, int repaint) = 0;
  virtual void SetMode(int value, int repaint) = 0;
  virtual void SetBitmap(UINT id, COLORREF transparent, int reserved1, int reserved2) = 0;
  virtual void OffsetColor(int index, int offset, int repaint) = 0;
 protected:
  ~IHostBitmapButton() = default;
};
struct IHostLabel {
  virtual void SetText(const char* text) = 0;
  virtual void SetTextColor(COLORREF color) = 0;
  virtual void SetStyleFlag(int flag) = 0;
 protected:
  ~IHostLabel() = default;
};
struct IHostSafeEdit {
  virtual void SetStyle(DWORD mode) = 0;   // low 4 bits: the password kind
  virtual DWORD GetStyle() = 0;
  virtual void SetMaxLength(int characters) = 0;
  virtual int GetText(char* buffer, int size) = 0;
  virtual void SetText(const char* text) = 0;   // "" clears
 protected:
  ~IHostSafeEdit() = default;
};

// Mini-quote field ids (IMiniQuote::GetField): last, bid and ask prices and the code shown.
constexpr int kMiniQuoteLast = 1;
constexpr int kMiniQuoteBid = 2;
constexpr int kMiniQuoteAsk = 3;
constexpr int kMiniQuoteCode = 4;

struct IAddinPort {
  virtual int GetHostMode() = 0;
  virtual const char* GetUserDir() = 0;   // with a trailing separator
  // Protects or unprotects a secret in place; returns the new length.
  virtual int ProtectSecret(BYTE* buffer, int length) = 0;
  virtual int UnprotectSecret(BYTE* buffer, int length) = 0;
  virtual HWND GetMainWnd() = 0;
  virtual int PreTranslateFeature(HWND wnd, MSG* msg, const int* ids, int count,
                                  LRESULT* result) = 0;
  virtual int PreTranslate(HWND wnd, MSG* msg) = 0;
  virtual int FilterMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam,
                            LRESULT* result) = 0;
  virtual IJelkNotePopup* CreateNotePopup(IJelkNote* note, int kind, int width, int height) = 0;
  virtual int OpenUrl(const char* url) = 0;
  virtual int ShowSecurity(HWND wnd, int market, const char* code) = 0;
  virtual int ShowSecurityEx(const char* code, int marketKind, int reserved1, int reserved2,
                             int flags, int reserved3, HWND wnd) = 0;
  virtual int QueryQuoteData(const char* code, int marketGroup, int kind, void* out, int count,
                             int reserved1, int reserved2, int reserved3, int* index) = 0;
  virtual int IsNoteShowAllowed() = 0;
  virtual void NotifyUserInput() = 0;
  virtual int SetBusy(int busy) = 0;
  virtual int IsBusy() = 0;
  virtual int NotifyChange(int what, int reserved) = 0;
  virtual int ShowGroup(const char* name, int visible, int reserved) = 0;
  virtual IFeature* GetActiveFeature() = 0;
  virtual int OpenFeature(const char* name, int reserved) = 0;
  virtual IFeatureEntry* GetCurrentEntry() = 0;
  virtual void* QueryUtility(const char* name) = 0;
  virtual IControl* CreateControl(const char* type, HWND parent, const RECT* rect, UINT id,
                                  DWORD style, const char* text) = 0;
  virtual void ReleaseControl(IControl* control) = 0;
  virtual IXMLProfile* GetDefaultProfile() = 0;
  virtual IXMLProfile* GetUserProfile() = 0;
  virtual IFeatureParam* GetFeatureParam() = 0;
  virtual int SetCurrentClient(IJelkClient* client) = 0;
  // Fills at most size owned clients; returns how many.
  virtual int GetClients(int loggedIn, IJelkClient** clients, int size) = 0;
  virtual IQuoteLink* GetQuoteLink() = 0;
  virtual IJelkClient* GetClient() = 0;              // owned or null
  virtual IJelkJob* GetAnswer(WPARAM handle) = 0;    // owned or null
  virtual int SetCachedResult(const char* key, IJelkJob* job, int reserved) = 0;
  virtual IJelkJob* GetCachedResult(IJelkClient* client, const char* key, int reserved) = 0;
 protected:
  ~IAddinPort() = default;
};

// What the host calls on a feature entry of the add-in.
struct IFeatureEntry {
  virtual int GetKind() = 0;
  virtual int GetMode() = 0;
  virtual const char* GetName() = 0;
  virtual const char* GetTitle() = 0;
  virtual void* GetClassInfo() = 0;
  virtual int Create(HWND parent, void* existing, void** out) = 0;
  virtual ~IFeatureEntry() = default;
};

// A page of the add-in living in a host frame.
struct IFeature {
  virtual IFeature* Self() = 0;
  virtual IFeatureEntry* GetEntry() = 0;
  virtual void SetEntry(IFeatureEntry* entry) = 0;
  virtual void Destroy() = 0;
  virtual HWND GetHwnd() = 0;
  virtual void Reserved6(int, int) = 0;
  virtual ~IFeature() = default;
  virtual int Create(HWND parent, UINT templateId) = 0;
  virtual int BeginWait() = 0;
  virtual int EndWait() = 0;
  virtual void OnWaitChanged(int ready) = 0;
  virtual int RefreshClient() = 0;
};

// A settings page of the add-in in the host's settings tree.
struct ISettingPage {
  virtual ISettingPage* Self() = 0;
  virtual IFeatureEntry* GetEntry() = 0;
  virtual void SetEntry(IFeatureEntry* entry) = 0;
  virtual void Destroy() = 0;
  virtual HWND GetHwnd() = 0;
  virtual const char* GetCaption() = 0;
  virtual const char* GetHint(int* value) = 0;
  virtual int Apply(int code) = 0;
  virtual ~ISettingPage() = default;
  virtual int Create(HWND parent, UINT templateId) = 0;
};

// The quote panel's order (little-endian, byte offsets as marked).
#pragma pack(push, 1)
struct QuoteOrderRecord {
  BYTE reserved[2];     // 0
  char code[32];        // 2: contract code, NUL-terminated
  int16_t direction;    // 34: the host's direction value
  uint16_t openClose;   // 36: 0 open, 1 close
  uint16_t priceKind;   // 38: 1 to 4
  float price;          // 40: the price
  int32_t quantity;     // 44
  int8_t extraFlag;     // 48: sent only when not 0
};
// What the add-in answers: 1 accepted, 0 refused; the order number; the message or the error.
struct QuoteOrderResult {
  BYTE status;          // 0
  char orderNo[64];     // 1
  char message[100];    // 65
};
#pragma pack(pop)
static_assert(sizeof(QuoteOrderRecord) == 49, "quote order record");
static_assert(sizeof(QuoteOrderResult) == 165, "quote order result");

// What the host calls on the quote panel's order feature (a non-dialog feature), in slot order.
struct IQuoteOrderFeature {
  virtual void* Self() = 0;
  virtual IFeatureEntry* GetEntry() = 0;
  virtual void SetEntry(IFeatureEntry* entry) = 0;
  virtual void Destroy() = 0;
  virtual void* GetInterface(int selector) = 0;
  virtual int AttachHost() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9(void*) = 0;
  virtual void Reserved10(void*) = 0;
  virtual void Reserved11(void*) = 0;
  virtual void Reserved12(void*) = 0;
  virtual void Reserved13(void*) = 0;
  virtual void Reserved14(void*) = 0;
  virtual void Reserved15(void*) = 0;
  virtual void Reserved16(void*) = 0;
  virtual void Reserved17(void*) = 0;
  virtual void Reserved18(void*) = 0;
  virtual void Reserved19(void*) = 0;
  virtual void Reserved20(void*) = 0;
  virtual void Reserved21(void*) = 0;
  virtual void Reserved22(void*) = 0;
  virtual void Reserved23(void*) = 0;
  virtual void Reserved24(void*, void*) = 0;
  virtual int Reserved25(void*, void*, void*, void*, void*) = 0;
  // Sends the order and waits for its answer (up to 10 s); 1 accepted, 0 not. The result record
  // (165 bytes) and its length are written whenever the add-in has an answer to tell.
  virtual int PlaceOrder(const QuoteOrderRecord* order, void* reserved1, QuoteOrderResult* result,
                         int* resultLength, void* reserved2) = 0;
 protected:
  ~IQuoteOrderFeature() = default;
};

// The add-in object, in slot order.
struct IAddin {
  virtual const char* GetName() = 0;
  virtual const char* GetDescription() = 0;
  virtual const char* GetBuildDate() = 0;
  virtual const char* GetBuildTime() = 0;
  virtual int GetInterfaceVersions(AddinInterfaceVersion* entries, int capacity) = 0;
  virtual int Initialize(IAddinPort* port) = 0;
  virtual int SaveSettings() = 0;
  virtual IAddinPort* GetPort() = 0;
  virtual int GetFeatures(IFeatureEntry** entries, int capacity) = 0;
  virtual int PreTranslate(HWND wnd, MSG* msg) = 0;
  virtual int BeforeCreateFeature(IFeatureEntry* entry, HWND parent, void* existing, void** out,
                                  int* result) = 0;
  virtual int Rebind() = 0;
  virtual void Reserved13(void*) = 0;
  virtual void Reserved14(void*) = 0;
  virtual void OnLogin(void* reserved) = 0;
  virtual void OnLogout(IJelkClient* client) = 0;
  virtual void Reserved17() = 0;
  virtual void Reserved18() = 0;
  virtual void OnTimer(long long now) = 0;
  virtual void Reserved20() = 0;
  virtual void Reserved21() = 0;
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  virtual void Reserved24() = 0;
  virtual void ShowNotices(void* reserved) = 0;
  virtual void Reserved26() = 0;
  virtual void Reserved27(void*, void*) = 0;
  virtual int OnHostMessage(int code, INT_PTR value) = 0;
  virtual ~IAddin() = default;
  virtual void* GetModuleState() = 0;
};

// The add-in's one export.
#define ADDIN_ENTRY "Addin_GetObject"
typedef IAddin* (*AddinGetObjectFn)();
