// CGnTree and CGpTree: the nodes of the two trees, their filling, and the leaf code sent on a
// selection.
#include "frame/functrees.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/classify/categorylist.h"
#include "datastore/localstkmng.h"
#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "frame/extmarketmenu.h"
#include "frame/frameutil.h"
#include "frame/keyguymatch.h"
#include "platform/docview/winapp.h"
#include "toolkit/drawtoolkit.h"
#include "units/padlist.h"

IMPLEMENT_DYNCREATE(CGnTree, CWnd)
IMPLEMENT_DYNCREATE(CGpTree, CWnd)
IMPLEMENT_DYNCREATE(CZbTree, CWnd)

namespace {

constexpr DWORD Code(int high, int low) { return static_cast<DWORD>(high) << 16 | static_cast<DWORD>(low); }

FuncTreeNode Leaf(const char* text, int high, int low) {
  FuncTreeNode n;
  n.text = text;
  n.code = Code(high, low);
  return n;
}

// A run of leaves ".NNN text" of one kind and consecutive ids.
FuncTreeNode Group(const char* text, int kind, int firstId, std::initializer_list<const char*> items) {
  FuncTreeNode g;
  g.text = text;
  int id = firstId;
  for (const char* t : items) {
    char label[64];
    std::snprintf(label, sizeof label, ".%d %s", id, t);
    g.children.push_back(Leaf(label, kind, id++));
  }
  return g;
}

// A group of leaves that each name their kind and id.
struct Item {
  const char* text;
  int kind, id;
};
FuncTreeNode Listed(const char* text, std::initializer_list<Item> items) {
  FuncTreeNode g;
  g.text = text;
  for (const Item& i : items) g.children.push_back(Leaf(i.text, i.kind, i.id));
  return g;
}

}  // namespace

std::vector<FuncTreeNode> BuildFunctionTree() {
  std::vector<FuncTreeNode> out;
  const size_t first = static_cast<size_t>(PadSysCount + PadCloudCount);
  if (PadList.size() > first) {
    FuncTreeNode pads;
    pads.text = "定制版面";
    for (size_t j = first; j < PadList.size(); ++j) {
      const PadInfo& p = PadList[j];
      if (!p.showShortCut) continue;
      const char* mark = std::strcmp(p.name, UserSettings.UserDef_CudPad) == 0   ? "(初始)"
                         : std::strcmp(p.name, UserSettings.GPVip_CudPad) == 0 ? "(关联)"
                                                                                : "";
      char label[96];
      std::snprintf(label, sizeof label, "%s %s%s", p.shortcutText, p.name, mark);
      pads.children.push_back(Leaf(label, 0, 2000 + static_cast<int>(j - first)));
    }
    out.push_back(pads);
  }
  out.push_back(Group("大盘分析", 2, 101,
                      {"上证１８０走势", "上证综指走势", "上证Ａ股走势", "上证Ｂ股走势", "上证ＡＤＬ指标",
                       "上证多空指标", "深证１００走势", "深证成份走势", "深证综指走势", "深证Ａ股走势",
                       "深证Ｂ股走势", "深证ＡＤＬ指标", "深证多空指标", "上证５０走势", "上证基金指数",
                       "创业板指数", "中小企业板指数", "上证红利指数", "沪深300走势", "中证500走势"}));
  out.push_back(Group("报价分析", 1, 201,
                      {"分类行情(不排名)", "振幅排名", "今日涨幅排名", "今日跌幅排名", "成交量排名",
                       "总金额排名", "量比排名", "涨速排名", "现价排名", "最新大笔排名", "市盈率排名",
                       "换手率排名", "净资产排名", "总资产排名", "每股收益排名", "净资产收益率排名",
                       "流通市值排名", "流通股本排名", "AB股总市值排名", "总股本排名", "每股公积金排名",
                       "活跃度排名", "笔均量排名", "笔换手排名", "每股净资产排名", "市净率排名"}));
  FuncTreeNode tech;
  tech.text = "技术分析";
  const int n = UserSettings.nOftenUseZb < 0 ? 0 : UserSettings.nOftenUseZb > kMaxOftenUseZb ? kMaxOftenUseZb
                                                                                            : UserSettings.nOftenUseZb;
  for (int i = 0; i < n; ++i) {
    char name[kZbNameSize + 1] = {};
    std::memcpy(name, UserSettings.OftenUseZb[i], kZbNameSize);
    const tag_INDEXINFO* info = g_pCalcInterface && name[0] ? g_pCalcInterface->GetIndexInfo(0, name) : nullptr;
    std::string desc = "未知指标";
    if (info) desc = info->acDesc[0] ? std::string(info->acDesc, strnlen(info->acDesc, sizeof info->acDesc))
                                     : std::string(info->acName, strnlen(info->acName, sizeof info->acName));
    char label[96];
    std::snprintf(label, sizeof label, ".3%02d %s", i + 1, desc.c_str());
    tech.children.push_back(Leaf(label, 2, 301 + i));
  }
  out.push_back(tech);
  out.push_back(Group("报表分析", 5, 400,
                      {"板块分析", "历史行情.指标排序", "强弱分析", "区间涨跌幅度", "区间换手排名",
                       "区间量变幅度", "区间振荡幅度"}));
  out.push_back(Listed("即时分析", {{".501 分时走势图", 2, 501}, {".502 分时成交明细", 2, 502},
                                    {".503 分价表", 2, 503}, {".504 逐笔成交明细", 2, 504},
                                    {".506 量比/多空指标", 2, 506}, {".507 买卖力道/涨跌率", 2, 507},
                                    {".508 闪电走势图", 2, 508}}));
  out.push_back(Leaf("基本资料", 0, 1100));
  out.push_back(Leaf("资讯系统", 0, 1101));
  out.push_back(Leaf("交易委托", 0, 1000));
  out.push_back(Listed("公式系统", {{".900 公式管理器", 0, 950}, {".901 自定义数据管理器", 0, 901},
                                    {".902 扩展数据管理器", 0, 902}, {".903 程序交易评测系统", 0, 903},
                                    {".904 探索最佳专家系统", 0, 904}}));
  out.push_back(Listed("选股器", {{".905 条件选股", 0, 905}, {".906 定制选股", 0, 906},
                                  {".907 智能选股", 0, 907}, {".908 插件选股", 0, 908},
                                  {".909 综合选股", 0, 909}, {".941 自动选股设置", 0, 941},
                                  {".942 性价比换股器", 0, 942}}));
  out.push_back(Listed("预警系统", {{".910 市场雷达设置", 0, 910}, {".911 市场雷达列表", 0, 911},
                                    {".918 条件预警设置", 0, 918}, {".919 条件预警列表", 0, 919}}));
  out.push_back(Listed("其它功能", {{".912 金融计算器", 0, 912}, {".913 品种组合计算", 0, 913},
                                    {".915 金融记事本", 0, 915}}));
  out.push_back(Listed("系统工具", {{".930 系统设置", 0, 930}, {".931 自定义板块设置", 0, 931},
                                    {".932 通讯设置", 0, 932}, {".933 盘后数据下载", 0, 933},
                                    {".934 数据维护工具", 0, 934}}));
  return out;
}

std::vector<FuncTreeNode> BuildSecurityTree() {
  std::vector<FuncTreeNode> out;
  auto listed = [](const char* text, std::initializer_list<Item> items) {
    FuncTreeNode g;
    g.text = text;
    for (const Item& i : items) g.children.push_back(Leaf(i.text, i.kind, i.id));
    return g;
  };
  FuncTreeNode shares = listed(
      "沪深股票", {{"上证Ａ股", 0, 0}, {"深证Ａ股", 0, 2}, {"沪深Ａ股", 0, 6}, {"沪深Ｂ股", 0, 7},
                   {"深证主板", 8, 36}, {"中小企业板", 0, 12}, {"创业板", 0, 14}, {"风险警示板", 0, 29},
                   {"退市整理板", 0, 17}, {"沪深权证", 0, 13}, {"新股发行", 8, 34}, {"暂停上市公司", 8, 35}});
  shares.expanded = true;
  out.push_back(shares);
  out.push_back(listed("沪深基金", {{"沪深所有基金", 0, 9}, {"封闭式基金", 8, 29}, {"分级基金", 8, 30},
                                    {"ETF基金", 8, 31}, {"LOF基金", 8, 32}, {"上证基金通", 8, 33}}));
  out.push_back(listed("沪深债券", {{"上证债券", 0, 4}, {"深证债券", 0, 5}, {"沪深所有债券", 0, 8},
                                    {"国债", 8, 18}, {"贴债", 8, 19}, {"地方债", 8, 20}, {"企业债", 8, 21},
                                    {"公司债", 8, 22}, {"可转换债券", 8, 23}, {"可分离可转债", 8, 24},
                                    {"私募债", 8, 25}, {"资产证券化", 8, 26}, {"回购", 8, 27}}));
  out.push_back(listed("沪深其它", {{"沪深功能代码", 8, 28}, {"所有沪深指数", 0, 11}}));
  if (g_HasSBMarket) out.push_back(Leaf("股转系统", 0, 27));
  out.push_back(Leaf("沪深主要指数", 0, 22));
  // Only while the code table holds sector indices.
  if (!IsMenuCmdHidden(32863, 0)) out.push_back(Leaf("板块指数", 0, 18));
  out.push_back(Leaf("券商组合", 0, 28));
  out.push_back(Leaf("定制品种", 0, 20));
  if (g_UZMarketFlag > 0) out.push_back(Leaf("港美联动", 0, 33));
  out.push_back(Leaf("自选股", 0, 15));
  out.push_back(Leaf("条件股", 0, 16));
  // The sectors by their category codes: regions 400.., industries 500.., concept 700.., style
  // 1000.., index members 1300..; custom sectors 0.. .
  auto sectors = [](const char* text, int group, int base, int limit) {
    FuncTreeNode g;
    g.text = text;
    for (int i = 0; i < limit; ++i) {
      char name[64] = {};
      GetCategoryName(name, sizeof name, 6, base + i);
      if (!name[0]) break;
      g.children.push_back(Leaf(name, group, i));
    }
    return g;
  };
  out.push_back(sectors("地区板块", 2, 400, 32));
  out.push_back(sectors("行业板块", 3, 500, 200));
  out.push_back(sectors("概念板块", 4, 700, 300));
  out.push_back(sectors("风格板块", 5, 1000, 300));
  out.push_back(sectors("指数板块", 6, 1300, 300));
  // The local composite indices, only when there are some.
  const int combinations = g_pLocalStkMng ? std::min(g_pLocalStkMng->GetIndexCount(), 400) : 0;
  if (combinations > 0) out.push_back(sectors("组合板块", 7, 1600, combinations));
  if (g_nBlockNum > 0) out.push_back(sectors("自定义板块", 1, 0, g_nBlockNum));
  // The extended markets' categories (9/number) but 60: first in the special editions, else last.
  if (g_HasDS) {
    std::vector<FuncTreeNode> markets;
    for (const auto& [number, name] : MarketCategories())
      if (number != 60) markets.push_back(Leaf(name.c_str(), 9, number));
    const bool first = g_HKVersion || g_QHVersion || g_DZVersion;
    out.insert(first ? out.begin() : out.end(), markets.begin(), markets.end());
  }
  return out;
}

// ---------------------------------------------------------------- the page window

BEGIN_MESSAGE_MAP(CFuncTreePage, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr UINT kMsgClearSelection = WM_USER + 1;
}  // namespace

BOOL CFuncTreePage::Create(CWnd* parent, const CRect& rect, UINT id) {
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
                  rect.top, rect.Width(), rect.Height(), parent ? parent->GetSafeHwnd() : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

int CFuncTreePage::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CRect r;
  GetClientRect(&r);
  if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_SHOWSELALWAYS | TVS_HASBUTTONS | TVS_LINESATROOT, r, this,
                     static_cast<UINT>(601 + m_nWhich)))
    return -1;
  TreeColours(&m_tree);
  Refill();
  return 0;
}

void CFuncTreePage::OnSize(UINT, int cx, int cy) {
  if (m_tree.GetSafeHwnd()) m_tree.MoveWindow(0, 0, cx, cy);
}

BOOL CFuncTreePage::OnEraseBkgnd(CDC*) { return TRUE; }

void CFuncTreePage::AddNodes(const std::vector<FuncTreeNode>& nodes, HTREEITEM parent) {
  for (const FuncTreeNode& n : nodes) {
    HTREEITEM item = m_tree.InsertItem(ToTradStr(n.text.c_str()), parent);
    if (n.children.empty()) {
      m_tree.SetItemData(item, n.code);
    } else {
      m_tree.SetItemData(item, 0xFFFFFFFFu);
      AddNodes(n.children, item);
      if (n.expanded) m_tree.Expand(item, TVE_EXPAND);
    }
  }
}

void CFuncTreePage::Fill(const std::vector<FuncTreeNode>& nodes) {
  if (!m_tree.GetSafeHwnd()) return;
  m_tree.SetRedraw(FALSE);
  m_tree.SelectItem(nullptr);
  m_tree.DeleteAllItems();
  AddNodes(nodes, TVI_ROOT);
  m_tree.SetRedraw(TRUE);
  m_tree.Invalidate(FALSE);
}

BOOL CFuncTreePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && nm->hwndFrom == m_tree.GetSafeHwnd()) {
    if (nm->code == TVN_SELCHANGED) {
      HTREEITEM item = reinterpret_cast<const NMTREEVIEW*>(lParam)->itemNew.hItem;
      const DWORD data = item ? static_cast<DWORD>(m_tree.GetItemData(item)) : 0;
      // A group (also an empty one of the indicator tree) sends nothing.
      if (item && !m_tree.ItemHasChildren(item) && data != 0xFFFFFFFFu && !(m_nWhich == 2 && data == kTreeGroupCode)) {
        CWnd* target = m_pTarget ? m_pTarget : (g_bMainFrameCreated ? AfxGetMainWnd() : nullptr);
        if (target && target->GetSafeHwnd())
          target->SendMessage(kMsgTreeLeaf, static_cast<WPARAM>(m_nWhich),
                              static_cast<LPARAM>(m_tree.GetItemData(item)));
      }
    } else if (nm->code == NM_CLICK && m_nWhich == 0) {
      // A click on a leaf of the function tree opens it again the next time.
      CPoint pt;
      ::GetCursorPos(&pt);
      m_tree.ScreenToClient(&pt);
      UINT flags = 0;
      if (m_tree.HitTest(pt, &flags) && (flags & TVHT_ONITEM)) PostMessage(kMsgClearSelection, 0, 0);
    }
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CFuncTreePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgClearSelection) {
    if (m_tree.GetSafeHwnd()) m_tree.SelectItem(nullptr);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- The indicator tree ------------------------------------------------------------------------

std::vector<FuncTreeNode> BuildIndicatorTree(CMainCalcInterface* engine) {
  std::vector<FuncTreeNode> out;
  auto label = [](const tag_INDEXINFO* info) {
    const std::string name(info->acName, strnlen(info->acName, sizeof info->acName));
    const std::string desc(info->acDesc, strnlen(info->acDesc, sizeof info->acDesc));
    return name + " " + desc;
  };
  auto group = [](const char* text) {
    FuncTreeNode n;
    n.text = text;
    n.code = kTreeGroupCode;
    return n;
  };
  if (engine) {
    const int techs = engine->GetIndexNum(VANDEL_KIND_TECH);
    for (int t = 0; t < engine->GetTypeNum(); ++t) {
      FuncTreeNode g = group(engine->GetTypeName(t));
      for (int i = 0; i < techs; ++i) {
        const tag_INDEXINFO* info = engine->GetIndexInfo(VANDEL_KIND_TECH, i);
        if (!info || info->nType != t) continue;
        FuncTreeNode leaf;
        leaf.text = label(info);
        leaf.code = static_cast<DWORD>(i);
        g.children.push_back(leaf);
      }
      out.push_back(g);
    }
  }
  FuncTreeNode special = group("特殊画线指标");
  for (int i = 0; i < 8; ++i) {
    FuncTreeNode leaf;
    leaf.text = std::string(kSpecialIndicators[i].key) + " " + kSpecialIndicators[i].name;
    leaf.code = 0x40000u + static_cast<DWORD>(i);
    special.children.push_back(leaf);
  }
  out.push_back(special);
  const struct {
    const char* name;
    BYTE kind;
    DWORD base;
  } kinds[2] = {{"专家系统指示", VANDEL_KIND_EXPERT, 0x10000u}, {"五彩K线指示", VANDEL_KIND_COLORK, 0x20000u}};
  for (const auto& k : kinds) {
    FuncTreeNode g = group(k.name);
    const int n = engine ? engine->GetIndexNum(k.kind) : 0;
    for (int i = 0; i < n; ++i)
      if (const tag_INDEXINFO* info = engine->GetIndexInfo(k.kind, i)) {
        FuncTreeNode leaf;
        leaf.text = label(info);
        leaf.code = k.base + static_cast<DWORD>(i);
        g.children.push_back(leaf);
      }
    out.push_back(g);
  }
  FuncTreeNode remove;
  remove.text = "删除指示";
  remove.code = 0x30000u;
  out.push_back(remove);
  if (!out.empty()) out.front().expanded = true;
  return out;
}

void CZbTree::Refill() { Fill(BuildIndicatorTree(g_pCalcInterface)); }
