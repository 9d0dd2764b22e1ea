// The column catalogue: the 337 titles, the fixed lists of the column-set kinds, the user column
// sets, the header-text rules, restoring and comparing the saved sets, and the ranking titles.
#include "grid/columns/colcatalog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/editions.h"
#include "app/embui.h"
#include "app/rightsrecord.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "datastore/hqdatamgr.h"
#include "frame/viewhelpers.h"
#include "grid/gridmsg.h"
#include "platform/docview/view.h"
#include "platform/wnd/winapi.h"
#include "units/viewmanager.h"

// Nonzero offers the 3-, 5- and 10-day columns whatever the user's right and setting say; see
// HasMultiDayFundFlow.
int g_bMultiDayFundFlow = 0;
// Nonzero gives list type 95 of kind 6 its own columns, with 168 and 169 among them, in place of
// the general list of that kind.
int g_bMarket45Columns = 0;

namespace {

// Slot i: the title of column id i (GB, at most 30 bytes).
const char* const kTitles[kColLastId + 1] = {
    /*   0 */ "代码",
    /*   1 */ "名称",
    /*   2 */ "昨收",
    /*   3 */ "今开",
    /*   4 */ "最高",
    /*   5 */ "最低",
    /*   6 */ "现价",
    /*   7 */ "买价",
    /*   8 */ "卖价",
    /*   9 */ "总量",
    /*  10 */ "总金额",
    /*  11 */ "现量",
    /*  12 */ "涨跌",
    /*  13 */ "细分行业",
    /*  14 */ "涨幅%%",
    /*  15 */ "振幅%%",
    /*  16 */ "均价",
    /*  17 */ "市盈(动)",
    /*  18 */ "委比%%",
    /*  19 */ "内盘",
    /*  20 */ "外盘",
    /*  21 */ "内外比",
    /*  22 */ "委量差",
    /*  23 */ "买量",
    /*  24 */ "卖量",
    /*  25 */ "买价",
    /*  26 */ "卖价",
    /*  27 */ "买价二",
    /*  28 */ "买量二",
    /*  29 */ "卖价二",
    /*  30 */ "卖量二",
    /*  31 */ "买价三",
    /*  32 */ "买量三",
    /*  33 */ "卖价三",
    /*  34 */ "卖量三",
    /*  35 */ "量比",
    /*  36 */ "换手%%",
    /*  37 */ "流通股本(万)",
    /*  38 */ "流通市值",
    /*  39 */ "AB股总市值",
    /*  40 */ "地区",
    /*  41 */ "",
    /*  42 */ "未匹配量",
    /*  43 */ "抛空量",
    /*  44 */ "抛空额",
    /*  45 */ "强弱度%%",
    /*  46 */ "涨速%%",
    /*  47 */ "活跃度",
    /*  48 */ "笔均量",
    /*  49 */ "笔换手",
    /*  50 */ "财务更新",
    /*  51 */ "上市日期",
    /*  52 */ "总股本(万)",
    /*  53 */ "市现率",
    /*  54 */ "利润同比%%",
    /*  55 */ "收入同比%%",
    /*  56 */ "B股(或A)",
    /*  57 */ "H股",
    /*  58 */ "市销率",
    /*  59 */ "总资产(万)",
    /*  60 */ "流动资产",
    /*  61 */ "固定资产",
    /*  62 */ "无形资产",
    /*  63 */ "股东人数",
    /*  64 */ "流动负债",
    /*  65 */ "资产负债率%%",
    /*  66 */ "公积金",
    /*  67 */ "净资产",
    /*  68 */ "营业收入",
    /*  69 */ "营业成本",
    /*  70 */ "应收帐款",
    /*  71 */ "营业利润",
    /*  72 */ "投资收益",
    /*  73 */ "经营现金流",
    /*  74 */ "总现金流",
    /*  75 */ "存货",
    /*  76 */ "利润总额",
    /*  77 */ "税后利润",
    /*  78 */ "净利润",
    /*  79 */ "未分利润",
    /*  80 */ "调整后净资",
    /*  81 */ "净益率%%",
    /*  82 */ "每股未分配",
    /*  83 */ "每股收益",
    /*  84 */ "每股公积",
    /*  85 */ "每股净资",
    /*  86 */ "权益比",
    /*  87 */ "净利润率%%",
    /*  88 */ "少数股权",
    /*  89 */ "结算价",
    /*  90 */ "昨结算价",
    /*  91 */ "按盘价",
    /*  92 */ "每手",
    /*  93 */ "沉淀资金",
    /*  94 */ "资金流向",
    /*  95 */ "投机度",
    /*  96 */ "52周高",
    /*  97 */ "52周低",
    /*  98 */ "参考价",
    /*  99 */ "参考量",
    /* 100 */ "每股股息",
    /* 101 */ "涨跌数",
    /* 102 */ "类型",
    /* 103 */ "方式",
    /* 104 */ "行权比例",
    /* 105 */ "行权价",
    /* 106 */ "到期日期",
    /* 107 */ "仓差",
    /* 108 */ "开仓量",
    /* 109 */ "平仓量",
    /* 110 */ "市净率",
    /* 111 */ "毛利率%%",
    /* 112 */ "营业利润率%%",
    /* 113 */ "DDX",
    /* 114 */ "DDY",
    /* 115 */ "DDX",
    /* 116 */ "DDY",
    /* 117 */ "DDX天数___连红",
    /* 118 */ "DDX天数___10日红",
    /* 119 */ "每手乘数",
    /* 120 */ "合约单位",
    /* 121 */ "主力净买",
    /* 122 */ "主力净买",
    /* 123 */ "人均持股",
    /* 124 */ "主力活跃%%",
    /* 125 */ "主力活跃%%",
    /* 126 */ "人均市值",
    /* 127 */ "交易代码",
    /* 128 */ "总盘___委比%%",
    /* 129 */ "逐笔均量",
    /* 130 */ "H股代码",
    /* 131 */ "H股名称",
    /* 132 */ "H股现价",
    /* 133 */ "H涨幅%%",
    /* 134 */ "H总量",
    /* 135 */ "H股本",
    /* 136 */ "H换手%%",
    /* 137 */ "溢价(汇)",
    /* 138 */ "溢价率%%",
    /* 139 */ "AH总市值",
    /* 140 */ "总盘___委量差",
    /* 141 */ "总盘___卖占比%%",
    /* 142 */ "剩余天数",
    /* 143 */ "行权起始",
    /* 144 */ "行权终止",
    /* 145 */ "总盘___压强比",
    /* 146 */ "资金余额",
    /* 147 */ "当前股数量",
    /* 148 */ "可卖量",
    /* 149 */ "今买量",
    /* 150 */ "今卖量",
    /* 151 */ "委买量",
    /* 152 */ "委卖量",
    /* 153 */ "成本价",
    /* 154 */ "标志",
    /* 155 */ "成交量",
    /* 156 */ "成交价",
    /* 157 */ "成交时间",
    /* 158 */ "委托量",
    /* 159 */ "委托价",
    /* 160 */ "撤单量",
    /* 161 */ "委托时间",
    /* 162 */ "自定义数据1",
    /* 163 */ "自定义数据2",
    /* 164 */ "自定义数据3",
    /* 165 */ "自定义数据4",
    /* 166 */ "决策信号",
    /* 167 */ "溢价",
    /* 168 */ "最新净值",
    /* 169 */ "累计净值",
    /* 170 */ "万份收益",
    /* 171 */ "年化收益率%%",
    /* 172 */ "最新数值",
    /* 173 */ "上期数值",
    /* 174 */ "最新日期",
    /* 175 */ "最近份额",
    /* 176 */ "认购户数",
    /* 177 */ "状态",
    /* 178 */ "基金类型",
    /* 179 */ "产品类型",
    /* 180 */ "投资风格",
    /* 181 */ "成立日期",
    /* 182 */ "投资经理",
    /* 183 */ "基金公司",
    /* 184 */ "持股数量",
    /* 185 */ "持股市值",
    /* 186 */ "占比%%",
    /* 187 */ "上期数量",
    /* 188 */ "风险等级",
    /* 189 */ "交收日",
    /* 190 */ "样本数",
    /* 191 */ "样本均价",
    /* 192 */ "平均股本(亿)",
    /* 193 */ "总市值(万亿)",
    /* 194 */ "占比(%%)",
    /* 195 */ "静态市盈率",
    /* 196 */ "方向",
    /* 197 */ "发行量(万)",
    /* 198 */ "兑换比例",
    /* 199 */ "最后交易日",
    /* 200 */ "收回价",
    /* 201 */ "自选日",
    /* 202 */ "自选价",
    /* 203 */ "自选收益%%",
    /* 204 */ "#F#分钟___换手%%",
    /* 205 */ "3日___换手%%",
    /* 206 */ "5日___换手%%",
    /* 207 */ "10日___换手%%",
    /* 208 */ "3日___涨幅%%",
    /* 209 */ "5日___涨幅%%",
    /* 210 */ "10日___涨幅%%",
    /* 211 */ "净流入",
    /* 212 */ "大宗流入",
    /* 213 */ "非大宗流入",
    /* 214 */ "相对流量%%",
    /* 215 */ "大宗流量%%",
    /* 216 */ "#F#分钟___净流入",
    /* 217 */ "#F#分钟___大宗流入",
    /* 218 */ "#F#分钟___非大宗流入",
    /* 219 */ "#F#分钟___相对流量%%",
    /* 220 */ "#F#分钟___大宗流量%%",
    /* 221 */ "3日___净流入",
    /* 222 */ "3日___大宗流入",
    /* 223 */ "3日___非大宗流入",
    /* 224 */ "3日___相对流量%%",
    /* 225 */ "3日___大宗流量%%",
    /* 226 */ "5日___净流入",
    /* 227 */ "5日___大宗流入",
    /* 228 */ "5日___非大宗流入",
    /* 229 */ "5日___相对流量%%",
    /* 230 */ "5日___大宗流量%%",
    /* 231 */ "10日___净流入",
    /* 232 */ "10日___大宗流入",
    /* 233 */ "10日___非大宗流入",
    /* 234 */ "10日___相对流量%%",
    /* 235 */ "10日___大宗流量%%",
    /* 236 */ "当日___超大单",
    /* 237 */ "当日___大单",
    /* 238 */ "当日___中单",
    /* 239 */ "当日___小单",
    /* 240 */ "#F#分钟___超大单",
    /* 241 */ "#F#分钟___大单",
    /* 242 */ "#F#分钟___中单",
    /* 243 */ "#F#分钟___小单",
    /* 244 */ "3日___超大单",
    /* 245 */ "3日___大单",
    /* 246 */ "3日___中单",
    /* 247 */ "3日___小单",
    /* 248 */ "5日___超大单",
    /* 249 */ "5日___大单",
    /* 250 */ "5日___中单",
    /* 251 */ "5日___小单",
    /* 252 */ "10日___超大单",
    /* 253 */ "10日___大单",
    /* 254 */ "10日___中单",
    /* 255 */ "10日___小单",
    /* 256 */ "净买率%%",
    /* 257 */ "超大单___流入",
    /* 258 */ "超大单___流出",
    /* 259 */ "超大单___净买率%%",
    /* 260 */ "超大单___相对流量%%",
    /* 261 */ "大单___流入",
    /* 262 */ "大单___流出",
    /* 263 */ "大单___净买率%%",
    /* 264 */ "大单___相对流量%%",
    /* 265 */ "中单___流入",
    /* 266 */ "中单___流出",
    /* 267 */ "中单___净买率%%",
    /* 268 */ "中单___相对流量%%",
    /* 269 */ "小单___流入",
    /* 270 */ "小单___流出",
    /* 271 */ "小单___净买率%%",
    /* 272 */ "小单___相对流量%%",
    /* 273 */ "当日___DDX",
    /* 274 */ "当日___DDY",
    /* 275 */ "当日___DDZ",
    /* 276 */ "大单买入%%",
    /* 277 */ "大单卖出%%",
    /* 278 */ "当日___主力活跃%%",
    /* 279 */ "当日___主力净买",
    /* 280 */ "当日___DDF",
    /* 281 */ "开盘%%",
    /* 282 */ "最高%%",
    /* 283 */ "最低%%",
    /* 284 */ "均涨幅%%",
    /* 285 */ "实体涨幅%%",
    /* 286 */ "回头波%%",
    /* 287 */ "攻击波%%",
    /* 288 */ "历史波动率%%",
    /* 289 */ "年初至今%%",
    /* 290 */ "打和点",
    /* 291 */ "虚实度%%",
    /* 292 */ "距收回价%%",
    /* 293 */ "街货量(万)",
    /* 294 */ "街货率%%",
    /* 295 */ "贝塔系数",
    /* 296 */ "内部持股%%",
    /* 297 */ "机构持股%%",
    /* 298 */ "沽空比例%%",
    /* 299 */ "市盈(静)",
    /* 300 */ "杠杆比率",
    /* 301 */ "实际杠杆",
    /* 302 */ "内在价值",
    /* 303 */ "时间价值",
    /* 304 */ "溢价%%",
    /* 305 */ "Delta",
    /* 306 */ "Gamma",
    /* 307 */ "Rho",
    /* 308 */ "Theta",
    /* 309 */ "Vega",
    /* 310 */ "理论价格",
    /* 311 */ "隐含波动率%%",
    /* 312 */ "连涨天",
    /* 313 */ "3日涨幅%%",
    /* 314 */ "股息率%%",
    /* 315 */ "波动率溢价%%",
    /* 316 */ "买入成交",
    /* 317 */ "卖出成交",
    /* 318 */ "最新含税价",
    /* 319 */ "平均含税价",
    /* 320 */ "申购日期",
    /* 321 */ "发行价",
    /* 322 */ "发行___总量(万股)",
    /* 323 */ "发行___网上(万股)",
    /* 324 */ "发行___市盈率",
    /* 325 */ "收益率",
    /* 326 */ "中签率%%",
    /* 327 */ "上市日",
    /* 328 */ "申购代码",
    /* 329 */ "申购___顶格需市值(万)",
    /* 330 */ "申购___上限(股)",
    /* 331 */ "申购___资金上限(万)",
    /* 332 */ "中签日",
    /* 333 */ "每中一签(万)",
    /* 334 */ "冻结资金(亿)",
    /* 335 */ "产品类型",
    /* 336 */ "标的证券",
};

// ---- Fixed lists -----------------------------------------------------------------------------------

// One fixed list: rebuilt from its ids at every start, never saved.
struct FixedList {
  // The constant ids from which InitGridColumnLists refills the working copy.
  const int* def;
  int count;
  // The working copy handed out through ColumnList. It is all zeros until InitGridColumnLists has
  // run, and zero is a valid id (the code column), so an unfilled list would not look empty.
  int32_t ids[kMaxSetColumns];
};

// Defines the constant ids and the FixedList over them, with the count taken from the array so the
// two cannot disagree. A new list must have at most kMaxSetColumns ids, because the fill loop does
// not check, and must be added to kAllFixed, or its working copy stays zero.
#define QEL_LIST(name, ...)                                              \
  constexpr int name##Ids[] = {__VA_ARGS__};                             \
  FixedList name = {name##Ids, static_cast<int>(std::size(name##Ids)), {}};

// User column sets 1 to 5.
QEL_LIST(kFundFlowSet, 0, 1, 41, 14, 6, 36, 256, 211, 214, 212, 215, 46, 204, 216, 219, 217, 220,
         208, 205, 221, 224, 222, 225, 209, 206, 226, 229, 227, 230, 210, 207, 231, 234, 232, 235)
QEL_LIST(kOrderSizeSet, 0, 1, 41, 14, 6, 36, 211, 236, 237, 238, 239, 216, 240, 241, 242, 243, 221,
         244, 245, 246, 247, 226, 248, 249, 250, 251, 231, 252, 253, 254, 255)
QEL_LIST(kLargeOrderSet, 0, 1, 41, 14, 6, 273, 274, 275, 280, 276, 277, 279, 278)
QEL_LIST(kOrderBookSet, 0, 1, 41, 14, 6, 140, 128, 141, 22, 18)
QEL_LIST(kLargeOrderPeriodSet, 0, 1, 41, 14, 6, 273, 274, 275, 280, 113, 114, 115, 116, 117, 118,
         210, 207, 279, 278, 121, 124, 122, 125, 129)
// The lists of the column-set kinds.
QEL_LIST(kKind3Type100, 0, 1, 41, 14, 6, 318, 319, 25, 26, 11, 46, 23, 24, 12, 9, 10, 17, 107, 89,
         95, 35, 15, 3, 4, 5, 90, 19, 20, 47, 48)
QEL_LIST(kKind3Type105, 0, 1, 41, 14, 6, 23, 24, 25, 26, 4, 5, 90, 89, 9, 10, 17, 119, 46, 35, 47)
QEL_LIST(kKind4, 0, 1, 41, 6, 12, 14, 15, 4, 5, 3, 2, 25, 26)
QEL_LIST(kKind5, 0, 1, 41, 14, 6, 12, 46, 15, 10, 101, 44, 4, 5, 3, 2, 174)
QEL_LIST(kKind6Options, 0, 1, 41, 336, 335, 106, 14, 12, 6, 9, 7, 8, 23, 24, 2, 300, 311)
QEL_LIST(kKind6Type95, 0, 1, 41, 14, 6, 12, 7, 8, 23, 24, 9, 10, 47, 2, 168, 169, 174)
QEL_LIST(kKind6, 0, 1, 41, 14, 6, 12, 7, 8, 9, 11, 46, 3, 4, 5, 2, 10, 35, 15, 23, 24, 47, 48, 174)
QEL_LIST(kKind7, 0, 1, 41, 14, 6, 12, 9, 25, 26, 23, 24, 4, 5, 3, 2, 174)
QEL_LIST(kKind8, 0, 1, 41, 174, 168, 169, 14, 178, 179, 180, 177, 175, 183, 181, 176, 182)
QEL_LIST(kKind8Short, 0, 1, 41, 174, 168, 169, 14, 179, 188, 177, 182)
QEL_LIST(kKind9, 0, 1, 41, 174, 170, 171, 177, 175, 183, 181, 176, 182)
QEL_LIST(kKind9Short, 0, 1, 41, 174, 170, 171, 179, 188)
QEL_LIST(kKind10, 0, 1, 41, 172, 14, 12, 174, 173)
QEL_LIST(kKind11, 0, 1, 41, 14, 6, 12, 9, 10, 4, 5, 3, 2, 174)
QEL_LIST(kKind36, 0, 1, 41, 14, 6, 12, 10, 190, 191, 192, 193, 194, 195)
QEL_LIST(kKind40, 0, 1, 41, 320, 321, 329, 330, 331, 328, 322, 323, 324, 332, 326, 333, 334, 327,
         325)
QEL_LIST(kKind34, 0, 1, 41, 14, 6, 36, 130, 131, 133, 132, 136, 139, 137, 138)
QEL_LIST(kKind39, 0, 1, 41, 14, 6, 196, 166, 12, 9, 10, 46, 35, 36, 13, 17, 39)
QEL_LIST(kKind37, 0, 1, 41, 14, 6, 211, 212, 166, 216, 217, 46, 204, 9, 35, 36, 10, 17, 13, 40,
         38, 39, 37, 19, 20, 21, 45, 47)
QEL_LIST(kKind35, 0, 1, 41, 14, 6, 36, 130, 131, 133, 132, 198, 137, 138)
#undef QEL_LIST

FixedList* const kAllFixed[] = {
    &kFundFlowSet, &kOrderSizeSet, &kLargeOrderSet, &kOrderBookSet, &kLargeOrderPeriodSet,
    &kKind3Type100, &kKind3Type105, &kKind4, &kKind5, &kKind6Options, &kKind6Type95, &kKind6,
    &kKind7, &kKind8, &kKind8Short, &kKind9, &kKind9Short, &kKind10, &kKind11, &kKind36,
    &kKind40, &kKind34, &kKind39, &kKind37, &kKind35};

// Set once the working copies are filled; tested by EnsureFixed.
bool g_bFixedReady = false;

// Lets the list getters work even if nobody has called InitGridColumnLists yet. They call this
// before touching a fixed list.
void EnsureFixed() {
  if (!g_bFixedReady) InitGridColumnLists();
}

// Hands out the shared working array, not a copy, so writing through ids changes the list for
// everyone. A count cuts the list to its first ids; a negative or too large one gives the whole
// list. countCell is not set here, unlike in FromSaved.
ColumnList FromFixed(FixedList& l, int count = -1) {
  ColumnList c;
  c.ids = l.ids;
  c.count = count < 0 || count > l.count ? l.count : count;
  return c;
}

// The list points into the global saved set: a change through ids or countCell is a change to the
// set itself. count is a snapshot and does not follow later changes. The index is not checked, so
// it must be a valid kColSet value.
ColumnList FromSaved(int set) {
  ColumnList c;
  GridColumnSet& s = g_SavedColumnSets[set];
  c.ids = s.nIds;
  c.countCell = &s.nCount;
  c.count = s.nCount;
  return c;
}

// Both ends belong to the range.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Name width 16.5 when the store holds an extended security with a long name, else 10.
float WideName() { return g_bHasLongExtName ? 16.5f : 10.0f; }

// ---- Titles --------------------------------------------------------------------------------------

void CopyOut(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  // The title is passed as an argument, never as the format, so its double percent signs come out
  // unchanged. Text that does not fit is cut and still terminated.
  std::snprintf(out, size, "%s", text);
}

// "%%" as one percent sign, in place.
void SinglePercent(char* s) {
  // Writing in place works because w never gets ahead of the reading pointer.
  char* w = s;
  for (const char* r = s; *r; ++r) {
    *w++ = *r;
    // Skips the second sign of a pair, so 涨幅%% becomes 涨幅% and four signs become two. A single
    // sign is kept.
    if (r[0] == '%' && r[1] == '%') ++r;
  }
  *w = 0;
}

// The two wordings of one ranking; BuildRank picks one for all nine titles of a call.
struct RankTitle {
  const char* longTitle;
  const char* shortTitle;
};
// Ranking kinds count from 1, so kind k is entry k - 1. The order is part of the meaning of the
// kind numbers: GetDefaultRankKinds relies on the fund-flow rankings being 12 to 20.
constexpr RankTitle kRankTitles[20] = {
    {"今日涨幅排名", "涨幅"},
    {"今日跌幅排名", "跌幅"},
    {"今日振幅排名", "振幅"},
    {"#F#分钟涨速排名", "涨速"},
    {"#F#分钟跌速排名", "跌速"},
    {"今日量比排名", "量比"},
    {"今日委比前排名", "委比前"},
    {"今日委比后排名", "委比后"},
    {"今日总金额排名", "总金额"},
    {"总量换手率排名", "总量换手率"},
    {"现量换手率排名", "现量换手率"},
    {"资金净流入排名", "资金净流入"},
    {"大宗净流入排名", "大宗净流入"},
    {"非大宗净流入排名", "非大宗净流入"},
    {"#F#分钟净流入排名", "#F#分钟净流入"},
    {"#F#分钟大宗净流入", "#F#分钟大宗净流入"},
    {"#F#分钟非大宗净流入", "#F#分钟非大宗净流入"},
    {"#F#分钟换手排名", "#F#分钟换手"},
    {"资金净买率", "资金净买率"},
    {"资金净卖率", "资金净卖率"},
};

// "#F#" at the start replaced by the minutes.
void ExpandMinutes(char* out, size_t size, const char* title) {
  // With a period of 5, #F#分钟涨速排名 becomes 5分钟涨速排名. The offset of 3 steps over the marker; a marker
  // further into the title would be left as it is.
  if (std::strncmp(title, "#F#", 3) == 0)
    std::snprintf(out, size, "%d%s", UserSettings.ZFPeriod, title + 3);
  else
    CopyOut(out, size, title);
}

void BuildRank(const BYTE kinds[9], char titles[9][kRankTitleSize], bool longForm) {
  for (int i = 0; i < 9; ++i) {
    // Cleared first, so a kind outside 1 to 20 leaves an empty title instead of the caller's old
    // bytes.
    std::memset(titles[i], 0, kRankTitleSize);
    int k = kinds[i];
    if (k < 1 || k > 20) continue;
    const RankTitle& t = kRankTitles[k - 1];
    ExpandMinutes(titles[i], kRankTitleSize, longForm ? t.longTitle : t.shortTitle);
  }
}

}  // namespace

// ---- Titles --------------------------------------------------------------------------------------

const char* GetCatalogTitle(int id) {
  // Gives an empty string, not null, for an unknown id, so callers can search the result without a
  // test.
  if (id < 0 || id > kColLastId) return "";
  return kTitles[id];
}

// Three underscores mark where a title breaks into its two lines.
bool IsTwoLineTitle(const char* title) { return title && std::strstr(title, "___") != nullptr; }

// Builds the header in order of priority: first a wording special to the list kind or edition,
// then the rules that insert a period or a user title, and last the catalogue title. The first
// rule that matches wins. The percent signs stay doubled unless plain is set.
void FormatColumnTitle(char* out, size_t size, int id, const TitleInput& in, bool plain) {
  if (!out || size == 0) return;
  out[0] = 0;
  // A negative id gives the word NULL, while an id past the end of the catalogue gives an empty
  // title.
  if (id < 0) {
    CopyOut(out, size, "NULL");
    return;
  }
  const char* title = GetCatalogTitle(id);
  const char* over = nullptr;
  const bool kind3or12 = in.kind == 3 || in.kind == 12;
  // Decides between two wordings for columns 17 and 107 in the futures kinds: edition type 2 or
  // list types 100 to 103 take the 订货 titles, others the 持仓 and 仓差 ones.
  const bool orderVenue = g_DZVerType == 2 || InRange(in.listType, 100, 103);
  // Kind 35 reuses the H-share columns 130 to 133 for ADRs, so just their titles change.
  if (in.kind == 35) {
    switch (id) {
      case 130: over = "ADR代码"; break;
      case 131: over = "ADR名称"; break;
      case 132: over = "ADR现价"; break;
      case 133: over = "ADR涨幅%%"; break;
      default: break;
    }
  }
  if (!over && in.kind == 13 && id == 39) over = "总市值";
  // Column 17 is a price-earnings ratio in the catalogue but carries a position or order quantity
  // in kinds 3 and 12, so its title must be replaced there.
  if (!over && kind3or12 && id == 17)
    over = g_DZVerType == 1 ? "可交易量" : orderVenue ? "订货量" : "持仓量";
  if (!over && in.kind == 3 && id == 107) over = orderVenue ? "订货差" : "仓差";
  if (!over && in.kind == 3 && g_DZVerType == 1 && id == 3) over = "首笔价";
  if (!over && in.kind == 3 && g_DZVerType == 1 && id == 2) over = "今挂牌";
  if (!over && in.kind == 3 && g_DZVerType == 2 && id == 89) over = "均价";
  if (!over && in.kind == 3 && g_DZVerType == 2 && id == 90) over = "昨均价";
  if (!over && g_HKVersion) {
    switch (id) {
      case 288: over = "历史波幅%%"; break;
      case 291: over = "价内价外%%"; break;
      case 305: over = "对冲值"; break;
      case 311: over = "引伸波幅%%"; break;
      default: break;
    }
  }
  if (over) {
    CopyOut(out, size, over);
  } else if (id == 113 || id == 114 || id == 121 || id == 124) {
    // With a short period of 5, column 114 reads 5日___DDY. Columns 115, 116, 122 and 125 have the
    // same titles and differ by taking the long period.
    std::snprintf(out, size, "%d日___%s", UserSettings.ShortPeriod, title);
  } else if (id == 115 || id == 116 || id == 122 || id == 125) {
    std::snprintf(out, size, "%d日___%s", UserSettings.LongPeriod, title);
  } else if (id >= kColFirstUserData && id <= kColLastUserData &&
             g_UserDataColumns[id - kColFirstUserData].title[0]) {
    // The stored title may fill its array without a terminator; the extra zeroed byte ends the
    // string.
    char t[sizeof g_UserDataColumns[0].title + 1] = {};
    std::memcpy(t, g_UserDataColumns[id - kColFirstUserData].title,
                sizeof g_UserDataColumns[0].title);
    CopyOut(out, size, t);
  } else if (std::strstr(title, "#F#")) {
    // The search accepts the marker anywhere, but title + 3 is right only when it comes first, as
    // it does in every catalogue title that has it. Column 204 with 5 minutes gives 5分钟___换手%%.
    std::snprintf(out, size, "%d%s", UserSettings.ZFPeriod, title + 3);
  } else if (in.twoLineHeader && !plain && id == 46) {
    // Four signs in the format print as two, which matches the catalogue titles and lets
    // SinglePercent treat this text the same way.
    std::snprintf(out, size, "%d分钟___涨幅%%%%", UserSettings.ZFPeriod);
  } else if (in.twoLineHeader && !plain && id >= 211 && id <= 215) {
    // In a two-line header the day's own flow columns get a 当日 line, to stand beside the 3日, 5日
    // and 10日 ones.
    std::snprintf(out, size, "当日___%s", title);
  } else {
    CopyOut(out, size, title);
  }
  // Menus and lists show one percent sign whatever rule made the text.
  if (plain) SinglePercent(out);
}

// ---- Column lists ----------------------------------------------------------------------------------

void InitGridColumnLists() {
  // Refills every working copy from its constant ids, with zeros after the last one. Calling it
  // again discards whatever was written into the fixed lists meanwhile.
  for (FixedList* l : kAllFixed) {
    std::memset(l->ids, 0, sizeof l->ids);
    for (int i = 0; i < l->count; ++i) l->ids[i] = l->def[i];
  }
  g_bFixedReady = true;
}

bool HasMultiDayFundFlow() {
  // The user needs both the right and the setting, unless the global flag is on.
  return (g_UserRight.bFundFlowDays && UserSettings.HQShowZJLX) || g_bMultiDayFundFlow;
}

ColumnList GetUserColumnSet(int n) {
  EnsureFixed();
  // The 3-, 5- and 10-day columns of sets 1 and 2 need the multi-day fund flow.
  const bool multiDay = HasMultiDayFundFlow();
  switch (n) {
    // The first 17 ids end with 220, the last column of the minute period; 208, the first 3-day
    // column, comes next. Anyone reordering the list must move this cut too.
    case 1: return FromFixed(kFundFlowSet, multiDay ? -1 : 17);
    // The same cut for set 2: 16 ids end with 243, just before the 3-day column 221.
    case 2: return FromFixed(kOrderSizeSet, multiDay ? -1 : 16);
    case 3: return FromFixed(kLargeOrderSet);
    case 4: return FromFixed(kOrderBookSet);
    case 5: return FromFixed(kLargeOrderPeriodSet);
    // Set 0 and any unknown number fall back to the saved basic set.
    default: return FromSaved(kColSetBasic);
  }
}

// Chooses columns and widths in three steps. Kinds in the first switch have one answer whatever
// user set is chosen. Kinds in the second have their own list only while colSet is 0. Everything
// else gets the user column set, so kind 37 with colSet 2 shows the order-size columns.
ColumnList GetKindColumnList(const ColumnKindInput& in) {
  EnsureFixed();
  const int t = in.listType;
  ColumnList c;
  // Adds the widths of the code and name columns, which depend on the list shown and not on the
  // ids.
  auto own = [&](ColumnList l, float code, float name) {
    l.codeWidth = code;
    l.nameWidth = name;
    return l;
  };
  const bool ownList = in.colSet == 0;
  switch (in.kind) {
    case 2: {
      // Warrant lists are known by list codes 3310 to 3313 or list types 35 and 82; the rest of
      // kind 2 uses the Hong Kong set.
      bool warrant = InRange(in.listCode, 3310, 3313) || t == 35 || t == 82;
      return own(FromSaved(warrant ? kColSetWarrant : kColSetHongKong), 7, WideName());
    }
    case 3: {
      bool commodity = false;
      if (t == 100) c = FromFixed(kKind3Type100);
      else if (t == 105) c = FromFixed(kKind3Type105);
      else if (g_DZVersion || t == 101 || t == 103) {
        c = FromSaved(kColSetCommodity);
        commodity = true;
      } else {
        c = FromSaved(kColSetFutures);
      }
      // commodity is true only when the commodity set was taken, so types 100 and 105 keep the
      // narrower 8 even in the commodity edition.
      float code = commodity || t == 111 ? 10.0f : 8.0f;
      float name;
      // The order of these tests matters: the market flags come before the list type, so type 111
      // gets its width of 28 only when neither flag is set.
      if (g_bHasMarket23to26) name = 16;
      else if (g_bHasMarket51or53) name = 13;
      else if (t < 50) name = 10;
      else if (t == 111) name = 28;
      else if (t == 96 || t == 100 || t == 102 || t == 105 || t == 111 || t == 126) name = 16;
      else name = 10;
      return own(c, code, name);
    }
    case 4: return own(FromFixed(kKind4), 7, 10);
    case 5: return own(FromFixed(kKind5), 7, WideName());
    case 6:
      if (t == 113 || t == 114) return own(FromFixed(kKind6Options), 8, 30);
      if (t == 95 && g_bMarket45Columns) return own(FromFixed(kKind6Type95), 7, WideName());
      return own(FromFixed(kKind6), 7, WideName());
    case 7: return own(FromFixed(kKind7), 9, 16);
    case 8: {
      float code = t == 106 ? 9.0f : 7.0f;
      // These types show a leading part of the 11 short-list ids. Seven stop after column 14, nine
      // add 179 and 188, ten add 177, and eleven add 182. The counts depend on the order of
      // kKind8Short.
      if (t == 85 || t == 106 || t == 107 || t == 109) {
        int n;
        if (g_bShortFundList) n = 7;
        else if (t == 106 || t == 107) n = g_HasLCMatch ? 10 : 7;
        else n = g_NewJy == 1 ? 9 : 11;
        return own(FromFixed(kKind8Short, n), code, 16);
      }
      return own(FromFixed(kKind8), code, 16);
    }
    case 9:
      // Six ids stop after 171; the full eight add 179 and 188.
      if (t == 86 || t == 108)
        return own(FromFixed(kKind9Short, t == 108 || g_bShortFundList ? 6 : 8), 7, 16);
      return own(FromFixed(kKind9), 7, 16);
    case 10: return own(FromFixed(kKind10), 7, 16);
    case 11: return own(FromFixed(kKind11), 9, WideName());
    case 12:
      return own(FromSaved(kColSetOption), InRange(t, 54, 57) ? 14.0f : 10.0f, t == 76 ? 23.0f : 19.0f);
    case 13: return own(FromSaved(kColSetUS), 7, WideName());
    case 35: return own(FromFixed(kKind35), 7, 16.5f);
    default: break;
  }
  if (ownList) {
    switch (in.kind) {
      case 38: {
        // A reference on purpose: the swap below writes into the saved set, and the list returned
        // afterwards points to the same ids.
        GridColumnSet& s = g_SavedColumnSets[kColSetSectorIndex];
        // Swaps the fourth column between 14, the rise, and 284, the average rise, following the
        // setting and list type 18. If the user has put another column there, it is left alone;
        // the count test keeps a shorter set from being read past its end.
        if (s.nCount > 3 && (s.nIds[3] == 14 || s.nIds[3] == 284))
          s.nIds[3] = UserSettings.SpecIndexUseJZAF && t == 18 ? 284 : 14;
        return own(FromSaved(kColSetSectorIndex), 7, 10);
      }
      case 36: return own(FromFixed(kKind36), 7, 10);
      case 40: return own(FromFixed(kKind40), 7, 10);
      case 34: return own(FromFixed(kKind34), 7, 10);
      case 39: return own(FromFixed(kKind39), 7, 10);
      case 37: return own(FromFixed(kKind37), 7, 10);
      default: break;
    }
  }
  // Only kind 0 widens for long extended names here; the kinds above that need it ask WideName
  // themselves.
  bool longNames = in.kind == 0 && g_bHasLongExtName;
  return own(GetUserColumnSet(in.colSet), longNames ? 9.0f : 7.0f, longNames ? 16.5f : 10.0f);
}

// Nonzero shortens the fund lists: 7 columns for kind 8 in types 85, 106, 107 and 109, and 6 for
// kind 9 in type 86.
int g_bShortFundList = 0;

// ---- Restoring and comparing -------------------------------------------------------------------------

namespace {

// The default of saved set s; the commodity set's is the one the edition chose at start.
const GridColumnSet& DefaultSet(int s) {
  return s == kColSetCommodity ? GetCommodityColumnDefault(g_DZVerType) : GetDefaultColumnSet(s);
}

}  // namespace

void RestoreDefaultColumnOrder() {
  // Copies whole sets, count included, into the same storage. Lists from FromSaved still point to
  // the right place, but their count must be read again.
  for (int s = 0; s < kSavedColumnSets; ++s) g_SavedColumnSets[s] = DefaultSet(s);
}

void RestoreDefaultColumnWidths() {
  // The size is that of the global array, so the default table must have at least as many widths.
  std::memcpy(g_fColumnWidths, GetDefaultColumnWidths(), sizeof g_fColumnWidths);
}

int IsDefaultColumnOrder() {
  for (int s = 0; s < kSavedColumnSets; ++s) {
    const GridColumnSet& d = DefaultSet(s);
    const GridColumnSet& l = g_SavedColumnSets[s];
    // Counts are compared first, so the loop reads only positions in use in both sets. Ids left
    // behind the count do not matter.
    if (l.nCount != d.nCount) return 0;
    for (int i = 0; i < d.nCount; ++i)
      if (l.nIds[i] != d.nIds[i]) return 0;
  }
  return 1;
}

int IsDefaultColumnWidths() {
  const float* d = GetDefaultColumnWidths();
  // Widths are floats, so a difference of up to 0.0001 still counts as the default.
  for (int i = 0; i < kColumnIdCount; ++i)
    if (std::fabs(g_fColumnWidths[i] - d[i]) > 0.0001f) return 0;
  return 1;
}

int ResetGridColumnOrder(HWND parent, BOOL notify) {
  // No is the preselected button, and any answer but Yes returns 0 with nothing changed.
  if (AppMessageBox(parent, "您确定将所有的行情报价表的栏目顺序恢复到缺省顺序吗?",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return 0;
  // Must come before the message, since the view reloads from the saved sets while SendMessage is
  // still waiting for it.
  RestoreDefaultColumnOrder();
  // The quote-grid view reloads its list and columns (opened when none is open).
  if (notify)
    if (CView* view = GetOrOpenView("Grid"); view && view->m_hWnd)
      view->SendMessage(kMsgColumnsChanged, 0, 0);
  return 1;
}

int ResetGridColumnWidths(HWND parent, BOOL notify) {
  if (AppMessageBox(parent, "您确定将所有行情报价表的栏目宽度恢复到缺省宽度吗?",
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return 0;
  RestoreDefaultColumnWidths();
  // Only the active view is told, and by a posted message, so this function returns before the
  // view has handled it.
  if (notify && HasCurrentView() && g_ViewManager.m_pActiveView->m_hWnd)
    PostMessage(g_ViewManager.m_pActiveView->m_hWnd, kMsgWidthsReset, 0, 0);
  // 1 means the widths were reset, whether or not a view was there to be told.
  return 1;
}

// ---- Ranking titles ---------------------------------------------------------------------------------

void BuildRankTitles(const BYTE kinds[9], char titles[9][kRankTitleSize]) {
  BuildRank(kinds, titles, true);
}

void BuildRankShortTitles(const BYTE kinds[9], char titles[9][kRankTitleSize]) {
  BuildRank(kinds, titles, false);
}

void GetDefaultRankKinds(BYTE kinds[9], BOOL fundFlow) {
  static const BYTE kPlain[9] = {1, 2, 6, 4, 5, 3, 7, 8, 9};
  // With fund flow the kinds run from 12 to 20, the last nine entries of kRankTitles. Otherwise
  // the nine general rankings are used in the order of kPlain. Kinds 10 and 11 are in neither
  // default.
  for (int i = 0; i < 9; ++i) kinds[i] = fundFlow ? static_cast<BYTE>(12 + i) : kPlain[i];
}
