// The rights and edition predicates of a security: its Level-2, option, A-share, Hong Kong and
// fund classes, its market, and the periods the extended host serves for it.
#pragma once

struct StockInfo;

// The real-time Hong Kong right or the installation's free Hong Kong ten levels (HasFreeHK10).
bool HasHKOrFreeHK10();

// A missing security answers 0.
int IsLevel2Gp2(int index);
int IsSzOptionL2Gp(int index);
int IsLevel2Gp3(const StockInfo* info);
int IsLevel2Gp4(const StockInfo* info);
int IsLevel2Gp(const StockInfo* info);
int IsAShareGp(int index);
int IsFundClassGp(const StockInfo* info);
// The market byte, -1 for a missing security.
int GetGpMarket(int index);
// The extended host serves the day-or-longer period itself (version above 2.59, not the day).
int ExtMarketHasServerPeriod(const StockInfo* info, int period);
