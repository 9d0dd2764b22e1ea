// The security page views: CTxtView (the F10 company data, "Txt"), CF11View (the F11 query pages,
// "F11Txt") and CF9View ("F9"). Each shows the requested security (pending code and 16-bit
// market) on message 2226; the F10 address comes from [Other] F10Url of Connect.cfg.
#pragma once

#include <string>

#include "info/views/webview.h"

struct StockInfo;

// The F10 address setting's default: the project's quote host serves the pages.
constexpr char kDefaultF10Url[] = "http://127.0.0.1:7719/f10/##SETCODE##/##SC##/index.html";

// The macros of an address for a security (ReplaceURLMacro with the store's record of it), and
// "!!" as "sz" or "sh".
std::string FillSecurityMacros(std::string url, const char* code, int market);

// The F10 address of a security: the template's "127.0.0.1" becomes hostAddress (when given) and
// the security's macros are filled.
std::string BuildF10Url(const std::string& templ, const char* code, int market,
                        const std::string& hostAddress);

class CTxtView : public CQelWebView {
  DECLARE_DYNCREATE(CTxtView)
 public:
  CTxtView();
  // Shows the security's F10 page; FALSE when it has none or the address is refused.
  BOOL ShowSecurity(const char* code, int market);
  const std::string& GetCode() const { return m_strCode; }
  int GetMarket() const { return m_nMarket; }

 protected:
  const char* RegistryTitle() const override { return ""; }
  std::string SecurityUrl() override;
  std::string m_strCode;
  int m_nMarket = -1;
};

class CF11View : public CQelWebView {
  DECLARE_DYNCREATE(CF11View)
 public:
  CF11View();
  // Shows an F11 query page; with check set, a page equal to the shown one is not reloaded.
  BOOL NavigateTo(const char* page, BOOL check = FALSE);
  // The security of the page shown (empty code and -1 for a page with none).
  const std::string& GetCode() const { return m_strCode; }
  int GetMarket() const { return m_nMarket; }

 protected:
  const char* RegistryTitle() const override { return ""; }
  std::string SecurityUrl() override;
  std::string m_strCode;
  int m_nMarket = -1;
};

class CF9View : public CQelWebView {
  DECLARE_DYNCREATE(CF9View)
 public:
  CF9View();
  // Shows the security; 1 when handled.
  int ShowStock(const StockInfo* stock, int market);
  const std::string& GetCode() const { return m_strCode; }
  int GetMarket() const { return m_nMarket; }

 protected:
  std::string m_strCode;
  int m_nMarket = -1;
};

// The quote host's address the F10 pages come from (the connected host), set by the frame.
void SetF10HostAddress(const std::string& address);
const std::string& GetF10HostAddress();
// The F10 page address template (Connect.cfg [Other] F10Url).
std::string F10UrlTemplate();
