// CTlPage, the futures arbitrage-line page of the system option sheet: price-difference or ratio
// mode, the band gaps, the cost band, the default units, and the legs of a custom arbitrage.
#pragma once

#include "app/settings/usersettings.h"
#include "platform/ctl/propsheet.h"

constexpr UINT kTlPageId = 11027;
constexpr int kTlLegs = 4;

// The exchange list of the legs: its position of a market, -1 for a market that is not one of
// the domestic futures exchanges.
int TlExchangeOrder(int market);

// The keyboard wizard as a security picker (installed by the program): the chosen code, null when
// cancelled; *market is set for a security. Without it the pick buttons choose nothing.
using TlProductPicker = const char* (*)(int x, int y, int anchorX, int anchorY, int marketKind,
                                        int hasChar, char firstChar, short* market);
void SetTlProductPicker(TlProductPicker pick);

class CTlPage : public CPropertyPage {
 public:
  CTlPage();
  int m_nMode, m_nDownSpan, m_nUpSpan, m_bShowCost, m_nUnits, m_nKind;
  int m_nLots[kTlLegs];
  TLItem m_legs[kTlLegs];

  // A chosen product for a leg: stored when its market is a domestic futures exchange, else
  // refused with the message; TRUE when stored.
  BOOL SetLeg(int leg, int market, const char* code);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kMode = 2036, kDownSpan = 2015, kUpSpan = 2014, kCost = 2035, kUnits = 2024,
         kKindIF = 2041, kLabel1 = 1206, kPick1 = 2052 };

 protected:
  afx_msg void OnCost();
  afx_msg void OnKind();
  afx_msg void OnPick(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowLegs();
  void EnableByState();
};
