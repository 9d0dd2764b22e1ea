// Shared page helpers: account and price-type choices, input checks, quantity and price steps,
// price and amount texts, contract lookups in the host cache, option codes, showing a security.
#pragma once

#include <initializer_list>
#include <string>

#include "addin/core/portref.h"

class CDialog;
class CComboBox;
class CEdit;
class CWnd;
class CDateTimeCtrl;

// One option contract as the lookups fill it.
struct GGQQ_CONTRACT {
  char code[9];
  char tradingCode[32];
  char name[32];
  char underlying[7];
  char underlyingName[32];
  BYTE optionType;
  BYTE market;
  char expiry[32];
  BYTE reserved[64];
};

void FillGddmCombo(CDialog* page, CComboBox* combo);
struct GGQQ_ACCOUNT;
// Copies the account entry chosen in a combo FillGddmCombo filled (unchanged without a choice).
void CopyChosenGddm(CComboBox* combo, GGQQ_ACCOUNT* out);
int SelectGddmByMarket(CDialog* page, CComboBox* combo, int market);
int SwitchOrderMarket(CDialog* page, int marketKey, int* currentMarket, CComboBox* priceTypes,
                      CComboBox* accounts);
int SwitchOrderMarketSimple(CDialog* page, int marketKey, int* currentMarket,
                            CComboBox* priceTypes, CComboBox* accounts);
void FillPriceTypeCombo(CComboBox* combo, int kind);
void FillPriceTypeComboEx(CComboBox* combo, int kind);

// The host's code information into an 8-byte record zeroed by the caller; nonzero when known.
int GetHostCodeInfo(IAddinPort* port, const char* code, BYTE* record);
int FindContractInCache(IAddinPort* port, const char* code, GGQQ_CONTRACT* out, long request,
                        int market);
int GetContractFromCache(IAddinPort* port, int row, GGQQ_CONTRACT* out, long request);

int CheckInputChars(const char* text, int kind, int decimals);
void OnNumberEditChange(CDialog* page, CEdit* edit, int kind, int decimals);
// The stepped quantity: enabled, unit kind 1 subtracts delta, any other 10 x delta; clamped.
long StepQuantityValue(long value, bool enabled, int unitKind, int delta);
void StepQuantityEdit(CEdit* edit, bool enabled, int unitKind, int delta);
void StepPriceEdit(CEdit* edit, const char* format, int delta);
void StepPriceText(char* buffer, size_t size, int ticks, bool up, int decimals);
std::string PriceToStr(double value, int decimals);
std::string FormatIntStr(long number);
std::string FormatAmountInWords(double value, const char* format, bool money)
    __attribute__((format(printf, 2, 0)));
// Completes a code shorter than 8 characters to "1", zeros and the code; 1 when padded.
int PadOptionCode(char* buffer);
// A string-table text with its %s and %d filled in order by the values.
std::string FillFormat(const char* format, std::initializer_list<std::string> values);
void ShowCodeInQuote(IAddinPort* port, HWND page, int market, const char* code, bool direct);
int SetPageReady(IFeature* feature, int ready);
int IsQsidGroupA(long qsid);
int IsQsidGroupB(long qsid);
int FlagOff(long qsid);
int IsSameDouble(double a, double b);
void TrimBlanks(char* text);
void TrimCString(std::string* text);
std::string GetNthField(const char* text, int n, char delimiter);
long DateFromYmd(const char* text);
// The picker set to a yyyymmdd date, or to today when it is 0 or less.
void SetPickerDate(CDateTimeCtrl* picker, long ymd);
void InvalidateDlgItem(CWnd* page, int id);
// A dialog item's text in GBK (as typed or shown), and the writing of one where it differs
// (true when written; the item's change notification follows as for typing).
std::string DlgItemTextGb(CWnd* page, int id);
// A text as a control shows it, back in GBK.
std::string ShownTextToGb(const char* shown);
bool SetDlgItemTextGb(CWnd* page, int id, const std::string& gb);
void EnableDlgItem(CWnd* page, int id, bool on);
void ShowDlgItem(CWnd* page, int id, bool on);
bool DlgItemEnabled(CWnd* page, int id);
bool DlgItemVisible(CWnd* page, int id);
// An item's rectangle in the page's client coordinates (empty without the item).
RECT DlgItemRect(CWnd* page, int id);
void MoveDlgItem(CWnd* page, int id, const RECT& r);
// A field of a job's first row (empty when missing).
std::string FirstRowField(IJelkJob* job, int id, int size = 256);
void FocusDlgItem(CWnd* page, int id);
void StackDlgItem(CWnd* page, int id, bool gap, int* top, bool advance, int spacing);
// Widens the drop-down list to its widest item and the edges, never narrowing it.
void FitComboDropWidth(CComboBox* combo);
// Destroys the combo's child edit and sets its style: the old style plus 1 with flag 0, else the
// old style with the extra style added (callers pass 2 and 0x103, a sorted drop-down list).
void ReplaceComboEdit(CComboBox* combo, int flag, DWORD extraStyle);
