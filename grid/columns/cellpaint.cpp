// The cell painters of the quote grid: CHqGrid::PaintCell draws the formatted cell and the cells
// that need more than a line of text (names, changed prices, limit prices, rise pills, history
// figures); CHqGrid::PaintPairCell serves the lists of dual listings.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/marks.h"
#include "app/settings/colorscheme.h"
#include "app/settings/columnfiles.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/basedataloader.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/dshelpers.h"
#include "app/util/numfmt.h"
#include "datastore/classify/names.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/sessions.h"
#include "datastore/marketclock.h"
#include "grid/columns/cellformat.h"
#include "grid/engine/gridlists.h"
#include "grid/engine/hqgrid.h"
#include "sectors/blocks/systemsectors.h"
#include "platform/gdi/gdi.h"
#include "toolkit/drawtoolkit.h"

namespace {

COLORREF Slot(int s) { return GetSchemeColor(s); }

}  // namespace

void CHqGrid::PaintCell(CDC* dc, int slot, int pos, int decimals, const StockInfo* s,
                        const CurrQuote* q, const ExtQuoteInfo* x) {
  if (!s) return;
  // The row is loaded into the member m_RowData, so each call overwrites the previous cell's data,
  // and the reference passed on is good only until the next PaintCell.
  LoadCellDataWith(s, q, x, m_bAnaMode2 != 0, &m_RowData);
  PaintCellOf(dc, slot, pos, decimals, m_RowData);
}

// Formats the cell first, then lets the column id decide how it is drawn. Cases that break reach
// the export step at the end, which adds one field and a tab. The code column writes its own field
// and returns, and a cell refused by the early checks adds neither text nor tab.
void CHqGrid::PaintCellOf(CDC* dc, int slot, int pos, int decimals, const CellData& d) {
  const StockInfo* s = d.s;
  if (!s || pos < 0 || pos >= m_nColCount) return;
  const int id = m_pColIds[pos];
  if (g_OnlyHK && m_nListType >= 0 && m_nListType <= 14 && id != kColCode && id != kColName) return;
  if (id == kColSpacer) return;
  CellOut o;
  FormatGridCell(*this, id, d, nullptr, decimals, &o);
  // From here text2 can be exported without a test for empty. Cases that want something else
  // exported overwrite it, as the industry, fund and user data columns do.
  if (!o.text2[0]) std::snprintf(o.text2, sizeof o.text2, "%s", o.text);
  // While all rows are exported, slot is already the row number; otherwise it counts from the
  // first visible row, so top row 40 and slot 3 give row 43. rowOk guards the previous-price
  // arrays, which hold kMaxGridRows entries.
  const int row = m_bExportAllRows ? slot : m_nTopRow + slot;
  const bool rowOk = row >= 0 && row < kMaxGridRows;
  auto dashes = [&] {
    DrawCellText(dc, slot, pos, 0, kNoValueText, Slot(kSlotChartText), FALSE, FALSE, nullptr);
  };
  auto plainCell = [&] {
    DrawCellText(dc, slot, pos, 0, o.text, o.style.color, o.style.align == 0, FALSE, nullptr);
  };
  const CurrQuote& cq = d.q;
  switch (id) {
    case kColCode:
      DrawCellText(dc, slot, pos, 0, o.text, o.style.color, TRUE, FALSE, nullptr);
      if (m_pExportFile) {
        // Mode 1 writes the code as a formula, ="000001", so that a spreadsheet keeps the leading
        // zeros instead of reading a number.
        if (m_nExportMode == 1) m_strExportLine += "=\"" + std::string(o.text) + "\"\t";
        else m_strExportLine += std::string(o.text) + "\t";
      }
      // Leaves before the common export step, which would add the code a second time.
      return;
    case kColName: {
      COLORREF c = o.style.color;
      // In a user block, names of markets above 1 turn light grey while the extended host is
      // offline.
      if (s->nMarket > 1 && IsUserBlockType(m_nListType, m_nListCode) && !g_bHostOnline[kExtHost].load())
        c = 0xD0D0D0;
      DrawCellText(dc, slot, pos, 0, o.text, c, TRUE, FALSE, s);
      // Waits for the information host, which no host here serves (the news mark of an information
      // mark above 0 is drawn only while the library is connected). Waits for the list and place
      // of the concept sector index's grid image 12 (IsConceptBlockIndex, while
      // QelCloudAddress_Calc is set), which nothing here defines.
      break;
    }
    case 2:
      if (cq.fPrevClose <= 0.00009f) dashes();
      else plainCell();
      break;
    case 4: case 5: {
      double v = id == 4 ? cq.fHigh : cq.fLow;
      // Only markets 0 and 1 get a limit; for others it is 0 and the box is skipped. The last
      // argument picks the side: true for the high, false for the low.
      float limit = (s->nMarket == 0 || s->nMarket == 1) ? CalcPriceLimit(s, cq.fPrevClose, id == 4) : 0;
      // Prices are compared with a tolerance because they are floats: a high of 11.00 against a
      // limit of 11.00 is boxed, 10.99 is not.
      if (!o.IsNoValue() && limit > 0.00009f && std::fabs(v - limit) < 0.00009)
        DrawCellBoxedNumber(dc, slot, pos, v, decimals, o.style.color, FALSE);
      else
        plainCell();
      break;
    }
    case 6: case 7: case 25: case 8: case 26: {
      const bool last = id == 6;
      // Columns 25 and 26 show the same first bid and ask as 7 and 8, so each pair shares its
      // value and its previous-price array.
      const double v = last ? cq.fNow : (id == 7 || id == 25) ? cq.fBuyPrice[0] : cq.fSellPrice[0];
      if (last && cq.fNow <= 0.00009f) {
        dashes();
        break;
      }
      // A changed last price can be tagged for any security, but a changed bid or ask only for
      // classes 3 and 12 or market 63.
      const bool tagKind = last || d.cls == 3 || d.cls == 12 || s->nMarket == 63;
      // A row outside the arrays counts as having no previous price. The test below needs a
      // previous price above zero, so such a row is drawn plainly, while 10.00 changing to 10.01
      // gets the tag.
      const float before = !rowOk ? 0 : last ? m_PrevLast[row] : (id == 7 || id == 25) ? m_PrevBid[row] : m_PrevAsk[row];
      if (UserSettings.DrawBlue && m_bPrevValid && tagKind && !o.IsNoValue() && before > 0.00009f &&
          std::fabs(v - before) > 0.00009)
        DrawCellTag(dc, slot, pos, o.text);
      else
        plainCell();
      break;
    }
    case 14:
      if (UserSettings.ShowZAFInGrid && !o.IsNoValue()) {
        int w = 0, cx = GetColumnX(pos, &w);
        const int top = m_nBandH + m_nBodyTop + slot * m_nRowH;
        // The pill starts 14 pixels into the column, so a narrower column has no room for it. A
        // column running past the paint area is also left to the plain drawing below.
        if (w > 14 && cx + w < m_rcPaint.Width() + 3) {
          COLORREF fill = o.style.color;
          // The text on the pill is near white, so the level and falling colours are replaced by
          // darker fills. COLORREF keeps red in the low byte, which makes 0x16B546 a green.
          if (fill == Slot(kSlotGridLevel)) fill = 0x606060;
          else if (fill == Slot(kSlotGridDown)) fill = 0x16B546;
          CBrush brush;
          brush.CreateSolidBrush(fill);
          CPen pen;
          pen.CreatePen(PS_SOLID, 1, fill);
          CBrush* ob = dc->SelectObject(&brush);
          CPen* op = dc->SelectObject(&pen);
          dc->RoundRect(cx + 14, top + 3, cx + w, top + m_nRowH - 1, 2, 2);
          // The old brush and pen go back before the local ones are destroyed, since GDI does not
          // delete an object that is still selected into a device context.
          dc->SelectObject(ob);
          dc->SelectObject(op);
          DrawCellText(dc, slot, pos, 0, o.text, 0xFAFAFA, FALSE, FALSE, nullptr);
          break;
        }
      }
      plainCell();
      break;
    case 13: case 40: {
      const std::string text = id == 13 ? GetGpHyName(s, FALSE) : GetGpRegionName(s);
      // The converted name goes into text2, so the export line gets the same text as the screen.
      std::snprintf(o.text2, sizeof o.text2, "%s", ToTradStr(text.c_str()));
      DrawCellText(dc, slot, pos, 0, o.text2, Slot(kSlotChartText), FALSE, FALSE, nullptr);
      break;
    }
    case 113: case 114: case 115: case 116: case 117: case 118: case 121: case 122: case 124:
    case 125: {
      if (!d.haveHis) {
        dashes();
        break;
      }
      double v = GetColumnValueOf(id, d);
      char text[64];
      // Day counts print as whole numbers and the net amounts as signed amounts; the remaining ids
      // show two decimals, or dashes for kNoValue. The local text is for drawing only, as the
      // export takes text2 from FormatGridCell.
      if (id == 117 || id == 118) std::snprintf(text, sizeof text, "%7ld", static_cast<long>(v));
      else if (id == 121 || id == 122) std::snprintf(text, sizeof text, "%s", FormatAmountSigned(v, 0));
      else if (v == kNoValue) std::snprintf(text, sizeof text, "%s", kNoValueText);
      else std::snprintf(text, sizeof text, "%.2f", v);
      DrawCellText(dc, slot, pos, 0, text, o.style.color, FALSE, FALSE, nullptr);
      break;
    }
    case 127: {
      char code[64];
      if (s->nMarket >= 4 && s->nMarket <= 7) GetStockName(code, sizeof code, s);
      else std::snprintf(code, sizeof code, "%s", s->Code);
      DrawCellText(dc, slot, pos, 0, code, Slot(kSlotChartText), FALSE, FALSE, nullptr);
      break;
    }
    case 175: case 176: case 177: case 178: case 179: case 180: case 181: case 182: case 183:
    case 188: case 189:
      PaintFundCell(dc, slot, pos, d, &o);
      break;
    case 162: case 163: case 164: case 165: {
      // The entry of the column's external series: its number with two decimals, or its text,
      // in the record's colour (and the large fixed font). Nothing without an entry.
      const UserDataColumn& u = g_UserDataColumns[id - 162];
      DWORD raw = 0;
      char text[64] = {};
      // Cleared before the lookup, so that a security without an entry exports an empty field
      // rather than the text left by FormatGridCell.
      o.text2[0] = 0;
      if (!g_pBlockCfgData || !g_pBlockCfgData->FindExternSignal(s, FALSE, u.dataId, &raw, text, sizeof text))
        break;
      if (u.hasValue) {
        float v;
        // The 32 raw bits are the float itself, not an integer to convert, so they are copied bit
        // for bit.
        std::memcpy(&v, &raw, sizeof v);
        std::snprintf(text, sizeof text, "%.2f", v);
      }
      std::snprintf(o.text2, sizeof o.text2, "%s", text);
      // old stays null when the font was not changed, and it then tells the line after the drawing
      // that there is nothing to restore.
      CFont* old = u.bigFont ? g_DrawToolkit.SelectFont(dc, 14) : nullptr;
      DrawCellText(dc, slot, pos, 0, text, static_cast<COLORREF>(u.textColor), FALSE, FALSE, nullptr);
      if (old) g_DrawToolkit.RestoreFont(dc, old);
      break;
    }
    case 166: case 190: case 191: case 192: case 193: case 194: case 195: case 196:
      // Waits for the decision engine: the decision data and strategy signals. Waits for the
      // category configuration's sample statistics, which nothing here defines (FindSampleStat).
      dashes();
      break;
    case 167: {
      char text[32];
      double v = ExtF(d.x, kExtPremium);
      std::snprintf(text, sizeof text, "%.2f", v);
      DrawCellText(dc, slot, pos, 0, text, GetUpDownColor(static_cast<float>(v), 0, 2), FALSE, FALSE, nullptr);
      break;
    }
    case 168: {
      char text[32];
      if (s->nMarket == 45) {
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(cq.dwOpenInterest));
        DrawCellText(dc, slot, pos, 0, text, Slot(kSlotGridOther), FALSE, FALSE, nullptr);
      } else {
        std::snprintf(text, sizeof text, "%.4f", cq.fNow);
        DrawCellText(dc, slot, pos, 0, text, GetUpDownColor(cq.fNow, cq.fPrevClose, 4), FALSE, FALSE, nullptr);
      }
      break;
    }
    case 169: case 170: {
      // A zero in column 170 leaves the cell blank, while column 169 prints it as 0.0000.
      if (id == 170 && std::fabs(cq.fPrice2) < 0.00001f) break;
      char text[32];
      std::snprintf(text, sizeof text, "%.4f", cq.fPrice2);
      DrawCellText(dc, slot, pos, 0, text, Slot(kSlotChartText), FALSE, FALSE, nullptr);
      break;
    }
    case 171: {
      char text[32];
      std::snprintf(text, sizeof text, "%.4f", cq.fNow);
      DrawCellText(dc, slot, pos, 0, text, GetUpDownColor(cq.fNow, cq.fPrevClose, 4), FALSE, FALSE, nullptr);
      break;
    }
    case 172: {
      char text[32];
      CHqGrid::FormatCellNumber(text, sizeof text, cq.fNow, decimals, 0);
      DrawCellText(dc, slot, pos, 0, text, GetUpDownColor(cq.fNow, cq.fPrevClose, decimals), FALSE, FALSE, nullptr);
      break;
    }
    case 173: {
      char text[32];
      CHqGrid::FormatCellNumber(text, sizeof text, cq.fPrevClose, decimals, 0);
      DrawCellText(dc, slot, pos, 0, text, Slot(kSlotChartText), FALSE, FALSE, nullptr);
      break;
    }
    case 174: {
      char text[32];
      int date = ExtI(d.x, kExtLatestDate);
      std::snprintf(text, sizeof text, "%d", date);
      DrawCellText(dc, slot, pos, 0, text, date == GetTodayDate() ? Slot(kSlotVolume) : Slot(kSlotChartText),
                   FALSE, FALSE, nullptr);
      break;
    }
    case 236: case 237: case 238: case 239: case 240: case 241: case 242: case 243: case 244:
    case 245: case 246: case 247: case 248: case 249: case 250: case 251: case 252: case 253:
    case 254: case 255:
      if (o.IsNoValue()) dashes();
      else DrawCellBar(dc, slot, pos, o.number, o.number2, o.text);
      break;
    default:
      plainCell();
      break;
  }
  if (m_pExportFile) {
    // Ids 53 to 80 export the number itself with two decimals instead of the display text, so
    // 12345.678 is written as 12345.68. Column 50 exports the finance date as stored.
    if (id >= 53 && id <= 80 && !o.IsNoValue()) {
      char t[32];
      std::snprintf(t, sizeof t, "%.2f", o.number);
      m_strExportLine += t;
    } else if (id == 50 && !o.IsNoValue()) {
      m_strExportLine += std::to_string(s->lFinanceDate);
    } else {
      m_strExportLine += o.text2;
    }
    m_strExportLine += "\t";
  }
}

// Each case only chooses text and colour; the single draw at the end shows them. A missing record
// leaves the text empty, not dashes. The result also goes into o->text2, which PaintCellOf exports
// after the call.
void CHqGrid::PaintFundCell(CDC* dc, int slot, int pos, const CellData& d, CellOut* o) {
  const StockInfo* s = d.s;
  const int id = m_pColIds[pos];
  const bool broker = IsBrokerFundMarket(d.market);
  std::string text;
  COLORREF color = Slot(kSlotChartText);
  const bool fundClass = d.cls == 8 || d.cls == 9;
  FundRowFields f;
  // f is filled only when fund is true, so each case tests fund before reading it.
  const bool fund = fundClass && ReadFundRowOf(s, &f);
  QsFundEntry qs{};
  const bool qsFound = broker && g_pHqDataMgr && g_pHqDataMgr->FindQsFund(s, &qs);
  char buf[64] = {};
  switch (id) {
    case 175:
      if (fund) text = FormatAmount6(f.shares);
      color = Slot(kSlotGridOther);
      break;
    case 176:
      if (fund) text = std::to_string(f.accounts);
      color = Slot(kSlotVolume);
      break;
    case 177:
      // The broker-fund entries lay out no state: their text stays empty.
      if (fund && !broker) text = GetFundStateName(f);
      break;
    case 178: if (fund) text = FundCategoryName(f, kFundCodeType); break;
    case 179:
      if (broker) {
        if (fundClass && qsFound) text = GetFundTypeName(qs.cValue7);
      } else if (fund) {
        text = FundCategoryName(f, kFundCodeProduct);
      }
      break;
    case 180:
      if (fund) text = FundCategoryName(f, kFundCodeStyle);
      color = Slot(kSlotVolume);
      break;
    case 181:
      if (fund && f.inception > 0) {
        // The date is a yyyymmdd number: 20150309 gives 2015, then 201503 % 100 = 3, then 9, shown
        // as 2015-03-09.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.inception / 10000, f.inception / 100 % 100,
                      f.inception % 100);
        text = buf;
      }
      break;
    case 182: if (fund) text = f.manager; break;
    case 183: if (fund) text = FundCategoryName(f, kFundCodeCompany); break;
    case 188:
      if (qsFound) {
        // The zeroed buf supplies the end of the string, so Text9 must stay shorter than its 64
        // bytes.
        std::memcpy(buf, qs.Text9, sizeof qs.Text9);
        text = buf;
      }
      break;
    case 189: {
      DzCodeEntry e{};
      if ((d.market == 51 || d.market == 53) && g_pHqDataMgr && g_pHqDataMgr->FindDzCode(s, &e)) {
        LONG day;
        // The day is read from byte 9 of the entry, which is not aligned for a LONG, hence the
        // copy.
        std::memcpy(&day, reinterpret_cast<const BYTE*>(&e) + 9, 4);
        text = std::to_string(day);
      }
      break;
    }
    default: break;
  }
  const std::string shown = ToTradStr(text.c_str());
  std::snprintf(o->text2, sizeof o->text2, "%s", shown.c_str());
  DrawCellText(dc, slot, pos, 0, o->text2, color, FALSE, FALSE, nullptr);
}

// Takes one of three ways: partner columns are formatted from the other listing's records, the two
// premium columns are computed from both prices, and the rest come from the security's own
// records.
void CHqGrid::PaintPairCell(CDC* dc, int slot, int pos, int decimals, const StockInfo* s,
                            const CurrQuote* q, const ExtQuoteInfo* x, const StockInfo* other,
                            const CurrQuote* otherQuote, const ExtQuoteInfo* otherExt) {
  if (!s || pos < 0 || pos >= m_nColCount) return;
  const int id = m_pColIds[pos];
  if (id == kColSpacer) return;
  CellData own;
  LoadCellDataWith(s, q, x, m_bAnaMode2 != 0, &own);
  // Each cell drawn here goes to the export line as PaintCell's do.
  auto exportCell = [this](const CellOut* o, const char* text) {
    if (!m_pExportFile) return;
    m_strExportLine += o ? (o->text2[0] ? o->text2 : o->text) : text;
    m_strExportLine += "\t";
  };
  const bool partnerColumn = (id >= 130 && id <= 136) || id == 139 || id == 198;
  if (partnerColumn) {
    if (!other) {
      // The empty field keeps later columns of the export line in their places.
      exportCell(nullptr, "");
      return;
    }
    CellData d;
    LoadCellDataWith(other, otherQuote, otherExt, false, &d);
    // The partner's record with this security's second share count.
    StockInfo copy = *other;
    // The share count is changed in a local copy, so the partner's shared record stays as it was.
    // d.s points at this copy, which must live until FormatGridCell has returned.
    copy.fFinance[5] = SecondShares(s);
    d.s = &copy;
    CellOut o;
    FormatGridCell(*this, id, d, &own, decimals, &o);
    DrawCellText(dc, slot, pos, 0, o.text, o.style.color, o.style.align == 0, FALSE, nullptr);
    exportCell(&o, nullptr);
    return;
  }
  if (id == 137 || id == 138) {
    const double theirs = other && otherQuote ? PriceP(*otherQuote) : 0;
    const double v = PairPremium(id, PriceP(own.q), other, theirs);
    if (v == kNoValue) {
      DrawCellText(dc, slot, pos, 0, kNoValueText, Slot(kSlotChartText), FALSE, FALSE, nullptr);
      exportCell(nullptr, kNoValueText);
      return;
    }
    char text[32];
    CHqGrid::FormatCellNumber(text, sizeof text, v, id == 137 ? 3 : 2, 0);
    DrawCellText(dc, slot, pos, 0, text, GetPriceColor(static_cast<float>(v), 0, FALSE, 2), FALSE,
                 FALSE, nullptr);
    exportCell(nullptr, text);
    return;
  }
  CellOut o;
  FormatGridCell(*this, id, own, nullptr, decimals, &o);
  if (id == kColCode) {
    // PaintCell exports the code itself, including the quoted form, so exportCell must not follow.
    PaintCell(dc, slot, pos, decimals, s, q, x);
    return;
  }
  if (id == 6) {
    const int row = m_nTopRow + slot;
    const float before = row >= 0 && row < kMaxGridRows ? m_PrevLast[row] : 0;
    if (own.q.fNow <= 0.0001f) {
      DrawCellText(dc, slot, pos, 0, kNoValueText, Slot(kSlotChartText), FALSE, FALSE, nullptr);
    } else if (UserSettings.DrawBlue && m_bPrevValid && before > 0.0001f &&
               std::fabs(own.q.fNow - before) > 0.0001f) {
      DrawCellTag(dc, slot, pos, o.text);
    } else {
      DrawCellText(dc, slot, pos, 0, o.text, o.style.color, FALSE, FALSE, nullptr);
    }
    exportCell(&o, nullptr);
    return;
  }
  // The security is passed to the drawing only for the name column.
  DrawCellText(dc, slot, pos, 0, o.text, o.style.color, o.style.align == 0, FALSE,
               id == kColName ? s : nullptr);
  exportCell(&o, nullptr);
}
